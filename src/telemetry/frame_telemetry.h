#pragma once
// Measures how smoothly the game renders and acts on it: caps the render
// width at 900 pixels, samples the real duration of every frame, logs one
// summary line per 600 frames, and lowers the render resolution by 15 % (never
// below 640 pixels wide) after every window whose slow frames are too slow,
// then, at 640, the shadows' quality a step at a time.
// A pause or resume of the application discards the partial window and waits
// three seconds before sampling again.

#include <array>
#include <cstdint>

#include "engine/scene/behaviour.h"

namespace qor {

class FrameTelemetry : public engine::Behaviour {
 public:
  static constexpr int32_t WindowFrames = 600;
  static constexpr float WarmupSeconds = 3;

  // Applies `width` to the render resolution, keeping the screen's aspect.
  void Resize();

  int32_t Width() const { return width_; }  // target render width, pixels

  // A host that plays several of the game's frames for each picture it
  // shows (the autopilot's steps) gives the picture's real length here; from
  // the first such call on, only these are sampled.
  void SamplePicture(float seconds);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Sample(float seconds);
  void Report();

  std::array<float, WindowFrames> samples_{};  // frame durations of the window, milliseconds
  int32_t count_ = 0;                          // samples taken in the window, 0..600
  float warmup_ = WarmupSeconds;               // real seconds still to wait before sampling
  int32_t width_ = 0;                          // target render width, pixels
  bool pictures_ = false;                      // the host gives the pictures' lengths
};

}  // namespace qor
