#include "host_course/host_course.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>

#include "course/lane_geometry.h"
#include "host_course/ordinary_rehearsal.h"
#include "host_course/staging.h"
#include "host_course/verified_rehearsal.h"
#include "verified/record_checks.h"
#include "verified/verified_json.h"
#include "verified/verified_run.h"

namespace qor::host_course {
namespace {

constexpr int32_t SectionLength = 6000;  // road sections are centred on multiples of it
constexpr int32_t StepReach = 450;       // a step tests the items this near its travel

int32_t Thousandths(double units) {
  const double value = std::round(units * 1000);
  if (!(value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())) {
    throw std::runtime_error("a distance of " + std::to_string(units) +
                             " units does not fit a course");
  }
  return static_cast<int32_t>(value);
}

VerifiedWave WaveOf(const WaveLayout& layout) {
  VerifiedWave wave;
  wave.distance = Thousandths(layout.distance);
  wave.stage = layout.stage;
  wave.safe = layout.safe;
  wave.pit = layout.pit;
  wave.garden = layout.garden;
  wave.mandatory = layout.mandatory;
  return wave;
}

VerifiedItem ItemOf(const SpawnedItem& spawned) {
  VerifiedItem item;
  item.kind = static_cast<int32_t>(spawned.kind);
  item.lane = spawned.lane;
  item.z = Thousandths(spawned.distance);
  item.stage = spawned.stage;
  item.radius = Thousandths(spawned.radius);
  // The rendered animal faces this way whatever the course says.
  item.direction = CrossingDirection(spawned.lane);
  return item;
}

// A pit must lie on a section centre at its garden wave, or the road shows
// it nowhere, or somewhere else.
void RequirePitAtGardenWave(const VerifiedCourse& course, const VerifiedItem& pit) {
  const bool atWave = std::any_of(course.waves.begin(), course.waves.end(), [&](const auto& w) {
    return w.garden && w.distance == pit.z && w.pit == pit.lane;
  });
  if (pit.z % SectionLength != 0 || !atWave) {
    throw std::runtime_error("the pit at " + std::to_string(pit.z) +
                             " lies at no garden wave's section");
  }
}

// The travel after each step of any run of `course` that lasts: it follows
// from the stage ends alone.
std::vector<int32_t> StepTravels(const VerifiedCourse& course) {
  auto bare = std::make_shared<VerifiedCourse>();
  bare->version = 1;
  bare->ends = course.ends;
  VerifiedRun run(bare, 0, 0);
  std::vector<int32_t> travels;
  while (!run.State().ended && run.State().tick < MaxReplayTicks) {
    run.Step(2, false);
    travels.push_back(run.State().travel);
  }
  return travels;
}

// From stage 7 on a step runs further than the distance it tests items
// across, so an item can lie where no step tests it: the simulation would
// let the runner pass through it, collecting or hitting nothing, while the
// rendered world shows the contact. Such an item moves to the travel of the
// nearest step, at most half a step. Pits stay on their section centres.
void BringIntoReach(VerifiedItem& item, const std::vector<int32_t>& travels) {
  const auto after = std::lower_bound(travels.begin(), travels.end(), item.z - StepReach);
  if (after != travels.end() && *after <= item.z + StepReach) return;
  if (after == travels.begin()) return;  // behind the start of the run
  const int32_t behind = *std::prev(after);
  const bool ahead = after != travels.end() && *after - item.z < item.z - behind;
  item.z = ahead ? *after : behind;
}

VerifiedCourse CourseOf(const OrdinaryRun& run, int32_t seed) {
  VerifiedCourse course;
  course.version = 1;
  course.seed = seed;
  for (const float end : run.stageEnds)
    course.ends.push_back(Thousandths(end));
  for (const WaveLayout& layout : run.layouts)
    course.waves.push_back(WaveOf(layout));
  const std::vector<int32_t> travels = StepTravels(course);
  for (const SpawnedItem& spawned : run.items) {
    VerifiedItem item = ItemOf(spawned);
    if (spawned.kind != Kind::Pit) BringIntoReach(item, travels);
    course.items.push_back(item);
  }
  // Items at one distance keep the order they appeared in.
  std::stable_sort(course.items.begin(), course.items.end(),
                   [](const VerifiedItem& a, const VerifiedItem& b) { return a.z < b.z; });
  for (size_t index = 0; index < course.items.size(); ++index) {
    VerifiedItem& item = course.items[index];
    item.id = static_cast<int32_t>(index);
    if (item.kind == static_cast<int32_t>(Kind::Pit)) RequirePitAtGardenWave(course, item);
  }
  return course;
}

VerifiedCourse BuildCourse(int32_t seed, Staging staging) {
  VerifiedCourse course = CourseOf(RehearseOrdinaryRun(seed, staging), seed);
  const std::vector<float> clearances = RehearseShownClearances(seed, course, staging);
  for (VerifiedItem& item : course.items)
    item.height = ClearanceThousandths(clearances.at(static_cast<size_t>(item.id)));
  if (const auto fault = CheckCourse(course, "course")) {
    throw std::runtime_error("the course of seed " + std::to_string(seed) +
                             " is unusable: " + *fault);
  }
  return course;
}

}  // namespace

int32_t ClearanceThousandths(float clearance) {
  if (!(std::fabs(clearance) < 1e6f)) {
    throw std::invalid_argument("no course height for a clearance of " + std::to_string(clearance));
  }
  // The rendered world clears an item when the jump's height in units,
  // rounded to a float, exceeds the clearance; the simulation when the height
  // in thousandths exceeds the course's. The rounding is monotonic, so the
  // heights that clear are those from some lowest one up, and the course's
  // height is the one just below it.
  const auto clears = [clearance](int64_t height) {
    return static_cast<float>(height) / 1000.0f > clearance;
  };
  auto lowest = static_cast<int64_t>(std::floor(static_cast<double>(clearance) * 1000));
  while (clears(lowest - 1))
    --lowest;
  while (!clears(lowest))
    ++lowest;
  return static_cast<int32_t>(lowest - 1);
}

VerifiedCourse BuildHostCourse(int32_t seed) {
  return BuildCourse(seed, Staging::Quick);
}

VerifiedCourse BuildHostCourseInFull(int32_t seed) {
  return BuildCourse(seed, Staging::Full);
}

engine::Json HostLaunch(const VerifiedCourse& course, const std::optional<std::string>& runId) {
  engine::Json launch;
  if (runId) launch["runId"] = *runId;
  launch["seed"] = course.seed;
  launch["course"] = ToJson(course);
  return launch;
}

}  // namespace qor::host_course
