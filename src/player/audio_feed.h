#pragma once
// Hands the mixer what the scene's audio sources play, once a frame on the
// frame's thread: each source gets a mixer slot while it exists; the sounds
// it started since the last frame (its play log, which is consumed here)
// become one-shots (each at the pan it was played at) or restarts of its
// clip, and its playing state, loop, volume, mute, pitch and pan are passed
// on as they stand. Clips are copied into
// PCM the mixer owns the first time they play, so the audio thread never
// reads an engine asset.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/components/audio_source.h"
#include "engine/scene/handles.h"
#include "player/audio_mixer.h"

namespace qor::engine {
class Scene;
}

namespace qor::player {

class AudioFeed {
 public:
  // The mixer must outlive the feed; the feed's clips must outlive every
  // Render of the mixer (keep the feed until the device is closed).
  explicit AudioFeed(AudioMixer& mixer) : mixer_(mixer) {}

  void Update(engine::Scene& scene);

  // Sources beyond the mixer's slots are not heard; this counts them.
  size_t UnheardSources() const { return unheard_; }

 private:
  struct Tracked {
    engine::ComponentHandle<engine::AudioSource> source;
    size_t slot = 0;
    uint32_t starts = 0;  // Play calls seen
    bool seen = false;    // still in the scene this frame
  };
  struct CachedClip {
    std::weak_ptr<engine::AudioClip> asset;
    std::unique_ptr<MixerClip> pcm;
  };

  Tracked* Track(engine::AudioSource& source);
  const MixerClip* Pcm(const engine::AudioClipPtr& clip);

  AudioMixer& mixer_;
  std::vector<Tracked> tracked_;
  std::vector<bool> slotsInUse_ = std::vector<bool>(AudioMixer::SourceSlots, false);
  std::vector<CachedClip> clips_;
  size_t unheard_ = 0;
};

}  // namespace qor::player
