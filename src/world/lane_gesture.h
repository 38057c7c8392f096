#pragma once
// Turns the primary pointer's track into lane steps and jumps: a sideways
// swipe changes one lane, a swipe back past the turning point changes back,
// an upward swipe jumps, and a short still tap steps toward the tapped half
// of the screen. Every threshold is a fraction of the screen width, with
// pixel floors for the first lane step and the jump, so the same gesture
// works on every screen.
//
// Pointer coordinates are pixels, x to the right and y upward; times are
// unscaled seconds.

#include <cstdint>

namespace qor {

class LaneGesture {
 public:
  void Begin(float x, float y, float time);

  // True once per touch when it has risen far enough to be a jump.
  bool Up(float y, float width);

  // The lane step this sample makes: -1, 0 or +1.
  int32_t Move(float x, float width);

  // The lane step of a tap, -1, 0 or +1; stops following the touch.
  int32_t End(float x, float y, float width, float time);

  void Cancel() { tracking_ = false; }

  bool Tracking() const { return tracking_; }

 private:
  float anchor_ = 0;       // x from which the current swipe is measured, pixels
  float last_ = 0;         // x at the previous sample, pixels
  float startY_ = 0;       // y when the touch began, pixels
  float started_ = 0;      // when the touch began, unscaled seconds
  int32_t direction_ = 0;  // -1 or +1: the last lane swipe of this touch; 0 if none or it jumped
  bool consumed_ = false;  // this touch has made a lane step or a jump
  bool tracking_ = false;  // a touch is being followed
};

}  // namespace qor
