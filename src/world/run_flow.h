#pragma once
// Where a run stands apart from the runner's motion: its countdown, pause,
// sound, a fall into a pit, the camera's shake and the HUD's clock, and
// whether anyone watches.

namespace qor {

struct RunFlow {
  float transition = 3;    // seconds left of the start countdown
  float shake = 0;         // seconds left of camera shake, also its strength
  bool finishing = false;  // fell into a pit and sinks
  bool paused = false;
  bool muted = false;
  float hudAt = 0;  // unscaled time of the next periodic HUD snapshot, seconds
  // Played out of sight, for what lands on the track (a course maker's
  // rehearsal): the look is not blended, the camera does not follow, no
  // periodic HUD is sent, and road sections are built bare, as their
  // generator draws and their pits alone, with no road, ground or scenery.
  // The items come out the same: none of what is left out draws from the
  // road's generator.
  bool unseen = false;
};

}  // namespace qor
