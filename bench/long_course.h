#pragma once
// A real course that lasts: a host's course (`qor course --seed N`) with its
// last stage laid again after itself until a runner needs some `ticks` steps
// to reach the end. A won run of the course as it is ends after about
// 11,000 steps, so a replay of 36,000 needs the longer road; the autopilot
// plays it as `qor run --autopilot` does and its final replay is the text.

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_command.h"
#include "host_course/host_course.h"
#include "verified/verified_records.h"
#include "verified/verified_run.h"

namespace qor::bench {

inline VerifiedCourse LongHostCourse(int32_t seed, int32_t ticks) {
  VerifiedCourse course = host_course::BuildHostCourse(seed);
  // Steps to the last stage, at each stage's speed.
  int64_t steps = 0;
  constexpr size_t last = StageCount - 1;
  for (size_t stage = 0; stage < last; ++stage) {
    const int64_t length = course.ends[stage] - (stage > 0 ? course.ends[stage - 1] : 0);
    steps += length * 30 / VerifiedRun::Speeds[stage];
  }
  const int32_t lastStart = course.ends[last - 1];
  const int32_t lastLength = course.ends[last] - lastStart;
  const int64_t wanted = lastStart + (ticks - steps) * VerifiedRun::Speeds[last] / 30;
  std::vector<VerifiedItem> lastItems;
  for (const VerifiedItem& item : course.items) {
    if (item.z > lastStart) lastItems.push_back(item);
  }
  std::vector<VerifiedWave> lastWaves;
  for (const VerifiedWave& wave : course.waves) {
    if (wave.stage == 10) lastWaves.push_back(wave);
  }
  for (int32_t shift = lastLength; course.ends[last] < wanted; shift += lastLength) {
    for (VerifiedWave wave : lastWaves) {
      wave.distance += shift;
      course.waves.push_back(wave);
    }
    for (VerifiedItem item : lastItems) {
      item.z += shift;
      item.id = static_cast<int32_t>(course.items.size());
      course.items.push_back(item);
    }
    course.ends[last] += lastLength;
  }
  return course;
}

// The "replay" message, one line, that the autopilot's verified run of
// `launchText` ends with.
inline std::string PilotedReplay(const std::string& launchText) {
  const std::vector<std::string_view> args = {"--autopilot", "--config", launchText, "--fps", "60"};
  std::ostringstream out;
  std::ostringstream err;
  app::RunRun(args, out, err);
  const std::string sent = out.str();
  const size_t start = sent.rfind("{\"type\":\"replay\"");
  if (start == std::string::npos) throw std::runtime_error("the run sent no replay");
  const size_t end = sent.find('\n', start);
  return sent.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace qor::bench
