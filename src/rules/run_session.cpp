#include "rules/run_session.h"

#include <algorithm>
#include <cmath>

#include "course/run_goal.h"
#include "verified/verified_run.h"

namespace qor {

void RunSession::Configure(float cap, int32_t shield, int32_t jumps) {
  shield_ = std::clamp(shield, 0, 3);
  jumps_ = std::clamp(jumps, 0, 3);
  // A NaN cap, which no text can carry, counts as 0 rather than reaching an
  // undefined conversion.
  const float clamped = std::isnan(cap) ? 0.0f : std::clamp(cap, 0.0f, 1000.0f);
  cap_ = static_cast<float>(static_cast<int32_t>(std::floor(clamped)));
}

void RunSession::AddPoints(float raw) {
  const float sum = rewardRemainder_ + raw;
  const auto whole = static_cast<int32_t>(std::floor(sum));
  rewardRemainder_ = sum - static_cast<float>(whole);
  score_ = cap_ < score_ + static_cast<float>(whole) ? cap_ : score_ + static_cast<float>(whole);
}

void RunSession::CollectLitter() {
  if (ended_) return;
  AddPoints(LitterValue());
  ++bagCount_;  // counted even when the cap swallows the points
}

void RunSession::CollectSapling() {
  if (ended_ || hasSapling_) return;
  missedPits_ = 0;
  hasSapling_ = true;
}

bool RunSession::PassPit() {
  if (ended_ || !hasSapling_) return false;
  hasSapling_ = false;
  missedPits_ = 0;
  return true;
}

bool RunSession::EnterPit() {
  if (ended_) return false;
  if (!hasSapling_) {
    Lose();  // the runner falls into the pit
    return false;
  }
  hasSapling_ = false;
  missedPits_ = 0;
  AddPoints(5 * LitterValue());
  return true;
}

bool RunSession::Protect() {
  if (ended_ || shield_ <= 0) return false;
  --shield_;
  return true;
}

bool RunSession::Jump() {
  if (ended_ || jumps_ <= 0) return false;
  --jumps_;
  return true;
}

void RunSession::Lose() {
  if (ended_) return;
  ended_ = true;
  score_ = banked_;  // the points of the unfinished stage are forfeited
  Emit("finish", stage_, false);
}

void RunSession::CompleteStage() {
  if (ended_) return;
  banked_ = score_;
  Emit("checkpoint", stage_, false);
  // The checkpoint's handlers have run; the stage is read again after them.
  if (WinsRun(stage_)) {
    ended_ = true;
    won_ = true;
    Emit("finish", stage_, true);
  } else {
    ++stage_;
  }
}

void RunSession::ApplyVerified(const VerifiedRun& model) {
  const VerifiedState& state = model.State();
  const int32_t oldStage = stage_;
  const bool oldEnded = ended_;
  shield_ = state.shield;
  jumps_ = state.jumps;
  score_ = static_cast<float>(state.score);
  banked_ = static_cast<float>(state.banked);
  hasSapling_ = state.hasSapling;
  ended_ = state.ended;
  stage_ = state.stage;
  won_ = state.Won();
  // At most one checkpoint per call, carrying the count of completed stages.
  if (state.completed > oldStage - 1) Emit("checkpoint", state.completed, false);
  if (!oldEnded && ended_) Emit("finish", stage_, won_);
}

void RunSession::Emit(const char* type, int32_t level, bool win) {
  if (!Changed.HasHandlers()) return;
  Changed.Invoke(RunEvent{type, banked_, level, win});
}

}  // namespace qor
