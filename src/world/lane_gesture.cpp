/*
 * Follows one touch from Begin to End or Cancel; the first gesture to pass its threshold sets
 * consumed_, so a jump rules out lane steps, and a lane step rules out the jump and the tap.
 */
#include "world/lane_gesture.h"

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

// Fractions of the screen width, and the pixel floors.
constexpr float JumpRise = 0.1f;
constexpr float JumpRiseFloor = 35;
constexpr float FirstStep = 0.065f;
constexpr float FirstStepFloor = 20;
constexpr float TurnBack = 0.075f;
constexpr float TapDrift = 0.07f;
constexpr float TapSeconds = 0.35f;

}  // namespace

void LaneGesture::Begin(float x, float y, float time) {
  anchor_ = x;
  last_ = x;
  startY_ = y;
  started_ = time;
  direction_ = 0;
  consumed_ = false;
  tracking_ = true;
}

bool LaneGesture::Up(float y, float width) {
  if (!tracking_ || consumed_) return false;
  if (y - startY_ < std::max(JumpRiseFloor, JumpRise * width)) return false;
  direction_ = 0;  // a touch that jumped changes no lane
  consumed_ = true;
  return true;
}

int32_t LaneGesture::Move(float x, float width) {
  if (!tracking_) return 0;
  const float previous = last_;
  last_ = x;

  if (!consumed_) {
    // At width 1000 the first step takes 65 pixels; below about 308 the 20-pixel floor governs.
    if (std::fabs(x - anchor_) < std::max(FirstStepFloor, FirstStep * width)) return 0;
    consumed_ = true;
    direction_ = anchor_ < x ? +1 : -1;
    anchor_ = x;
    return direction_;
  }

  const float along = (x - previous) * static_cast<float>(direction_);
  if (along > 0) {
    anchor_ = x;  // still going the same way: a long swipe changes one lane only
    return 0;
  }
  // After a jump direction_ is 0, so every later sample ends here.
  if (along == 0) return 0;
  // Any forward sample restarts this distance: at width 1000, 50 back, 1 forward and 50 back turns
  // nothing.
  if ((x - anchor_) * static_cast<float>(direction_) < -TurnBack * width) {
    direction_ = -direction_;
    anchor_ = x;
    return direction_;
  }
  return 0;
}

int32_t LaneGesture::End(float x, float y, float width, float time) {
  if (!tracking_) return 0;
  tracking_ = false;
  const bool tap =
      !consumed_ && time - started_ < TapSeconds && std::fabs(y - startY_) < TapDrift * width;
  if (!tap) return 0;
  // The exact middle counts as right.
  return x < 0.5f * width ? -1 : +1;
}

}  // namespace qor
