/*
 * Translates SDL events into engine input or into an action for the player to carry out. Apply
 * sends arrow keys, Escape, mouse and touch straight to the InputState and returns None for them;
 * Jump, pause and closing come back as a PlayerAction instead. Pointer positions pass through
 * WindowToSurface first. The one thing remembered between events is `finger_`, the touch being
 * followed, so events must be applied in the order they arrive.
 */
#include "player/event_mapping.h"

namespace qor::player {
namespace {

PlayerAction KeyDown(const SDL_KeyboardEvent& key, engine::InputState& input) {
  // A held key repeats; a phone's buttons and the engine's key-down do not.
  if (key.repeat != 0) return PlayerAction::None;
  switch (key.keysym.sym) {
    case SDLK_LEFT:
      input.PressKey(engine::Key::LeftArrow);
      return PlayerAction::None;
    case SDLK_RIGHT:
      input.PressKey(engine::Key::RightArrow);
      return PlayerAction::None;
    case SDLK_ESCAPE:
      input.PressKey(engine::Key::Escape);
      return PlayerAction::None;
    case SDLK_SPACE:
      return PlayerAction::Jump;
    case SDLK_p:
      return PlayerAction::TogglePause;
    default:
      return PlayerAction::None;
  }
}

// Several window events share one action, and one change of the window can send more than one of
// them, so the caller must accept the same action twice in a row.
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

// Scales window units to surface pixels and turns y to count up from the bottom. With a 400x800
// window on an 800x1600 surface, (100, 200) becomes (200, 1200). Both window sizes are divisors
// and must not be zero.
glm::vec2 WindowToSurface(float x, float y, const WindowGeometry& window) {
  const float scaleX =
      static_cast<float>(window.surfaceWidth) / static_cast<float>(window.windowWidth);
  const float scaleY =
      static_cast<float>(window.surfaceHeight) / static_cast<float>(window.windowHeight);
  return {x * scaleX, (static_cast<float>(window.windowHeight) - y) * scaleY};
}

PlayerAction EventMapping::Apply(const SDL_Event& event, const WindowGeometry& window,
                                 engine::InputState& input) {
  // Touches come in twice, as fingers and as a mouse SDL makes of them; the
  // fingers are the ones followed.
  const auto fromTouch = [](Uint32 which) { return which == SDL_TOUCH_MOUSEID; };
  // SDL gives finger positions as fractions of the window, so 0.25 across a 400-wide window is
  // first made 100.
  const auto fingerAt = [&window](const SDL_TouchFingerEvent& finger) {
    return WindowToSurface(finger.x * static_cast<float>(window.windowWidth),
                           finger.y * static_cast<float>(window.windowHeight), window);
  };
  switch (event.type) {
    case SDL_KEYDOWN:
      return KeyDown(event.key, input);
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && !fromTouch(event.button.which)) {
        input.PointerDown(WindowToSurface(static_cast<float>(event.button.x),
                                          static_cast<float>(event.button.y), window));
      }
      return PlayerAction::None;
    case SDL_MOUSEMOTION:
      // While a finger is followed, mouse movement must not pull the pointer away from it.
      if (!fromTouch(event.motion.which) && !finger_) {
        input.PointerMove(WindowToSurface(static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y), window));
      }
      return PlayerAction::None;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && !fromTouch(event.button.which)) {
        input.PointerUp(WindowToSurface(static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y), window));
      }
      return PlayerAction::None;
    case SDL_FINGERDOWN:
      // A second finger is ignored until the first lifts, so the engine sees a single pointer.
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        input.PointerDown(fingerAt(event.tfinger));
      }
      return PlayerAction::None;
    case SDL_FINGERMOTION:
      // An empty `finger_` equals no id, so this also skips movement when no finger is followed.
      if (finger_ == event.tfinger.fingerId) input.PointerMove(fingerAt(event.tfinger));
      return PlayerAction::None;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) {
        // Frees the place for the next finger to go down. One that was already resting on the
        // screen is not taken up, since only SDL_FINGERDOWN sets the id.
        finger_.reset();
        input.PointerUp(fingerAt(event.tfinger));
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
