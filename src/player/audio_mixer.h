#pragma once
// The player's mixer: what the engine's audio sources play, as one stereo
// stream of float samples. Each source has a slot with one stream (its clip:
// playing or not, looping, volume, mute, pitch, pan) and any number of
// one-shots on top, each at a pan of its own. The frame sends changes through a lock-free ring; Render, called by
// the audio device's callback (or a test), applies them and mixes. Render
// never blocks and never allocates.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/spsc_ring.h"

namespace qor::player {

// PCM as the mixer reads it. It must not change, and must outlive every
// Render that may still play it.
struct MixerClip {
  std::vector<float> samples;  // -1..1, interleaved
  int rate = 44100;            // frames a second
  int channels = 1;            // 1 mono, 2 stereo (more: the first two are played)
  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
};

// What a source's own clip is doing.
struct StreamSettings {
  const MixerClip* clip = nullptr;
  uint32_t start = 0;  // changes each time the source starts its clip from the beginning
  bool playing = false;
  bool loop = false;
  float volume = 1;   // 0..1
  bool mute = false;  // silences the stream and the source's one-shots
  float pitch = 1;    // playback speed, 0..8
  float pan = 0;      // -1 left .. 1 right; the far side falls silent toward either end
};

class AudioMixer {
 public:
  static constexpr size_t SourceSlots = 16;
  static constexpr size_t OneShotVoices = 32;  // beyond it, a new one-shot replaces the oldest

  // Output frames a second; throws std::invalid_argument below 1.
  explicit AudioMixer(int outputRate);

  int OutputRate() const { return outputRate_; }

  // --- The frame's side. Each queues a change for the next Render; false
  // when the queue is full and the change was dropped. ---
  bool SetStream(size_t slot, const StreamSettings& settings);
  bool PlayOneShot(size_t slot, const MixerClip* clip, float volume, float pan = 0);
  // The source has gone: its stream and its one-shots stop.
  bool ReleaseSlot(size_t slot);
  // Silences everything (the player's --mute); takes effect at once.
  void SetMasterMute(bool muted) { masterMute_.store(muted, std::memory_order_relaxed); }

  // --- The audio thread's side. ---
  // Writes `frames` interleaved stereo frames to `out`, replacing what was
  // there. Gain changes ramp over the buffer, so nothing clicks.
  void Render(float* out, size_t frames);

 private:
  struct Command {
    enum class Kind : uint8_t { Stream, OneShot, Release };
    Kind kind = Kind::Stream;
    uint8_t slot = 0;
    StreamSettings stream;            // Stream
    const MixerClip* clip = nullptr;  // OneShot
    float volume = 1;                 // OneShot
    float pan = 0;                    // OneShot
  };
  struct Voice {
    const MixerClip* clip = nullptr;  // null: silent
    double position = 0;              // frames into the clip
    float gainLeft = 0;               // the whole gains the last buffer ended on
    float gainRight = 0;
    bool fresh = true;                // starts at its gain, without a ramp
    uint64_t startedAt = 0;           // buffers rendered when it began, for stealing
  };
  struct Slot {
    StreamSettings stream;
    Voice voice;
  };
  struct OneShot {
    Voice voice;
    uint8_t slot = 0;
    float volume = 1;
    float pan = 0;
  };

  void Apply(const Command& command);
  // Adds one voice into `out`, each side's gain ramping from where the last
  // buffer left it to `target` placed at `pan`. Returns false once a voice
  // that does not loop has run off its end.
  bool MixVoice(Voice& voice, bool loop, float pitch, float target, float pan, float* out,
                size_t frames) const;

  int outputRate_;
  SpscRing<Command, 1024> commands_;
  std::atomic<bool> masterMute_{false};
  uint64_t buffers_ = 0;
  std::vector<Slot> slots_;
  std::vector<OneShot> oneShots_;
};

}  // namespace qor::player
