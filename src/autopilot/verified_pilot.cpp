#include "autopilot/verified_pilot.h"

#include <algorithm>

#include "engine/input/input_state.h"

namespace qor {

VerifiedPilot::VerifiedPilot(float dt) : planner_(dt) {}

// The last frame went as planned: same simulation state, same target lane.
// Anything else (a frame of another length, another input, a pause that
// came between) sends the pilot back to planning.
bool VerifiedPilot::OnPlan(const RunnerWorld& world) const {
  if (!plan_ || frameAt_ == 0 || frameAt_ >= plan_->size()) return false;
  const PlannedFrame& last = (*plan_)[frameAt_ - 1];
  return last.lane == world.motion.targetLane && last.after == world.verified.sim->State();
}

void VerifiedPilot::Step(RunnerWorld& world) {
  // During the countdown, a pause or after the end the world reads no input.
  if (!world.verified || !world.WorldActive() || world.verified.sim->State().ended) return;
  const bool onPlan = OnPlan(world);
  if (!onPlan || frameAt_ >= replanAt_) {
    plan_ = &planner_.Plan(*world.verified.sim, world.motion.targetLane, world.verified.accumulator,
                           onPlan && frameAt_ == replanAt_);
    frameAt_ = 0;
    replanAt_ = std::max<size_t>(1, planner_.FirstBlockFrames());
  }
  if (plan_->empty()) return;
  const PlannedFrame& frame = (*plan_)[frameAt_++];
  engine::InputState& input = engine::GlobalInput();
  if (frame.lane < world.motion.targetLane) input.PressKey(engine::Key::LeftArrow);
  if (frame.lane > world.motion.targetLane) input.PressKey(engine::Key::RightArrow);
  if (frame.jump) world.Jump("");
}

}  // namespace qor
