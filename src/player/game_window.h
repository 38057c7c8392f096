#pragma once
// The player's window: an SDL2 window, resizable, with an OpenGL ES 3.0
// context current on the calling thread and vertical sync where the driver
// gives it. Nothing draws here; the renderer draws into the context.

#include <SDL.h>

#include <optional>

#include "player/event_mapping.h"

namespace qor::player {

class GameWindow {
 public:
  // The phone the game is made for, held upright.
  static constexpr int PhoneWidth = 1080;
  static constexpr int PhoneHeight = 2400;

  // Opens a window of `size` (window coordinates), or by default the phone's
  // shape scaled to fit the desktop. Throws std::runtime_error with SDL's
  // reason when there is no display or no GLES 3 context.
  explicit GameWindow(std::optional<SDL_Point> size);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The window's size and its drawable surface's, now.
  WindowGeometry Geometry() const;
  // Shows the frame drawn; waits for the blank when vertical sync is on.
  void Present();
  bool VSync() const { return vsync_; }
  // Lets the screen saver run, or keeps the screen on.
  void KeepScreenOn(bool on);

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  std::optional<bool> screenKeptOn_;  // as last asked, to ask the system only on a change
};

// The phone's shape at most `fraction` of the usable desktop, in window
// coordinates; the phone's own size if the desktop is larger.
SDL_Point FitPhoneToDesktop(SDL_Rect desktop, float fraction = 0.9f);

}  // namespace qor::player
