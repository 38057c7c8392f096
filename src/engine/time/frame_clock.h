#pragma once
// The frame clock: scaled frame time (what the game advances by), the
// unscaled clock, time since start and the frame counter. Headless, each
// frame advances it by a given delta; a windowed host passes the measured one.

#include <cstdint>

namespace qor::engine {

class FrameClock {
 public:
  // Starts a frame that lasted `unscaledDelta` seconds (negative counts as 0).
  void Advance(float unscaledDelta);

  float DeltaTime() const { return deltaTime_; }                  // seconds, scaled
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }  // seconds
  double Time() const { return time_; }                   // scaled seconds since start
  double UnscaledTime() const { return unscaledTime_; }   // seconds since start, unscaled
  // Frames begun before the current one: 0 during the first frame.
  int64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  // 1 is real time, 0 freezes scaled time; negative values count as 0.
  void SetTimeScale(float timeScale);

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  int64_t frameCount_ = -1;  // becomes 0 when the first frame begins
  float timeScale_ = 1.0f;
};

}  // namespace qor::engine
