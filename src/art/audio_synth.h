#pragma once
// A small synthesiser for the art set's sounds: notes of a few simple
// instruments with envelopes, pitch sweeps and noise, written into a mono
// PCM buffer. Buffers that loop wrap each note's tail around to the start,
// so a tune repeats without a click. A sound can be made lazily: its clip
// knows its length at once and is synthesised when first listened to.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"

namespace qor::art {

inline constexpr int SynthRate = 22050;  // frames a second of every generated clip

enum class Timbre {
  Bell,   // bright inharmonic partials, long ring
  Pluck,  // warm, quick decay
  Reed,   // soft square: odd harmonics
  Bass,   // round triangle
  Sine,   // pure
};

// One note; times in seconds, frequencies in hertz.
struct Note {
  float start = 0.0f;
  float frequency = 440.0f;
  float length = 0.25f;  // until the release begins
  float volume = 0.5f;   // 0..1 peak
  Timbre timbre = Timbre::Pluck;
  float bend = 1.0f;  // frequency ratio reached by the end of the note
};

// The frequency of a MIDI note number (69 is A 440).
float MidiFrequency(int note);

class PcmBuffer {
 public:
  // `seconds` of silence; `loop` wraps what is written past the end.
  PcmBuffer(float seconds, bool loop);

  void Add(const Note& note);
  // A pitched thump: a sine falling from `from` to `to` hertz.
  void Thump(float start, float from, float to, float length, float volume);
  // Filtered noise: `brightness` 0 dull .. 1 hissing.
  void Noise(float start, float length, float volume, float brightness, int32_t seed);

  // Scales the loudest sample to `peak` (0..1) and fades the very ends of a
  // one-shot so it starts and stops at zero.
  engine::AudioClipPtr Finish(std::string name, float peak = 0.8f);
  // The same, as the clip's samples; the buffer is left empty.
  std::vector<float> FinishSamples(float peak = 0.8f);

  size_t FrameCount() const { return samples_.size(); }
  // The frames of a buffer of `seconds`.
  static size_t FramesFor(float seconds);

 private:
  void AddSweep(const Note& note, size_t first, size_t count);
  void Write(size_t index, float value);

  std::vector<float> samples_;
  bool loop_;
};

// A clip of a `seconds` buffer (looping or not) into which `compose` writes
// its notes, synthesised and finished to `peak` when its samples are first
// asked for.
engine::AudioClipPtr LazyClip(std::string name, float seconds, bool loop, float peak,
                              std::function<void(PcmBuffer&)> compose);

}  // namespace qor::art
