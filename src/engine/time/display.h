#pragma once
// The display and frame pacing a host would honour: screen size, render
// resolution, target frame rate, vertical sync and the sleep timeout.
// Headless, nothing is paced; the values are kept for the game and tests.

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

  int ScreenWidth() const { return width_; }    // pixels
  int ScreenHeight() const { return height_; }  // pixels

  // Renders at width x height; the reported screen size follows, as it does
  // on a phone whose surface is resized. Throws std::invalid_argument unless
  // both are at least 1.
  void SetResolution(int width, int height);

  int TargetFrameRate() const { return targetFrameRate_; }  // frames a second; -1 platform default
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  int VSyncCount() const { return vSyncCount_; }  // 0 off, n: wait for every n-th blank
  // Throws std::invalid_argument outside 0..4.
  void SetVSyncCount(int count);

  SleepTimeout GetSleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(SleepTimeout timeout) { sleepTimeout_ = timeout; }

 private:
  int width_ = DefaultWidth;
  int height_ = DefaultHeight;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace qor::engine
