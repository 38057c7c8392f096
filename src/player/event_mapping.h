#pragma once
// Turns the window's SDL events into what the engine's input reports and
// the few things the desktop host itself does: the arrow keys and Escape as
// the keyboard, the left mouse button or the first finger as the primary
// pointer (positions in the surface's pixels, y up), Space as the host's
// Jump button, P as its pause toggle, focus loss or minimising as the
// application's pause, and closing the window.

#include <SDL.h>

#include <optional>

#include "engine/input/input_state.h"

namespace qor::player {

// What an event asks of the player beyond the engine's input.
enum class PlayerAction {
  None,
  Jump,               // the host's Jump button
  TogglePause,        // the host's pause button
  ApplicationPause,   // the window lost focus or was minimised
  ApplicationResume,  // it came back
  Close,              // the window is being closed
};

// The window in SDL's window coordinates, and its drawable surface in pixels
// (larger on a high-density screen).
struct WindowGeometry {
  int windowWidth = 1;
  int windowHeight = 1;
  int surfaceWidth = 1;
  int surfaceHeight = 1;
};

class EventMapping {
 public:
  // Reports the event to `input` where it is input, and returns what else it
  // asks for.
  PlayerAction Apply(const SDL_Event& event, const WindowGeometry& window,
                     engine::InputState& input);

 private:
  std::optional<SDL_FingerID> finger_;  // the touch followed as the pointer
};

// A point in window coordinates (y down) as surface pixels (y up).
glm::vec2 WindowToSurface(float x, float y, const WindowGeometry& window);

}  // namespace qor::player
