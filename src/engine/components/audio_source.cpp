/*
 * Keeps the play state of one clip and logs each sound started. Entering the scene registers the
 * source and its audio-phase step, which advances the position and loops or stops at the end;
 * leaving undoes both. One-shots only add a log record, so they leave that state alone.
 */
#include "engine/components/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

namespace qor::engine {

void AudioSource::Play() {
  if (!IsLive(clip)) {
    Stop();
    return;
  }
  playing_ = true;
  paused_ = false;
  position_ = 0.0f;
  Record(clip, volume, false, panStereo);
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
  PlayOneShot(oneShotClip, volumeScale, panStereo);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale, float pan) {
  if (!IsLive(oneShotClip)) return;
  Record(oneShotClip, volume * volumeScale, true, pan);
}

void AudioSource::Record(const AudioClipPtr& played, float effectiveVolume, bool oneShot,
                         float pan) {
  const double now = IsAttached() ? GetScene().Clock().Time() : 0.0;
  // A player reads and clears the log every frame; a run nobody listens to
  // keeps the newest plays, in the room it has, instead of growing forever.
  if (playLog_.size() >= MaxPlayLog) {
    // At 256 records the oldest 128 go, so this shift is paid once in 128 plays at most.
    playLog_.erase(playLog_.begin(), playLog_.begin() + MaxPlayLog / 2);
  }
  // NaN is heard at the centre.
  const float place = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  playLog_.push_back({played->Name(), std::clamp(effectiveVolume, 0.0f, 1.0f), oneShot, mute, now,
                      played, place});
}

void AudioSource::StepSystem(float deltaTime) {
  if (!IsPlaying()) return;
  // The clip may have been destroyed or replaced since Play().
  if (!IsLive(clip)) {
    Stop();
    return;
  }
  // A negative pitch holds the position still.
  position_ += deltaTime * std::max(0.0f, pitch);
  const float length = clip->LengthSeconds();
  if (position_ < length) return;
  if (loop && length > 0.0f) {
    // Keeps the overshoot: 2.25 in a 2 second clip becomes 0.25. A zero length would give NaN,
    // hence the check above.
    position_ = std::fmod(position_, length);
  } else {
    Stop();
  }
}

void AudioSource::OnEnterScene() {
  // Reserved before playOnAwake can log its first record.
  playLog_.reserve(MaxPlayLog);
  GetScene().Registry().audioSources.Add(this);
  GetScene().AddFrameSystem(FramePhase::Audio, this);
  if (playOnAwake) Play();
}

void AudioSource::OnLeaveScene() {
  GetScene().Registry().audioSources.Remove(this);
  GetScene().RemoveFrameSystem(FramePhase::Audio, this);
}

}  // namespace qor::engine
