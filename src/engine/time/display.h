#pragma once
// The display and frame pacing a host would honour: the native surface size,
// the render resolution, target frame rate, vertical sync and the sleep
// timeout. Headless, nothing is paced; the values are kept for the game,
// the renderer and tests.
//
// Two pixel spaces meet here. The surface is the platform's window or phone
// screen at its native size: pointer positions arrive in its pixels. The
// screen is what the game reads sizes in: the render resolution, which frame
// telemetry lowers below the native size on slow devices. SurfaceToScreen
// maps one into the other, so that positions and widths always agree.

#include <glm/vec2.hpp>

namespace qor::engine {

// What the screen does when left untouched.
enum class SleepTimeout {
  SystemSetting,  // the device's own setting
  NeverSleep,     // kept on while the game runs
};

class Display {
 public:
  static constexpr int DefaultWidth = 1080;   // pixels, a common phone held upright
  static constexpr int DefaultHeight = 2400;  // pixels

  // The native surface, in platform pixels (pointer positions arrive in these).
  int NativeWidth() const { return nativeWidth_; }
  int NativeHeight() const { return nativeHeight_; }
  // The surface has become width x height (a phone's screen, a resized
  // window). A new surface renders at its full size until the render
  // resolution is lowered again. Throws std::invalid_argument unless both
  // are at least 1; a refused size changes nothing.
  void SetNativeSize(int width, int height);

  // The screen as the game sees it: the render resolution, in pixels.
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }

  // Renders at width x height; the reported screen size follows, as it does
  // on a phone whose surface is resized, while the native size stays. Throws
  // std::invalid_argument unless both are at least 1.
  void SetResolution(int width, int height);

  // A position in surface pixels as a position in screen pixels (both with
  // (0, 0) at the bottom left): scaled on each axis by screen / native size.
  glm::vec2 SurfaceToScreen(glm::vec2 surface) const;

  int TargetFrameRate() const { return targetFrameRate_; }  // frames a second; -1 platform default
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  int VSyncCount() const { return vSyncCount_; }  // 0 off, n: wait for every n-th blank
  // Throws std::invalid_argument outside 0..4.
  void SetVSyncCount(int count);

  SleepTimeout GetSleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(SleepTimeout timeout) { sleepTimeout_ = timeout; }

 private:
  int nativeWidth_ = DefaultWidth;
  int nativeHeight_ = DefaultHeight;
  int width_ = DefaultWidth;
  int height_ = DefaultHeight;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace qor::engine
