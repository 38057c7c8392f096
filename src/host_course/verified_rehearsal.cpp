#include "host_course/verified_rehearsal.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/json_record.h"
#include "host_course/rehearsal_scene.h"
#include "verified/verified_json.h"

namespace qor::host_course {
namespace {

// Longer than the longest verified run (36000 steps of 1/30 s).
constexpr int64_t MaxFrames = static_cast<int64_t>(21 * 60 / RehearsalScene::FrameSeconds);

// Every item out of reach: a runner is never within a negative half-width of
// it, so the simulation touches nothing and runs the whole course, and every
// item comes into view. The radius takes no part in what the world draws.
VerifiedCourse OutOfReach(VerifiedCourse course) {
  for (VerifiedItem& item : course.items)
    item.radius = -290;
  return course;
}

std::string LaunchText(int32_t seed, const VerifiedCourse& course) {
  engine::Json launch;
  launch["seed"] = seed;
  launch["course"] = ToJson(OutOfReach(course));
  return engine::DumpJson(launch);
}

}  // namespace

std::vector<float> RehearseShownClearances(int32_t seed, const VerifiedCourse& course,
                                           Staging staging) {
  const bool quick = staging == Staging::Quick;
  RehearsalScene rehearsal(LaunchText(seed, course), quick ? Models::StandInScenery : Models::Real);
  RunnerWorld& world = rehearsal.World();
  world.flow.unseen = quick;
  std::vector<std::optional<float>> shown(course.items.size());
  for (int64_t frame = 0; frame < MaxFrames && !rehearsal.Ended(); ++frame) {
    rehearsal.RunFrame();
    if (!world.verified) break;  // start-up failed
    for (const Item& item : world.track.items) {
      if (item.verifiedId < 0 || !item.root.IsLive()) continue;
      const auto id = static_cast<size_t>(item.verifiedId);
      if (id >= shown.size() || shown[id]) continue;
      // A stand-in would measure as nothing: some item came from a model
      // that the rehearsal took for scenery.
      if (item.kind != Kind::Pit && RehearsalScene::IsStandIn(*item.root)) {
        throw std::runtime_error("course item " + std::to_string(id) +
                                 " is shown by a stand-in for " + item.root->Name());
      }
      shown[id] = world.JumpClearance(item);
    }
    if (quick) rehearsal.ClearRoad();
  }
  std::vector<float> clearances;
  clearances.reserve(shown.size());
  for (size_t id = 0; id < shown.size(); ++id) {
    if (!shown[id]) {
      throw std::runtime_error("course item " + std::to_string(id) +
                               " never appeared in its verified run");
    }
    clearances.push_back(*shown[id]);
  }
  return clearances;
}

}  // namespace qor::host_course
