#pragma once
// Lays the HUD out as overlay quads for one frame, the way a phone host draws
// its views over the game: the stage and score bar at the top with the
// stage's progress, the bag, shields, jumps and a carried sapling below it,
// the countdown in the middle, "+N" rewards floating up from where they were
// earned, and a card for a paused or finished run. Sizes follow the output's
// width, so the HUD looks the same in any window.

#include "player/hud_font.h"
#include "player/hud_state.h"
#include "player/hud_overlay.h"

namespace qor::player {

// What the player itself knows beside the messages.
struct HudContext {
  int width = 0;        // output pixels
  int height = 0;       // output pixels
  double now = 0;       // seconds on the player's clock, as given to HudState
  bool paused = false;  // the run is paused (P, Escape, a host command or focus loss)
  bool muted = false;   // the sound is off
};

// Fills `overlay` (cleared first) with this frame's HUD; bakes the font at
// the sizes this output needs when they changed.
void LayOutHud(const HudState& state, HudFont& font, const HudContext& context,
               HudOverlay& overlay);

// True while something of the HUD moves by itself at `now`: the "Go!" after
// the countdown, the stage-complete banner, a reward floating up. A paused
// game's picture changes only then.
bool HudAnimates(const HudState& state, double now);

}  // namespace qor::player
