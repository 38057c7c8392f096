#include "engine/input/input_script_player.h"

namespace qor::engine {

InputScriptPlayer::InputScriptPlayer(std::vector<InputEvent> events, InputState& input)
    : events_(std::move(events)), input_(input) {}

void InputScriptPlayer::StartFrame(double clock) {
  input_.BeginFrame();
  // A sink may throw; the index moves first so that the event is not applied
  // a second time in the next frame.
  while (next_ < events_.size() && events_[next_].time <= clock)
    Apply(events_[next_++]);
}

void InputScriptPlayer::Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEventKind::Key:
      input_.PressKey(event.key);
      break;
    case InputEventKind::Down:
      input_.PointerDown(event.position);
      break;
    case InputEventKind::Move:
      input_.PointerMove(event.position);
      break;
    case InputEventKind::Up:
      input_.PointerUp(event.position);
      break;
    case InputEventKind::Command:
      if (commandSink_) commandSink_(event.name, event.text);
      break;
    case InputEventKind::Pause:
    case InputEventKind::Resume:
      if (pauseSink_) pauseSink_(event.kind == InputEventKind::Pause);
      break;
  }
}

}  // namespace qor::engine
