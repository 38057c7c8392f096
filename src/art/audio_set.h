#pragma once
// The art set's sounds, all synthesised: a chime for collecting, a leafy
// rising pluck for planting, a low thud for failing, a bright bloop for a
// sapling, a fanfare for winning, and three short looping tunes.

#include <vector>

#include "engine/assets/audio_clip.h"

namespace qor::art {

struct SoundEffects {
  engine::AudioClipPtr collect;  // about 0.45 s
  engine::AudioClipPtr plant;    // about 0.7 s
  engine::AudioClipPtr fail;     // about 0.7 s
  engine::AudioClipPtr seed;     // about 0.35 s
  engine::AudioClipPtr win;      // about 1.8 s
};

SoundEffects BuildSoundEffects();

// Looping tunes of 8 to 10 seconds, by music index.
std::vector<engine::AudioClipPtr> BuildMusicTracks();

}  // namespace qor::art
