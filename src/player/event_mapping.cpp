/*
 * Sorts each SDL event one of two ways: pointer and arrow or Escape input goes straight to the
 * caller's Hands, with None returned, while what the host must act on comes back as a
 * PlayerAction. Apply dispatches on the event type, and positions pass through WindowToSurface on
 * their way out. The only state kept between events is the finger being followed, so events must
 * be applied in the order they arrived.
 */
#include "player/event_mapping.h"

namespace qor::player {
namespace {

PlayerAction KeyDown(const SDL_KeyboardEvent& key, Hands& hands) {
  // A held key repeats; a phone's buttons and the game's key presses do not.
  if (key.repeat != 0) return PlayerAction::None;
  switch (key.keysym.sym) {
    case SDLK_LEFT:
      hands.Key(QOR_KEY_LEFT);
      return PlayerAction::None;
    case SDLK_RIGHT:
      hands.Key(QOR_KEY_RIGHT);
      return PlayerAction::None;
    case SDLK_ESCAPE:
      hands.Key(QOR_KEY_BACK);
      return PlayerAction::None;
    case SDLK_SPACE:
      return PlayerAction::Jump;
    case SDLK_p:
      return PlayerAction::TogglePause;
    default:
      return PlayerAction::None;
  }
}

// Losing focus and being minimised can both arrive for one change, so the same action may come
// twice in a row; the caller keeps its own paused flag and acts only on the first.
PlayerAction WindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return PlayerAction::ApplicationPause;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      return PlayerAction::ApplicationResume;
    case SDL_WINDOWEVENT_CLOSE:
      return PlayerAction::Close;
    default:
      return PlayerAction::None;
  }
}

}  // namespace

// Both window sizes must be nonzero; GameWindow::Geometry keeps them at least 1. In a 540-wide
// window with a 1080-wide surface the scale is 2, so x = 100 becomes 200.
SurfacePoint WindowToSurface(float x, float y, const WindowGeometry& window) {
  const float scaleX =
      static_cast<float>(window.surfaceWidth) / static_cast<float>(window.windowWidth);
  const float scaleY =
      static_cast<float>(window.surfaceHeight) / static_cast<float>(window.windowHeight);
  return {x * scaleX, y * scaleY};
}

PlayerAction EventMapping::Apply(const SDL_Event& event, const WindowGeometry& window,
                                 Hands& hands) {
  // Touches come in twice, as fingers and as a mouse SDL makes of them; the
  // fingers are the ones followed.
  const auto fromTouch = [](Uint32 which) { return which == SDL_TOUCH_MOUSEID; };
  const auto mouse = [&](qor_pointer_phase phase, Sint32 x, Sint32 y) {
    const SurfacePoint at = WindowToSurface(static_cast<float>(x), static_cast<float>(y), window);
    hands.Pointer(phase, MousePointer, at.x, at.y);
  };
  // SDL gives finger positions as fractions of the window, so they are first made window
  // coordinates: 0.5 across a 540-wide window is 270, then 540 on a 1080-wide surface.
  const auto finger = [&](qor_pointer_phase phase, const SDL_TouchFingerEvent& touch) {
    const SurfacePoint at = WindowToSurface(touch.x * static_cast<float>(window.windowWidth),
                                            touch.y * static_cast<float>(window.windowHeight),
                                            window);
    hands.Pointer(phase, FingerPointer, at.x, at.y);
  };
  switch (event.type) {
    case SDL_KEYDOWN:
      return KeyDown(event.key, hands);
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !fromTouch(event.button.which)) {
        mouse(QOR_POINTER_DOWN, event.button.x, event.button.y);
      }
      return PlayerAction::None;
    case SDL_MOUSEMOTION:
      // Motion is passed on with or without a button held, but not while a finger is followed.
      if (!fromTouch(event.motion.which) && !finger_) {
        mouse(QOR_POINTER_MOVE, event.motion.x, event.motion.y);
      }
      return PlayerAction::None;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && !fromTouch(event.button.which)) {
        mouse(QOR_POINTER_UP, event.button.x, event.button.y);
      }
      return PlayerAction::None;
    case SDL_FINGERDOWN:
      // Further fingers are ignored until the followed one lifts.
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        finger(QOR_POINTER_DOWN, event.tfinger);
      }
      return PlayerAction::None;
    case SDL_FINGERMOTION:
      // With no finger followed the optional is empty and equals no id, so stray motion is
      // dropped.
      if (finger_ == event.tfinger.fingerId) finger(QOR_POINTER_MOVE, event.tfinger);
      return PlayerAction::None;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) {
        finger_.reset();
        finger(QOR_POINTER_UP, event.tfinger);
      }
      return PlayerAction::None;
    case SDL_WINDOWEVENT:
      return WindowEvent(event.window);
    case SDL_QUIT:
      return PlayerAction::Close;
    default:
      return PlayerAction::None;
  }
}

}  // namespace qor::player
