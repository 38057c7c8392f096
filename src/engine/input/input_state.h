#pragma once
// What the player's hands are doing this frame: the primary pointer (the
// first touch, or the mouse) and the few keys the engine reports. Edge flags
// (went down, released, key pressed) last for one frame: BeginFrame() clears
// them before the frame's input arrives.
//
// The platform reports pointer positions in its surface's native pixels; the
// game reads them in screen pixels, the render resolution it also reads the
// screen's width in. The input maps one into the other through the display
// it reports in, so every reader sees positions and widths in one space.

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>

namespace qor::engine {

class Display;

enum class Key { LeftArrow, RightArrow, Escape };
inline constexpr size_t KeyCount = 3;

class InputState {
 public:
  // Clears the one-frame flags; what is held stays held.
  void BeginFrame();

  // The pointer touches down at a position in surface pixels (x right, y up).
  // A second down while already held only moves the pointer.
  void PointerDown(glm::vec2 position);
  // The pointer moves, held or hovering.
  void PointerMove(glm::vec2 position);
  // The pointer lifts. An up while not held only moves the pointer.
  void PointerUp(glm::vec2 position);
  // The system took the touch over: it ends without a release, so that what
  // it began does nothing. A cancel while not held changes nothing.
  void PointerCancel();
  void PressKey(Key key);

  // A press and its release may both land in one frame: then went-down and
  // released are both true and the pointer is not held.
  bool PointerWentDown() const { return pointerWentDown_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerReleased() const { return pointerReleased_; }
  bool PointerCancelled() const { return pointerCancelled_; }
  // Screen pixels of the display reported in (surface pixels without one),
  // y up, (0, 0) bottom left.
  glm::vec2 PointerPosition() const;
  // The position as the platform reported it, in surface pixels.
  glm::vec2 SurfacePointerPosition() const { return pointerPosition_; }

  bool KeyWentDown(Key key) const;  // throws std::out_of_range for a value outside Key

  // Pointer positions are reported in this display's screen pixels from now
  // on; null reports them as they arrive. The display must outlive the
  // binding: a scene binds the global input to its display each frame and
  // unbinds it when it goes.
  void ReportIn(const Display* display) { display_ = display; }
  const Display* ReportsIn() const { return display_; }

 private:
  bool pointerWentDown_ = false;
  bool pointerHeld_ = false;
  bool pointerReleased_ = false;
  bool pointerCancelled_ = false;
  glm::vec2 pointerPosition_{0.0f};
  std::array<bool, KeyCount> keysWentDown_{};
  const Display* display_ = nullptr;
};

// The current game's input, which the frame driver feeds and behaviours read
// (engine/core/game_context.h). Tests may make their own instances instead.
// The game's thread only.
InputState& GlobalInput();

}  // namespace qor::engine
