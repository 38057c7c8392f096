/*
 * Turns pointer and key reports into a held state and edge flags that stay up until the next
 * BeginFrame, so a frame's reports must follow that call. Positions are stored as reported and
 * converted only when read.
 */
#include "engine/input/input_state.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_context.h"
#include "engine/time/display.h"

namespace qor::engine {
namespace {

// Guards the array index; a negative value cast to Key becomes a huge size_t and is refused too.
size_t KeyIndex(Key key) {
  const auto index = static_cast<size_t>(key);
  if (index >= KeyCount) throw std::out_of_range("unknown key " + std::to_string(index));
  return index;
}

}  // namespace

void InputState::BeginFrame() {
  pointerWentDown_ = false;
  pointerReleased_ = false;
  pointerCancelled_ = false;
  keysWentDown_.fill(false);
}

void InputState::PointerDown(glm::vec2 position) {
  pointerPosition_ = position;
  if (pointerHeld_) return;
  pointerHeld_ = true;
  pointerWentDown_ = true;
}

void InputState::PointerMove(glm::vec2 position) {
  pointerPosition_ = position;
}

void InputState::PointerUp(glm::vec2 position) {
  pointerPosition_ = position;
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  pointerReleased_ = true;
}

void InputState::PointerCancel() {
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  pointerCancelled_ = true;
}

void InputState::PressKey(Key key) {
  keysWentDown_[KeyIndex(key)] = true;
}

bool InputState::KeyWentDown(Key key) const {
  return keysWentDown_[KeyIndex(key)];
}

// Converting on each read lets a newly bound display apply to a position already stored.
glm::vec2 InputState::PointerPosition() const {
  return display_ != nullptr ? display_->SurfaceToScreen(pointerPosition_) : pointerPosition_;
}

InputState& GlobalInput() {
  return CurrentGame().Slot<InputState>();
}

}  // namespace qor::engine
