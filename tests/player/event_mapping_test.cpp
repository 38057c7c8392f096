/*
 * Feeds hand-built SDL events to an EventMapping and checks both ways a result comes out: pointer
 * phases and game keys go to the Hands passed in, while things for the player itself come back as
 * a PlayerAction. RecordedHands keeps what was handed over, so a test can compare whole sequences
 * and also show that nothing extra was sent. Tests of a gesture send every event through one
 * mapping, because it remembers which finger it follows from one event to the next.
 */
#include "player/event_mapping.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace qor::player {
namespace {

// A 360x800 window on a screen of twice the density.
constexpr WindowGeometry Window{360, 800, 720, 1600};

// SDL_Event is a union, so the type decides which member is filled: motion or button. A motion
// ignores the button argument.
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

// Touch positions are fractions of the window, not pixels: 0.25, 0.75 lands at 180, 1200 on the
// 720x1600 surface.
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

// What the game was handed.
struct Sent {
  qor_pointer_phase phase;
  int id;
  float x, y;
  // Compares the floats exactly, which holds here because the expected positions are whole numbers
  // and the inputs scale to them without rounding.
  friend bool operator==(const Sent&, const Sent&) = default;
};

// Pointer calls and keys go to separate lists, so the order between a key and a pointer call is
// not recorded.
struct RecordedHands : Hands {
  void Pointer(qor_pointer_phase phase, int id, float x, float y) override {
    pointer.push_back({phase, id, x, y});
  }
  void Key(qor_key_code key) override { keys.push_back(key); }
  std::vector<Sent> pointer;
  std::vector<qor_key_code> keys;
};

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

TEST(WindowToSurface, ScalesToTheSurfacesPixelsKeepingYDown) {
  EXPECT_EQ(WindowToSurface(0, 0, Window), (SurfacePoint{0, 0}));
  EXPECT_EQ(WindowToSurface(360, 800, Window), (SurfacePoint{720, 1600}));
  // Both axes double. Were y flipped, 600 would give 400 instead of 1200.
  EXPECT_EQ(WindowToSurface(90, 600, Window), (SurfacePoint{180, 1200}));
}

TEST(EventMapping, TheLeftButtonIsThePointerPressDragAndRelease) {
  EventMapping mapping;
  RecordedHands hands;
  EXPECT_EQ(mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 180, 400), Window, hands), PlayerAction::None);
  mapping.Apply(Mouse(SDL_MOUSEMOTION, 250, 380), Window, hands);
  mapping.Apply(Mouse(SDL_MOUSEBUTTONUP, 260, 380), Window, hands);
  EXPECT_THAT(hands.pointer, ::testing::ElementsAre(Sent{QOR_POINTER_DOWN, MousePointer, 360, 800},
                                                    Sent{QOR_POINTER_MOVE, MousePointer, 500, 760},
                                                    Sent{QOR_POINTER_UP, MousePointer, 520, 760}));
  EXPECT_TRUE(hands.keys.empty());
}

TEST(EventMapping, OtherButtonsAndTheMouseSdlMakesOfTouchesAreNotThePointer) {
  EventMapping mapping;
  RecordedHands hands;
  mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), Window, hands);
  // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. Taking both would hand
  // the game the same touch twice.
  mapping.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Window,
                hands);
  mapping.Apply(Mouse(SDL_MOUSEMOTION, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Window, hands);
  EXPECT_TRUE(hands.pointer.empty());
}

TEST(EventMapping, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  EventMapping mapping;
  RecordedHands hands;
  mapping.Apply(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), Window, hands);
  mapping.Apply(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), Window, hands);  // a second finger
  mapping.Apply(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.2f), Window, hands);
  mapping.Apply(Mouse(SDL_MOUSEMOTION, 5, 5), Window, hands);  // the mouse, while a finger is down
  mapping.Apply(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f), Window, hands);
  // Lifting the ignored finger must not release the pointer, which finger 7 still holds.
  mapping.Apply(Finger(SDL_FINGERUP, 8, 0.9f, 0.2f), Window, hands);
  // The release carries its own position: y is 0.5 * 1600 = 800, not the 1200 of the last move.
  mapping.Apply(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Window, hands);
  // The next touch is followed, whichever finger makes it.
  mapping.Apply(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), Window, hands);
  // Finger 8's later touch has the same FingerPointer id as finger 7's, so SDL's finger ids do not
  // reach the game.
  EXPECT_THAT(hands.pointer, ::testing::ElementsAre(Sent{QOR_POINTER_DOWN, FingerPointer, 180, 1200},
                                                    Sent{QOR_POINTER_MOVE, FingerPointer, 360, 1200},
                                                    Sent{QOR_POINTER_UP, FingerPointer, 360, 800},
                                                    Sent{QOR_POINTER_DOWN, FingerPointer, 360, 800}));
}

TEST(EventMapping, KeysAreTheGamesKeysAndTheHostsButtons) {
  EventMapping mapping;
  RecordedHands hands;
  EXPECT_EQ(mapping.Apply(Key(SDLK_LEFT), Window, hands), PlayerAction::None);
  mapping.Apply(Key(SDLK_RIGHT), Window, hands);
  mapping.Apply(Key(SDLK_ESCAPE), Window, hands);
  // Space and P come back as actions and must not reach the hands as well; the key list below
  // would show them.
  EXPECT_EQ(mapping.Apply(Key(SDLK_SPACE), Window, hands), PlayerAction::Jump);
  EXPECT_EQ(mapping.Apply(Key(SDLK_p), Window, hands), PlayerAction::TogglePause);
  EXPECT_EQ(mapping.Apply(Key(SDLK_a), Window, hands), PlayerAction::None);
  // A held key's repeats are not new presses.
  EXPECT_EQ(mapping.Apply(Key(SDLK_SPACE, 1), Window, hands), PlayerAction::None);
  // Left was already pressed once, so a repeat let through would put a second QOR_KEY_LEFT in the
  // list.
  mapping.Apply(Key(SDLK_LEFT, 1), Window, hands);
  EXPECT_THAT(hands.keys, ::testing::ElementsAre(QOR_KEY_LEFT, QOR_KEY_RIGHT, QOR_KEY_BACK));
  EXPECT_TRUE(hands.pointer.empty());
}

TEST(EventMapping, TheWindowsFocusMinimisingAndClosing) {
  struct Case {
    Uint8 event;
    PlayerAction action;
  };
  for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, PlayerAction::ApplicationPause},
                        Case{SDL_WINDOWEVENT_MINIMIZED, PlayerAction::ApplicationPause},
                        Case{SDL_WINDOWEVENT_HIDDEN, PlayerAction::ApplicationPause},
                        Case{SDL_WINDOWEVENT_FOCUS_GAINED, PlayerAction::ApplicationResume},
                        Case{SDL_WINDOWEVENT_RESTORED, PlayerAction::ApplicationResume},
                        Case{SDL_WINDOWEVENT_CLOSE, PlayerAction::Close},
                        Case{SDL_WINDOWEVENT_RESIZED, PlayerAction::None}}) {
    // Cast because a Uint8 would be printed as a character, not a number.
    SCOPED_TRACE(static_cast<int>(c.event));
    // A fresh mapping for each case, so no result can depend on the event before it.
    EventMapping mapping;
    RecordedHands hands;
    EXPECT_EQ(mapping.Apply(WindowEvent(c.event), Window, hands), c.action);
  }
  EventMapping mapping;
  RecordedHands hands;
  SDL_Event quit{};
  // SDL_QUIT is an event type of its own, not a window event, yet it must lead to the same Close.
  quit.type = SDL_QUIT;
  EXPECT_EQ(mapping.Apply(quit, Window, hands), PlayerAction::Close);
}

}  // namespace
}  // namespace qor::player
