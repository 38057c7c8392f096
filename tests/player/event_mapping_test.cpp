/*
 * Feeds hand-made SDL events to EventMapping and checks its two results: what changes in the
 * InputState, and which PlayerAction comes back for the host. No SDL window is opened; a fixed
 * geometry stands for it. One mapping must live through a whole gesture, since it remembers which
 * finger it follows. BeginFrame ends the "went down" state of the frame before, while a held
 * pointer stays held.
 */
#include "player/event_mapping.h"

#include <gtest/gtest.h>

namespace qor::player {
namespace {

// A 360x800 window on a screen of twice the density.
constexpr WindowGeometry Window{360, 800, 720, 1600};

// SDL_Event is a union whose motion and button members are laid out differently, so the type
// decides which of them is filled. Everything not set here stays zero.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
  } else {
    event.button.x = x;
    event.button.y = y;
    event.button.button = button;
    event.button.which = which;
  }
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in window units as for
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat;
  return event;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

TEST(WindowToSurface, FlipsYAndScalesToTheSurfacesPixels) {
  EXPECT_EQ(WindowToSurface(0, 0, Window), glm::vec2(0, 1600));
  EXPECT_EQ(WindowToSurface(360, 800, Window), glm::vec2(720, 0));
  // The surface has 720 / 360 = 2 pixels to a window unit and its y runs upwards, so x is 90 * 2 =
  // 180 and y is (800 - 600) * 2 = 400.
  EXPECT_EQ(WindowToSurface(90, 600, Window), glm::vec2(180, 400));
}

TEST(EventMapping, TheLeftButtonIsThePointerPressDragAndRelease) {
  EventMapping mapping;
  engine::InputState input;
  EXPECT_EQ(mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 180, 400), Window, input), PlayerAction::None);
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(360, 800));

  input.BeginFrame();
  // A move changes the position without being a new press: 250 * 2 = 500 and (800 - 380) * 2 =
  // 840.
  mapping.Apply(Mouse(SDL_MOUSEMOTION, 250, 380), Window, input);
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(input.PointerWentDown());
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(500, 840));

  // The release carries a position of its own, 10 units right of the last move, and that one must
  // be taken over too: 260 * 2 = 520.
  mapping.Apply(Mouse(SDL_MOUSEBUTTONUP, 260, 380), Window, input);
  EXPECT_TRUE(input.PointerReleased());
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(520, 840));
}

TEST(EventMapping, OtherButtonsAndTheMouseSdlMakesOfTouchesAreNotThePointer) {
  EventMapping mapping;
  engine::InputState input;
  mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), Window, input);
  // SDL can send a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. Taking it as
  // well would count one touch twice, as a finger and as a mouse.
  mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Window,
                input);
  EXPECT_FALSE(input.PointerWentDown());
  EXPECT_FALSE(input.PointerHeld());
}

TEST(EventMapping, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  EventMapping mapping;
  engine::InputState input;
  // The fractions scale straight to surface pixels, with y flipped: 0.25 * 720 = 180 and (1 -
  // 0.75) * 1600 = 400.
  mapping.Apply(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), Window, input);
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(180, 400));
  mapping.Apply(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), Window, input);  // a second finger
  mapping.Apply(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.2f), Window, input);
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(180, 400));
  mapping.Apply(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f), Window, input);
  EXPECT_EQ(input.SurfacePointerPosition(), glm::vec2(360, 400));
  // Lifting a finger that is not followed must leave the pointer held; only finger 7 can release
  // it.
  mapping.Apply(Finger(SDL_FINGERUP, 8, 0.9f, 0.2f), Window, input);
  EXPECT_TRUE(input.PointerHeld());
  mapping.Apply(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Window, input);
  EXPECT_TRUE(input.PointerReleased());
  EXPECT_FALSE(input.PointerHeld());
  // The next touch is followed, whichever finger makes it.
  input.BeginFrame();
  // Finger 8 was ignored while 7 was down. That it counts now shows that the release made the
  // mapping forget finger 7.
  mapping.Apply(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), Window, input);
  EXPECT_TRUE(input.PointerWentDown());
}

TEST(EventMapping, KeysAreTheKeyboardAndTheHostsButtons) {
  EventMapping mapping;
  engine::InputState input;
  EXPECT_EQ(mapping.Apply(Key(SDLK_LEFT), Window, input), PlayerAction::None);
  EXPECT_TRUE(input.KeyWentDown(engine::Key::LeftArrow));
  EXPECT_FALSE(input.KeyWentDown(engine::Key::RightArrow));
  mapping.Apply(Key(SDLK_RIGHT), Window, input);
  EXPECT_TRUE(input.KeyWentDown(engine::Key::RightArrow));
  mapping.Apply(Key(SDLK_ESCAPE), Window, input);
  EXPECT_TRUE(input.KeyWentDown(engine::Key::Escape));

  // Space and P come back as actions for the host to carry out, whereas the arrows and Escape are
  // recorded in the InputState as keys.
  EXPECT_EQ(mapping.Apply(Key(SDLK_SPACE), Window, input), PlayerAction::Jump);
  EXPECT_EQ(mapping.Apply(Key(SDLK_p), Window, input), PlayerAction::TogglePause);
  EXPECT_EQ(mapping.Apply(Key(SDLK_a), Window, input), PlayerAction::None);

  // A held key's repeats are not new presses.
  input.BeginFrame();
  EXPECT_EQ(mapping.Apply(Key(SDLK_SPACE, 1), Window, input), PlayerAction::None);
  // BeginFrame has already cleared the first press of this key, so the check below sees only what
  // the repeat does.
  mapping.Apply(Key(SDLK_LEFT, 1), Window, input);
  EXPECT_FALSE(input.KeyWentDown(engine::Key::LeftArrow));
}

TEST(EventMapping, TheWindowsFocusMinimisingAndClosing) {
  struct Case {
    Uint8 event;
    PlayerAction action;
  };
  // Several window events share one action, so a host may be told to pause or resume more than
  // once in a row. A resize stands for the events that ask nothing of it.
  for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, PlayerAction::ApplicationPause},
                        Case{SDL_WINDOWEVENT_MINIMIZED, PlayerAction::ApplicationPause},
                        Case{SDL_WINDOWEVENT_HIDDEN, PlayerAction::ApplicationPause},
                        Case{SDL_WINDOWEVENT_FOCUS_GAINED, PlayerAction::ApplicationResume},
                        Case{SDL_WINDOWEVENT_RESTORED, PlayerAction::ApplicationResume},
                        Case{SDL_WINDOWEVENT_CLOSE, PlayerAction::Close},
                        Case{SDL_WINDOWEVENT_RESIZED, PlayerAction::None}}) {
    // The cast makes the trace print a number; a Uint8 would be printed as a character.
    SCOPED_TRACE(static_cast<int>(c.event));
    EventMapping mapping;
    engine::InputState input;
    EXPECT_EQ(mapping.Apply(WindowEvent(c.event), Window, input), c.action);
  }
  EventMapping mapping;
  engine::InputState input;
  SDL_Event quit{};
  // SDL_QUIT is an event type of its own, not a window event, and has to lead to the same Close.
  quit.type = SDL_QUIT;
  EXPECT_EQ(mapping.Apply(quit, Window, input), PlayerAction::Close);
}

}  // namespace
}  // namespace qor::player
