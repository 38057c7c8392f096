#pragma once
// A player that drives a run by itself, through the inputs a player has: the
// lane keys and the Jump command. Once per frame, before the world's frame,
// it looks at the items that have spawned, simulates the runner's lateral
// spring over the next seconds for a set of lane plans, and presses the key
// toward the best plan's lane. A verified run it hands to the verified pilot,
// which plans on copies of the run's own simulation. It also keeps the tally
// a summary reports.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/lane_planner.h"
#include "autopilot/verified_pilot.h"
#include "world/runner_world.h"

namespace qor {

class Autopilot {
 public:
  // `dt`: the length of one frame, seconds, as the frame driver runs them.
  explicit Autopilot(float dt);

  // Reads the world and sets this frame's inputs on engine::GlobalInput(),
  // or calls world.Jump when nothing else avoids a hazard. Call after the
  // input's BeginFrame and before the world's frame.
  void Step(RunnerWorld& world);

  // Counts what the last frame planted; call after the world's frame.
  void Observe(const RunnerWorld& world);

  // Plans of an ordinary run made by a whole search, and by carrying the
  // last one on.
  int64_t Searches() const { return planner_.Searches(); }
  int64_t Continuations() const { return planner_.Continuations(); }

  // The pilot of verified runs, once one has been seen.
  const VerifiedPilot* Verified() const { return verifiedPilot_ ? &*verifiedPilot_ : nullptr; }

  // Saplings planted so far in an ordinary run.
  int32_t Planted() const { return planted_; }
  // "stages N, score S, litter L, saplings planted P" for the run so far,
  // and for a lost run what it was lost to.
  std::string Summary(const RunnerWorld& world) const;

 private:
  void Replan(const RunnerWorld& world);

  float dt_;
  float frameSeconds_;  // the frame time the world advances by
  LanePlanner planner_;
  std::optional<VerifiedPilot> verifiedPilot_;  // made when a verified run is seen
  std::vector<int32_t> plan_;                   // the desired lane for each coming frame
  size_t planAt_ = 0;                           // the plan's entry for this frame
  size_t seenItems_ = 0;                        // item count at the last plan
  bool planDoomed_ = false;                     // the best plan still meets a hazard
  int32_t planted_ = 0;
  std::vector<engine::NodeHandle> usedPits_;  // pits already counted
  std::string lostTo_;                        // what ended a lost run, for the summary
};

}  // namespace qor
