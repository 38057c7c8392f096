#pragma once
// Plays audio clips: one clip at a time (play, pause, unpause, stop, loop)
// plus fire-and-forget one-shots at a volume scale. Headless, nothing is
// mixed: the source keeps its play position and a log of what it started and
// at what volume, which a mixer or a test reads.

#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_system.h"

namespace qor::engine {

// One start of a sound.
struct AudioPlayRecord {
  std::string clip;     // the clip's name
  float volume = 1.0f;  // effective volume: the source's volume times the one-shot scale
  bool oneShot = false;
  bool muted = false;  // the source was muted, so nothing was heard
  double time = 0.0;   // scaled seconds since start when it began
  AudioClipPtr sound;  // the clip itself, for a mixer to play
  float pan = 0.0f;    // where it is heard between the speakers: -1 left, 0 centre, 1 right
};

class AudioSource : public Component, public FrameSystem {
 public:
  AudioClipPtr clip;  // what Play plays; shared, may be null
  bool loop = false;
  float volume = 1.0f;       // 0..1
  float pitch = 1.0f;        // playback speed of the clip: 2 an octave up and twice as fast
  bool mute = false;         // silent, but playing and logging go on
  bool playOnAwake = false;  // Play when the source enters the scene
  float panStereo = 0.0f;    // -1 left .. 1 right: the clip's place, and the one-shots' default

  // Starts the clip from the beginning. Without a live clip nothing plays.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays `oneShotClip` once on top of whatever plays, at volume * volumeScale,
  // heard at `panStereo`, or at `pan` (-1 left .. 1 right) where one is given.
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale, float pan);

  // The clip is playing and not paused.
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return playing_ && paused_; }
  float PlayPosition() const { return position_; }  // seconds into the clip

  // What was played since the log was last cleared, oldest first: the
  // newest MaxPlayLog / 2 to MaxPlayLog plays when more were made.
  static constexpr size_t MaxPlayLog = 256;
  const std::vector<AudioPlayRecord>& PlayLog() const { return playLog_; }
  void ClearPlayLog() { playLog_.clear(); }

  void StepSystem(float deltaTime) override;
  const Component& SystemComponent() const override { return *this; }

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;

 private:
  void Record(const AudioClipPtr& played, float effectiveVolume, bool oneShot, float pan);

  std::vector<AudioPlayRecord> playLog_;
  float position_ = 0.0f;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace qor::engine
