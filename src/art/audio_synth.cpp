#include "art/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/subtractive_random.h"

namespace qor::art {
namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;
constexpr float Release = 0.08f;  // seconds of fade after a note's length

float Oscillate(Timbre timbre, float phase, float age) {
  switch (timbre) {
    case Timbre::Bell:
      // Partials ring down at their own rates, the high ones first.
      return std::sin(phase) + 0.5f * std::exp(-age * 6.0f) * std::sin(phase * 2.76f) +
             0.25f * std::exp(-age * 10.0f) * std::sin(phase * 5.4f);
    case Timbre::Pluck:
      return std::sin(phase) + 0.35f * std::exp(-age * 9.0f) * std::sin(phase * 2.0f) +
             0.12f * std::exp(-age * 14.0f) * std::sin(phase * 3.0f);
    case Timbre::Reed:
      return std::sin(phase) + std::sin(phase * 3.0f) / 3.0f * 0.6f +
             std::sin(phase * 5.0f) / 5.0f * 0.3f;
    case Timbre::Bass: {
      const float t = phase / Tau;
      return 4.0f * std::abs(t - std::floor(t + 0.5f)) - 1.0f;
    }
    case Timbre::Sine:
      return std::sin(phase);
  }
  return 0.0f;
}

// Attack and decay per timbre: how the note's loudness moves with its age.
float Envelope(Timbre timbre, float age, float length) {
  const float attack = timbre == Timbre::Reed ? 0.02f : 0.004f;
  float level = std::min(1.0f, age / attack);
  switch (timbre) {
    case Timbre::Bell:
      level *= std::exp(-age * 2.8f);
      break;
    case Timbre::Pluck:
      level *= std::exp(-age * 5.0f);
      break;
    case Timbre::Bass:
      level *= std::exp(-age * 2.0f);
      break;
    case Timbre::Reed:
      level *= 0.8f + 0.2f * std::exp(-age * 4.0f);
      break;
    case Timbre::Sine:
      level *= std::exp(-age * 3.0f);
      break;
  }
  if (age > length) level *= std::max(0.0f, 1.0f - (age - length) / Release);
  return level;
}

}  // namespace

float MidiFrequency(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

PcmBuffer::PcmBuffer(float seconds, bool loop)
    : samples_(static_cast<size_t>(std::max(0.0f, seconds) * SynthRate), 0.0f), loop_(loop) {}

void PcmBuffer::Write(size_t index, float value) {
  if (samples_.empty()) return;
  if (index >= samples_.size()) {
    if (!loop_) return;
    index %= samples_.size();
  }
  samples_[index] += value;
}

void PcmBuffer::Add(const Note& note) {
  const float total = note.length + Release;
  const auto first = static_cast<size_t>(std::max(0.0f, note.start) * SynthRate);
  const auto count = static_cast<size_t>(total * SynthRate);
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float age = static_cast<float>(i) / SynthRate;
    const float frequency = note.bend == 1.0f
                                ? note.frequency
                                : note.frequency * std::pow(note.bend, std::min(1.0f, age / total));
    phase += Tau * frequency / SynthRate;
    Write(first + i, note.volume * Envelope(note.timbre, age, note.length) *
                         Oscillate(note.timbre, phase, age));
  }
}

void PcmBuffer::Thump(float start, float from, float to, float length, float volume) {
  const auto first = static_cast<size_t>(std::max(0.0f, start) * SynthRate);
  const auto count = static_cast<size_t>(length * SynthRate);
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    const float frequency = from * std::pow(to / from, t);
    phase += Tau * frequency / SynthRate;
    const float level =
        std::min(1.0f, static_cast<float>(i) / (0.003f * SynthRate)) * std::exp(-t * 5.0f);
    Write(first + i, volume * level * std::sin(phase));
  }
}

void PcmBuffer::Noise(float start, float length, float volume, float brightness, int32_t seed) {
  engine::SubtractiveRandom random(seed);
  const auto first = static_cast<size_t>(std::max(0.0f, start) * SynthRate);
  const auto count = static_cast<size_t>(length * SynthRate);
  // One-pole low-pass: the lower the brightness, the duller the hiss.
  const float keep = 1.0f - std::clamp(brightness, 0.02f, 1.0f);
  float filtered = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float white = static_cast<float>(random.NextDouble()) * 2.0f - 1.0f;
    filtered = keep * filtered + (1.0f - keep) * white;
    const float t = static_cast<float>(i) / static_cast<float>(count);
    Write(first + i, volume * filtered * std::exp(-t * 6.0f));
  }
}

engine::AudioClipPtr PcmBuffer::Finish(std::string name, float peak) {
  float loudest = 0.0f;
  for (float sample : samples_)
    loudest = std::max(loudest, std::abs(sample));
  const float gain = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0f;
  for (float& sample : samples_)
    sample *= gain;
  if (!loop_) {
    // 2 ms ramps: no click where a one-shot starts or is cut.
    const size_t ramp = std::min(samples_.size() / 2, static_cast<size_t>(0.002f * SynthRate));
    for (size_t i = 0; i < ramp; ++i) {
      const float level = static_cast<float>(i) / static_cast<float>(ramp);
      samples_[i] *= level;
      samples_[samples_.size() - 1 - i] *= level;
    }
  }
  return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples_), SynthRate, 1);
}

}  // namespace qor::art
