#pragma once
// Turns the window's SDL events into what the engine's input reports and
// the few things the desktop host itself does: the arrow keys and Escape as
// the game's keys, the left mouse button or the first finger as its pointer
// (positions in the surface's pixels, y down), Space as the host's
// Jump button, P as its pause toggle, focus loss or minimising as the
// application's pause, and closing the window.

#include <SDL.h>

#include <optional>

#include "qor.h"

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

// Where the window's input goes: the game's qor_pointer and qor_key.
class Hands {
 public:
  virtual ~Hands() = default;
  // A position in surface pixels, y down.
  virtual void Pointer(qor_pointer_phase phase, int id, float x, float y) = 0;
  virtual void Key(qor_key_code key) = 0;
};

// The pointer ids the game is told.
inline constexpr int MousePointer = 0;
inline constexpr int FingerPointer = 1;

// A point in window coordinates as surface pixels, both y down.
struct SurfacePoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const SurfacePoint&, const SurfacePoint&) = default;
};

class EventMapping {
 public:
  // Hands the event to `hands` where it is input, and returns what else it
  // asks for.
  PlayerAction Apply(const SDL_Event& event, const WindowGeometry& window, Hands& hands);

 private:
  std::optional<SDL_FingerID> finger_;  // the touch followed as the pointer
};

SurfacePoint WindowToSurface(float x, float y, const WindowGeometry& window);

}  // namespace qor::player
