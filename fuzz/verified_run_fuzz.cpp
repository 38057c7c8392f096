// Fuzzes a whole verified run in the default scene: the input is a course
// document, a line "#inputs", and one byte per frame of play. Courses the
// verifier refuses are passed over; every other course is played for up to a
// few hundred frames with the keys, swipes, host commands, pauses and frame
// times the bytes choose. The game must not crash, its messages must stay
// well formed, and its simulation must agree with a re-run of the replay it
// sent.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "session/run_scene.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "host/capture_bridge.h"
#include "support/host_messages.h"
#include "verified/record_checks.h"
#include "verified/replay_rerun.h"
#include "verified/verified_json.h"

namespace {

using qor::engine::Json;

constexpr std::string_view Separator = "\n#inputs\n";
constexpr size_t MaxFrames = 400;
constexpr int CountdownFrames = 62;  // the 3-second countdown at the longest frame

[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "verified run fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// A course read from the text, checked or not; null when it is no course.
std::shared_ptr<qor::VerifiedCourse> ReadCourse(std::string_view text) {
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) return nullptr;
  try {
    return std::make_shared<qor::VerifiedCourse>(
        qor::engine::ReadRecord<qor::VerifiedCourse>(document, qor::engine::MissingFields::Refuse));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The course, when it is one the verifier would accept.
std::shared_ptr<const qor::VerifiedCourse> AcceptedCourse(std::string_view text) {
  std::shared_ptr<qor::VerifiedCourse> course = ReadCourse(text);
  if (!course || qor::CheckCourse(*course)) return nullptr;
  return course;
}

// --- Mutating courses that stay acceptable ----------------------------------
// Byte mutations of a course's text rarely leave a course the verifier
// accepts, so most of the time the mutator changes the course as a record:
// one field of an item, wave or stage end, an item added or removed, with
// values from the legal ranges and now and then from anywhere (the rules the
// verifier does not check: radius, height, direction, wave fields). Then it
// puts the items back in order of z with ids equal to their indices.

using Random = std::minstd_rand;

int32_t Pick(Random& random, int32_t low, int32_t high) {
  return std::uniform_int_distribution<int32_t>(low, high)(random);
}

// Mostly a nearby value, sometimes an extreme one.
int32_t Wild(Random& random, int32_t value) {
  switch (Pick(random, 0, 7)) {
    case 0:
      return std::numeric_limits<int32_t>::max();
    case 1:
      return std::numeric_limits<int32_t>::min();
    case 2:
      return 0;
    case 3:
      return -value;
    default:
      return static_cast<int32_t>(static_cast<int64_t>(value) + Pick(random, -3000, 3000));
  }
}

void MutateItem(Random& random, qor::VerifiedItem& item) {
  switch (Pick(random, 0, 7)) {
    case 0:
      item.kind = Pick(random, 0, 5);
      break;
    case 1:
      item.lane = Pick(random, 0, 3);
      break;
    case 2:
      item.stage = Pick(random, 1, 10);
      break;
    case 3:
      item.radius = Pick(random, 0, 3) == 0 ? Wild(random, item.radius) : Pick(random, 0, 2500);
      break;
    case 4:
      item.height = Pick(random, 0, 3) == 0 ? Wild(random, item.height) : Pick(random, 0, 4000);
      break;
    case 5:
      item.direction = Pick(random, 0, 3) == 0 ? Wild(random, item.direction) : Pick(random, -1, 1);
      break;
    default:
      item.z = std::max(0, item.z + Pick(random, -8000, 8000));
      break;
  }
}

void MutateWave(Random& random, qor::VerifiedWave& wave) {
  switch (Pick(random, 0, 5)) {
    case 0:
      wave.distance =
          Pick(random, 0, 3) == 0 ? Wild(random, wave.distance) : Pick(random, 0, 40) * 6000;
      break;
    case 1:
      wave.stage = Pick(random, 0, 3) == 0 ? Wild(random, wave.stage) : Pick(random, 1, 10);
      break;
    case 2:
      wave.safe = Pick(random, 0, 3) == 0 ? Wild(random, wave.safe) : Pick(random, 0, 3);
      break;
    case 3:
      wave.pit = Pick(random, 0, 3) == 0 ? Wild(random, wave.pit) : Pick(random, -1, 3);
      break;
    case 4:
      wave.garden = !wave.garden;
      break;
    default:
      wave.mandatory = !wave.mandatory;
      break;
  }
}

void MutateCourse(Random& random, qor::VerifiedCourse& course) {
  std::vector<qor::VerifiedItem>& items = course.items;
  const int choice = Pick(random, 0, 9);
  if (choice <= 3 && !items.empty()) {
    MutateItem(random, items[Pick(random, 0, static_cast<int32_t>(items.size()) - 1)]);
  } else if (choice == 4 || (choice <= 3 && items.empty())) {
    qor::VerifiedItem item = items.empty()
                                 ? qor::VerifiedItem{0, 0, 2, 6000, 1, 500, 0, 0}
                                 : items[Pick(random, 0, static_cast<int32_t>(items.size()) - 1)];
    MutateItem(random, item);
    items.push_back(item);
  } else if (choice == 5 && !items.empty()) {
    items.erase(items.begin() + Pick(random, 0, static_cast<int32_t>(items.size()) - 1));
  } else if (choice == 6 && !course.waves.empty()) {
    MutateWave(random,
               course.waves[Pick(random, 0, static_cast<int32_t>(course.waves.size()) - 1)]);
  } else if (choice == 7) {
    course.waves.push_back({Pick(random, 1, 30) * 6000, Pick(random, 1, 10), Pick(random, 0, 3),
                            Pick(random, -1, 3), Pick(random, 0, 1) == 1, Pick(random, 0, 1) == 1});
  } else if (choice == 8 && course.ends.size() >= 10) {
    // A shorter or longer stage, the ends still rising.
    const auto stage =
        static_cast<size_t>(Pick(random, 0, static_cast<int32_t>(course.ends.size()) - 1));
    const int32_t low = stage == 0 ? 1 : course.ends[stage - 1] + 1;
    const int32_t high =
        stage + 1 < course.ends.size() ? course.ends[stage + 1] - 1 : course.ends[stage] * 2;
    if (low <= high) course.ends[stage] = Pick(random, low, high);
  }
  std::stable_sort(
      items.begin(), items.end(),
      [](const qor::VerifiedItem& a, const qor::VerifiedItem& b) { return a.z < b.z; });
  for (size_t i = 0; i < items.size(); ++i)
    items[i].id = static_cast<int32_t>(i);
}

// One frame's input from one byte: the low nibble an action, the high one
// the frame time.
void Act(uint8_t byte, qor::app::RunScene& run, qor::engine::InputState& input) {
  const auto width = static_cast<float>(run.Scene().GetDisplay().NativeWidth());
  const float middle = static_cast<float>(run.Scene().GetDisplay().NativeHeight()) / 2;
  auto command = [&run](const char* name, const char* text) {
    run.Scene().HostCommands().QueueCommand(run.WorldName(), name, text);
  };
  switch (byte & 15) {
    case 0:
      input.PressKey(qor::engine::Key::LeftArrow);
      break;
    case 1:
      input.PressKey(qor::engine::Key::RightArrow);
      break;
    case 2:
      command("Jump", "1");
      break;
    case 3:
      input.PointerDown({width * 0.5f, middle});
      break;
    case 4:
      input.PointerMove({width * 0.2f, middle});
      break;
    case 5:
      input.PointerMove({width * 0.8f, middle});
      break;
    case 6:
      input.PointerMove({width * 0.5f, middle + 400});
      break;
    case 7:
      input.PointerUp(input.PointerPosition());
      break;
    case 8:
      command("Pause", "1");
      break;
    case 9:
      command("Pause", "0");
      break;
    case 10:
      command("Sound", "0");
      break;
    case 11:
      run.Scene().HostCommands().PostApplicationPause(true);
      break;
    case 12:
      run.Scene().HostCommands().PostApplicationPause(false);
      break;
    case 13:
      input.PressKey(qor::engine::Key::Escape);
      break;
    case 14:
      if ((byte >> 4) == 15) command("Leave", "1");
      break;
    default:
      break;
  }
}

float FrameTime(uint8_t byte) {
  static constexpr float Times[4] = {1.0f / 60, 1.0f / 30, 0.05f, 0.25f};
  return Times[(byte >> 4) & 3];
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  Random random(seed);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(Separator);
  std::shared_ptr<qor::VerifiedCourse> course =
      split == std::string_view::npos ? nullptr : ReadCourse(input.substr(0, split));
  if (!course || Pick(random, 0, 9) == 0) return LLVMFuzzerMutate(data, size, maxSize);

  std::string bytes(input.substr(split + Separator.size()));
  if (Pick(random, 0, 2) == 0) {
    const size_t used = bytes.size();
    bytes.resize(std::max<size_t>(used * 2, 64));
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), used, bytes.size()));
  } else {
    MutateCourse(random, *course);
  }
  const std::string text = qor::ToJson(*course).dump() + std::string(Separator) + bytes;
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::engine::SetLogSink([](qor::engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(Separator);
  if (split == std::string_view::npos) return 0;
  const std::shared_ptr<const qor::VerifiedCourse> course = AcceptedCourse(input.substr(0, split));
  if (!course) return 0;
  const std::string_view bytes = input.substr(split + Separator.size()).substr(0, MaxFrames);

  Json launch = Json::object();
  launch["course"] = qor::ToJson(*course);
  launch["runId"] = "fuzz";
  qor::host::CaptureBridge host(launch.dump());
  qor::host::ScopedBridge installed(host);
  qor::engine::InputState& hands = qor::engine::GlobalInput();
  hands = qor::engine::InputState();
  qor::app::RunScene run(1080, 2400);
  // One input in 64 plays as a drawn game does: poses, IK and the road
  // rehearsal that stocks the pools. The others play as `qor run` does,
  // nothing drawing the scene (so a verified run makes no picture), and
  // without the rehearsal: their pools fill as the frames ask, which changes
  // nothing the game shows or sends, only when it allocates.
  if (std::hash<std::string_view>{}(input) % 64 != 0) {
    run.Scene().SetDrawn(false);
    run.World().pools.roadRehearsed = true;
  }

  for (int frame = 0; frame < CountdownFrames; ++frame) {
    hands.BeginFrame();
    run.Scene().RunFrame(0.05f);
  }
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    hands.BeginFrame();
    Act(byte, run, hands);
    run.Scene().RunFrame(FrameTime(byte));
  }

  qor::testing::MessageSummary summary;
  if (auto wrong = qor::testing::CheckHostMessages(host.Events(), true, &summary)) {
    Fault("the messages break a promise", *wrong);
  }

  // The replay the game sent last, re-run from the start, must reach the
  // same state as the game's own simulation at that step.
  const qor::RunnerWorld& world = run.World();
  if (summary.replays > 0 && world.verified) {
    qor::VerifiedReplay replay;
    for (auto it = host.Events().rbegin(); it != host.Events().rend(); ++it) {
      if (it->find(R"("replay")") == std::string::npos) continue;  // read only a replay's
      const Json message = Json::parse(*it);
      if (message["type"] == "replay") {
        replay = qor::engine::ReadRecord<qor::VerifiedReplay>(message["replay"],
                                                              qor::engine::MissingFields::Refuse);
        break;
      }
    }
    if (auto wrong = qor::CheckReplay(replay))
      Fault("the game sent a replay it would refuse", *wrong);
    qor::VerifiedRun rerun(course, 0, 0);
    qor::RerunReplay(rerun, replay);
    if (rerun.State().tick != replay.ticks)
      Fault("the re-run took a different number of steps", "");
    if (replay.ticks == world.verified.sim->State().tick &&
        !(rerun.State() == world.verified.sim->State())) {
      Fault("the re-run of the latest replay disagrees with the game", "");
    }
  }
  return 0;
}
