/*
 * Turns the state of the scene's audio sources into mixer commands. Update ties each source to a
 * slot through Track, sends its logged sounds and then its current settings, with Pcm supplying
 * the samples, and last releases the slots of sources it did not meet.
 */
#include "player/audio_feed.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace qor::player {

// Returns null when every slot is taken. The pointer holds until tracked_ next changes, since
// adding an entry may move the others.
AudioFeed::Tracked* AudioFeed::Track(engine::AudioSource& source) {
  for (Tracked& tracked : tracked_) {
    if (tracked.source.Get() == &source) return &tracked;
  }
  const auto free = std::find(slotsInUse_.begin(), slotsInUse_.end(), false);
  if (free == slotsInUse_.end()) return nullptr;
  *free = true;
  tracked_.push_back({&source, static_cast<size_t>(free - slotsInUse_.begin()), 0, false});
  return &tracked_.back();
}

const MixerClip* AudioFeed::Pcm(const engine::AudioClipPtr& clip) {
  if (!engine::IsLive(clip)) return nullptr;
  for (const CachedClip& cached : clips_) {
    // A clip is known by its owner, not its address: a new clip may reuse a
    // gone one's. The gone one's PCM stays, since the mixer may still read it.
    if (!cached.asset.owner_before(clip) && !clip.owner_before(cached.asset) &&
        !cached.asset.expired()) {
      return cached.pcm.get();
    }
  }
  auto pcm = std::make_unique<MixerClip>();
  pcm->samples = clip->Samples();
  pcm->rate = clip->SampleRate();
  pcm->channels = clip->Channels();
  // Entries are held by pointer, so the PCM addresses the mixer keeps stay valid while this list
  // grows.
  clips_.push_back({clip, std::move(pcm)});
  return clips_.back().pcm.get();
}

void AudioFeed::Update(engine::Scene& scene) {
  for (Tracked& tracked : tracked_)
    tracked.seen = false;
  size_t unheard = 0;
  for (engine::AudioSource* source : scene.Registry().audioSources) {
    Tracked* tracked = Track(*source);
    if (tracked == nullptr) {
      ++unheard;
      // The log is dropped even without a slot, or old sounds would all burst out once one came
      // free.
      source->ClearPlayLog();
      continue;
    }
    tracked->seen = true;
    for (const engine::AudioPlayRecord& played : source->PlayLog()) {
      if (!played.oneShot) {
        // The mixer restarts the clip when this count changes, so two Play calls between updates
        // make one restart.
        ++tracked->starts;
      } else if (!played.muted) {
        mixer_.PlayOneShot(tracked->slot, Pcm(played.sound), played.volume, played.pan);
      }
    }
    source->ClearPlayLog();

    StreamSettings stream;
    // A stopped source sends no clip, which drops its place; a paused one keeps the clip, and so
    // its position.
    stream.clip = source->IsPlaying() || source->IsPaused() ? Pcm(source->clip) : nullptr;
    stream.start = tracked->starts;
    stream.playing = source->IsPlaying();
    stream.loop = source->loop;
    stream.volume = source->volume;
    stream.mute = source->mute;
    stream.pitch = source->pitch;
    stream.pan = source->panStereo;
    mixer_.SetStream(tracked->slot, stream);
  }
  unheard_ = unheard;

  // Sources that left the scene fall silent and give their slot back.
  std::erase_if(tracked_, [this](const Tracked& tracked) {
    if (tracked.seen) return false;
    // The release is queued before the slot is marked free, ahead of commands from its next owner.
    mixer_.ReleaseSlot(tracked.slot);
    slotsInUse_[tracked.slot] = false;
    return true;
  });
}

}  // namespace qor::player
