/*
 * Advances scaled and unscaled time together, one frame per call.
 */
#include "engine/time/frame_clock.h"

#include <cmath>

namespace qor::engine {

void FrameClock::Advance(float unscaledDelta) {
  // Written as a negated comparison so that NaN also becomes 0; once added, it would stay in both
  // totals.
  if (!(unscaledDelta > 0.0f) || !std::isfinite(unscaledDelta)) unscaledDelta = 0.0f;
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += deltaTime_;
  ++frameCount_;
}

void FrameClock::SetTimeScale(float timeScale) {
  timeScale_ = (timeScale > 0.0f && std::isfinite(timeScale)) ? timeScale : 0.0f;
}

}  // namespace qor::engine
