#pragma once
// The autopilot's driver for verified runs: before each frame it presses the
// lane key (and, as a last resort, calls Jump) that the verified planner's
// plan asks for, and plans again at every decision block and whenever the
// world's simulation is not where the plan expected it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "autopilot/verified_planner.h"
#include "world/runner_world.h"

namespace qor {

class VerifiedPilot {
 public:
  // `dt`: the frame time the world advances by, seconds (already capped).
  explicit VerifiedPilot(float dt);

  // Sets this frame's inputs; call after the input's BeginFrame and before
  // the world's frame. Does nothing outside a running verified run.
  void Step(RunnerWorld& world);

  // Plans made by a whole search, and by carrying the beam on.
  int64_t Searches() const { return planner_.Searches(); }
  int64_t Continuations() const { return planner_.Continuations(); }

 private:
  bool OnPlan(const RunnerWorld& world) const;

  VerifiedPlanner planner_;
  const std::vector<PlannedFrame>* plan_ = nullptr;
  size_t frameAt_ = 0;   // the plan's entry for the coming frame
  size_t replanAt_ = 0;  // the entry at which the plan's first block ends
};

}  // namespace qor
