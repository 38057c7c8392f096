#include "player/game_window.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qor::player {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SDL_Point FitPhoneToDesktop(SDL_Rect desktop, float fraction) {
  // The tighter of height and width decides, and the 1.0 cap prevents enlarging. A 1920x1080
  // desktop at 0.9 gives min(1, 0.405, 1.6) = 0.405, hence a 437x972 window.
  const float scale =
      std::min({1.0f, fraction * static_cast<float>(desktop.h) / GameWindow::PhoneHeight,
                fraction * static_cast<float>(desktop.w) / GameWindow::PhoneWidth});
  return {std::max(1, static_cast<int>(std::lround(GameWindow::PhoneWidth * scale))),
          std::max(1, static_cast<int>(std::lround(GameWindow::PhoneHeight * scale)))};
}

GameWindow::GameWindow(std::optional<SDL_Point> size) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no display");
  // Without a display SDL falls back to drawing nowhere; a window nobody
  // sees is no player, unless someone asked for it by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display (set DISPLAY or WAYLAND_DISPLAY)");
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws the scene into images of its own and only copies the
  // finished picture to the window, so the window needs no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  SDL_Point windowSize{};
  if (size) {
    windowSize = *size;
  } else {
    SDL_Rect desktop{0, 0, PhoneWidth, PhoneHeight};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, PhoneWidth, PhoneHeight};
    windowSize = FitPhoneToDesktop(desktop);
  }
  window_ = SDL_CreateWindow("Qor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowSize.x,
                             windowSize.y,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no window: " + reason);
  }
  SDL_SetWindowMinimumSize(window_, 90, 200);
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no OpenGL ES 3.0 context: " + reason);
  }
  // Adaptive sync first (late frames are not held back a whole blank), then
  // plain; without either the player paces itself.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

GameWindow::~GameWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowGeometry GameWindow::Geometry() const {
  WindowGeometry geometry;
  SDL_GetWindowSize(window_, &geometry.windowWidth, &geometry.windowHeight);
  SDL_GL_GetDrawableSize(window_, &geometry.surfaceWidth, &geometry.surfaceHeight);
  // At least 1 in every dimension, so that scaling between window and surface cannot divide by
  // zero.
  geometry.windowWidth = std::max(1, geometry.windowWidth);
  geometry.windowHeight = std::max(1, geometry.windowHeight);
  geometry.surfaceWidth = std::max(1, geometry.surfaceWidth);
  geometry.surfaceHeight = std::max(1, geometry.surfaceHeight);
  return geometry;
}

void GameWindow::Present() {
  SDL_GL_SwapWindow(window_);
}

void GameWindow::KeepScreenOn(bool on) {
  // Before the first call the optional is empty and equals neither value, so that call always
  // reaches SDL.
  if (screenKeptOn_ == on) return;
  screenKeptOn_ = on;
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace qor::player
