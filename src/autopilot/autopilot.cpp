/*
 * Steers a run along a stored list of lanes and keeps the tally for its closing line. Step follows
 * plan_ at planAt_, and Replan refreshes both. Observe has to run after the world's frame, since
 * it reads the used marks on the items. Summary joins its tally to the session's totals, or takes
 * a verified run's counts from the replay.
 */
#include "autopilot/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <sstream>

#include "autopilot/verified_tally.h"
#include "engine/input/input_state.h"
#include "engine/scene/node.h"

namespace qor {

// The planner divides by the frame time, so dt_ is kept above zero; it must stay declared before
// planner_, which is built from it.
Autopilot::Autopilot(float dt)
    : dt_(std::clamp(dt, 1e-4f, RunnerWorld::FrameTimeCap)),
      frameSeconds_(std::min(dt, RunnerWorld::FrameTimeCap)),
      planner_(dt_) {}

void Autopilot::Step(RunnerWorld& world) {
  if (world.verified) {
    if (!verifiedPilot_) verifiedPilot_.emplace(frameSeconds_);
    verifiedPilot_->Step(world);
    return;
  }
  if (!world.WorldActive() || !world.rig.runner.IsLive()) return;
  // Replan sets planAt_ back to 0, so a nonzero multiple means one decision step was followed,
  // which the planner requires to carry its last search on.
  if (planAt_ % static_cast<size_t>(planner_.FramesPerDecision()) == 0 || planAt_ >= plan_.size() ||
      (world.track.items.size() > seenItems_ && planner_.MustLookAgain(world, planAt_))) {
    Replan(world);
  }
  seenItems_ = world.track.items.size();
  if (plan_.empty()) return;
  const int32_t desired = plan_[std::min(planAt_, plan_.size() - 1)];
  ++planAt_;
  engine::InputState& input = engine::GlobalInput();
  // One press a frame, matching how PlayFrame moves its target: lane 0 to lane 3 takes three
  // frames.
  if (desired < world.motion.targetLane) input.PressKey(engine::Key::LeftArrow);
  if (desired > world.motion.targetLane) input.PressKey(engine::Key::RightArrow);

  // Nothing else passes: a jump, when one is left, is the last resort.
  if (planDoomed_ && world.rig.run->Jumps() > 0 && world.motion.jumpClock <= 0) world.Jump("");
}

void Autopilot::Replan(const RunnerWorld& world) {
  // This span views plan_, which Plan overwrites; SearchAnew copies it to a buffer of its own
  // before writing.
  const std::span<const int32_t> underWay = planAt_ < plan_.size()
                                                ? std::span<const int32_t>(plan_).subspan(planAt_)
                                                : std::span<const int32_t>();
  // True only for a death within about 0.3 seconds, so Step holds its jump until then.
  planDoomed_ = planner_.Plan(world, underWay, planAt_, plan_);
  planAt_ = 0;
}

void Autopilot::Observe(const RunnerWorld& world) {
  // A verified run's tally comes from its replay when the summary is made.
  if (world.verified || !world.rig.run.IsLive()) return;
  const RunSession& session = *world.rig.run;
  for (const Item& item : world.track.items) {
    const engine::Node* node = item.root.Get();
    if (!node || item.kind != Kind::Pit || !item.used) continue;
    const bool counted =
        std::any_of(usedPits_.begin(), usedPits_.end(),
                    [node](const engine::NodeHandle& h) { return h.Get() == node; });
    if (counted) continue;
    usedPits_.push_back(node);
    // A pit entered without a sapling ends the run instead.
    if (!session.Ended() || session.Won()) ++planted_;
  }
  if (session.Ended() && !session.Won() && lostTo_.empty()) {
    // Indexed by the value of Kind, so the order must follow that enum.
    static constexpr std::array<const char*, 6> Names = {
        "litter", "a forbidden item", "a rock", "a sapling", "a pit", "an animal"};
    lostTo_ = "the end of the run";
    for (const Item& item : world.track.items) {
      const engine::Node* node = item.root.Get();
      // Only used items within 2 units of z 0 qualify; if several do, the last in the list is
      // named.
      if (!node || !item.used || std::fabs(node->Position().z) > 2) continue;
      if (item.kind == Kind::Litter || item.kind == Kind::Sapling) continue;
      std::ostringstream text;
      text << Names.at(static_cast<size_t>(item.kind)) << " in stage " << session.Stage()
           << " at x " << node->Position().x << ", runner at x " << world.rig.runner->Position().x;
      lostTo_ = text.str();
    }
  }
  std::erase_if(usedPits_, [](const engine::NodeHandle& h) { return !h.IsLive(); });
}

std::string Autopilot::Summary(const RunnerWorld& world) const {
  std::ostringstream text;
  int32_t stages = 0;
  float score = 0;
  int32_t litter = 0;
  if (world.rig.run.IsLive()) {
    const RunSession& session = *world.rig.run;
    // An unfinished stage does not count: a run lost in stage 3 reports 2.
    stages = session.Won() ? session.Stage() : session.Stage() - 1;
    score = session.Score();
    litter = session.BagCount();
  }
  int32_t planted = planted_;
  std::string lostTo = lostTo_;
  if (world.verified) {
    // The rule state copies the simulation's totals; the replay tells the
    // contacts apart.
    const VerifiedTally tally = TallyVerifiedRun(world);
    litter = tally.litter;
    planted = tally.planted;
    lostTo = tally.lostTo;
  }
  text << "autopilot: stages " << stages << ", score " << score << ", litter " << litter
       << ", saplings planted " << planted;
  if (!lostTo.empty()) text << ", lost to " << lostTo;
  return text.str();
}

}  // namespace qor
