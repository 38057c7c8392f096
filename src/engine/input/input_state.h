#pragma once
// What the player's hands are doing this frame: the primary pointer (the
// first touch, or the mouse) and the few keys the engine reports. Edge flags
// (went down, released, key pressed) last for one frame: BeginFrame() clears
// them before the frame's input arrives.

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>

namespace qor::engine {

enum class Key { LeftArrow, RightArrow, Escape };
inline constexpr size_t KeyCount = 3;

class InputState {
 public:
  // Clears the one-frame flags; what is held stays held.
  void BeginFrame();

  // The pointer touches down at a position in pixels (x right, y up). A second
  // down while already held only moves the pointer.
  void PointerDown(glm::vec2 position);
  // The pointer moves, held or hovering.
  void PointerMove(glm::vec2 position);
  // The pointer lifts. An up while not held only moves the pointer.
  void PointerUp(glm::vec2 position);
  void PressKey(Key key);

  // A press and its release may both land in one frame: then went-down and
  // released are both true and the pointer is not held.
  bool PointerWentDown() const { return pointerWentDown_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerReleased() const { return pointerReleased_; }
  glm::vec2 PointerPosition() const {
    return pointerPosition_;
  }  // pixels, y up, (0, 0) bottom left

  bool KeyWentDown(Key key) const;  // throws std::out_of_range for a value outside Key

  // The screen in pixels, as the frame driver reports it; thresholds that
  // scale with the screen read it from here.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth_; }    // pixels, default 1080
  int ScreenHeight() const { return screenHeight_; }  // pixels, default 2400

 private:
  bool pointerWentDown_ = false;
  bool pointerHeld_ = false;
  bool pointerReleased_ = false;
  glm::vec2 pointerPosition_{0.0f};
  std::array<bool, KeyCount> keysWentDown_{};
  int screenWidth_ = 1080;
  int screenHeight_ = 2400;
};

// The process-wide input that the frame driver feeds and behaviours read.
// Tests may make their own instances instead. Main thread only.
InputState& GlobalInput();

}  // namespace qor::engine
