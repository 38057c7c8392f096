#include "art/audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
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

// sin(k * step) for k = 1, 2, ...: a rotation each sample in place of a sin.
class Rotor {
 public:
  explicit Rotor(double step) : stepCos_(std::cos(step)), stepSin_(std::sin(step)) {}

  float Next() {
    const double c = c_ * stepCos_ - s_ * stepSin_;
    s_ = s_ * stepCos_ + c_ * stepSin_;
    c_ = c;
    return static_cast<float>(s_);
  }

 private:
  double stepCos_;
  double stepSin_;
  double c_ = 1.0;
  double s_ = 0.0;
};

// e^(-rate * age) at age 0, 1/SynthRate, ...: a product in place of an exp.
class Fade {
 public:
  explicit Fade(double rate) : factor_(std::exp(-rate / SynthRate)) {}

  float Next() {
    const double value = value_;
    value_ *= factor_;
    return static_cast<float>(value);
  }

 private:
  double factor_;
  double value_ = 1.0;
};

// A note of steady pitch: up to three partials, each a sine of a multiple
// of the note's frequency whose loudness may fade, under the timbre's
// envelope. The bass is a triangle and follows its phase instead.
class SteadyVoice {
 public:
  SteadyVoice(Timbre timbre, double step) : timbre_(timbre), step_(step) {
    switch (timbre) {
      case Timbre::Bell:
        Partials(step, {1.0, 2.76, 5.4}, {1.0f, 0.5f, 0.25f}, {0.0, 6.0, 10.0});
        body_ = Fade(2.8);
        break;
      case Timbre::Pluck:
        Partials(step, {1.0, 2.0, 3.0}, {1.0f, 0.35f, 0.12f}, {0.0, 9.0, 14.0});
        body_ = Fade(5.0);
        break;
      case Timbre::Reed:
        Partials(step, {1.0, 3.0, 5.0}, {1.0f, 0.6f / 3.0f, 0.3f / 5.0f}, {0.0, 0.0, 0.0});
        body_ = Fade(4.0);
        break;
      case Timbre::Bass:
        body_ = Fade(2.0);
        break;
      case Timbre::Sine:
        Partials(step, {1.0}, {1.0f}, {0.0});
        body_ = Fade(3.0);
        break;
    }
  }

  // The tone and the envelope's decay (before attack and release) of the
  // next sample.
  float Tone() {
    if (timbre_ == Timbre::Bass) {
      phase_ += step_;
      const double t = phase_ / (2.0 * std::numbers::pi);
      return static_cast<float>(4.0 * std::abs(t - std::floor(t + 0.5)) - 1.0);
    }
    float tone = 0.0f;
    for (size_t k = 0; k < count_; ++k)
      tone += amplitudes_[k] * fades_[k].Next() * rotors_[k].Next();
    return tone;
  }
  float Decay() {
    const float fade = body_.Next();
    return timbre_ == Timbre::Reed ? 0.8f + 0.2f * fade : fade;
  }

 private:
  void Partials(double step, std::initializer_list<double> multiples,
                std::initializer_list<float> amplitudes, std::initializer_list<double> fades) {
    count_ = multiples.size();
    for (size_t k = 0; k < count_; ++k) {
      rotors_[k] = Rotor(step * multiples.begin()[k]);
      amplitudes_[k] = amplitudes.begin()[k];
      fades_[k] = Fade(fades.begin()[k]);
    }
  }

  Timbre timbre_;
  double step_;
  double phase_ = 0.0;
  size_t count_ = 0;
  std::array<Rotor, 3> rotors_{Rotor(0), Rotor(0), Rotor(0)};
  std::array<float, 3> amplitudes_{};
  std::array<Fade, 3> fades_{Fade(0), Fade(0), Fade(0)};
  Fade body_{0.0};
};

float Attack(Timbre timbre) {
  return timbre == Timbre::Reed ? 0.02f : 0.004f;
}

}  // namespace

float MidiFrequency(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

size_t PcmBuffer::FramesFor(float seconds) {
  return static_cast<size_t>(std::max(0.0f, seconds) * SynthRate);
}

PcmBuffer::PcmBuffer(float seconds, bool loop) : samples_(FramesFor(seconds), 0.0f), loop_(loop) {}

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
  if (note.bend != 1.0f) {
    AddSweep(note, first, count);
    return;
  }
  SteadyVoice voice(note.timbre, 2.0 * std::numbers::pi * note.frequency / SynthRate);
  const float attack = Attack(note.timbre);
  for (size_t i = 0; i < count; ++i) {
    const float age = static_cast<float>(i) / SynthRate;
    float level = std::min(1.0f, age / attack) * voice.Decay();
    if (age > note.length) level *= std::max(0.0f, 1.0f - (age - note.length) / Release);
    Write(first + i, note.volume * level * voice.Tone());
  }
}

// A note whose pitch sweeps: its frequency grows by the same factor each
// sample, reaching `bend` times the start at the end of its release.
void PcmBuffer::AddSweep(const Note& note, size_t first, size_t count) {
  const float total = note.length + Release;
  const double growth = std::pow(static_cast<double>(note.bend), 1.0 / (total * SynthRate));
  double frequency = note.frequency;
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float age = static_cast<float>(i) / SynthRate;
    phase += Tau * static_cast<float>(frequency) / SynthRate;
    frequency *= growth;
    Write(first + i, note.volume * Envelope(note.timbre, age, note.length) *
                         Oscillate(note.timbre, phase, age));
  }
}

void PcmBuffer::Thump(float start, float from, float to, float length, float volume) {
  const auto first = static_cast<size_t>(std::max(0.0f, start) * SynthRate);
  const auto count = static_cast<size_t>(length * SynthRate);
  if (count == 0) return;
  // The pitch falls, and the level fades as e^(-5t), by a factor a sample.
  const double growth = std::pow(static_cast<double>(to) / from, 1.0 / static_cast<double>(count));
  const double fading = std::exp(-5.0 / static_cast<double>(count));
  double frequency = from;
  double fade = 1.0;
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    phase += Tau * static_cast<float>(frequency) / SynthRate;
    const float level =
        std::min(1.0f, static_cast<float>(i) / (0.003f * SynthRate)) * static_cast<float>(fade);
    Write(first + i, volume * level * std::sin(phase));
    frequency *= growth;
    fade *= fading;
  }
}

void PcmBuffer::Noise(float start, float length, float volume, float brightness, int32_t seed) {
  engine::SubtractiveRandom random(seed);
  const auto first = static_cast<size_t>(std::max(0.0f, start) * SynthRate);
  const auto count = static_cast<size_t>(length * SynthRate);
  if (count == 0) return;
  // One-pole low-pass: the lower the brightness, the duller the hiss.
  const float keep = 1.0f - std::clamp(brightness, 0.02f, 1.0f);
  const double fading = std::exp(-6.0 / static_cast<double>(count));
  double fade = 1.0;
  float filtered = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float white = static_cast<float>(random.NextDouble()) * 2.0f - 1.0f;
    filtered = keep * filtered + (1.0f - keep) * white;
    Write(first + i, volume * filtered * static_cast<float>(fade));
    fade *= fading;
  }
}

engine::AudioClipPtr PcmBuffer::Finish(std::string name, float peak) {
  return std::make_shared<engine::AudioClip>(std::move(name), FinishSamples(peak), SynthRate, 1);
}

std::vector<float> PcmBuffer::FinishSamples(float peak) {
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
  return std::move(samples_);
}

engine::AudioClipPtr LazyClip(std::string name, float seconds, bool loop, float peak,
                              std::function<void(PcmBuffer&)> compose) {
  return std::make_shared<engine::AudioClip>(std::move(name), PcmBuffer::FramesFor(seconds),
                                             SynthRate, 1,
                                             [seconds, loop, peak, compose = std::move(compose)] {
                                               PcmBuffer pcm(seconds, loop);
                                               compose(pcm);
                                               return pcm.FinishSamples(peak);
                                             });
}

}  // namespace qor::art
