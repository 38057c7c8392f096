#include "art/audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/subtractive_random.h"

namespace qor::art {
namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;
constexpr float Release = 0.08f;  // seconds of fade after a note's length

// What makes each timbre sound as it does. Up to three partials, each a sine
// at a multiple of the note's frequency whose loudness may ring down on its
// own; then the envelope: an attack, and a decay of the whole note that a
// sustained timbre holds at 80 % of full. The bass is a triangle instead.
struct TimbreShape {
  size_t partials = 0;
  std::array<double, 3> multiples{};
  std::array<float, 3> amplitudes{};
  std::array<float, 3> ringDowns{};  // per second, e^(-rate * age)
  float attack = 0.004f;             // seconds to full loudness
  float decay = 0;                   // per second, e^(-rate * age)
  bool sustained = false;
  bool triangle = false;
};

constexpr TimbreShape ShapeOf(Timbre timbre) {
  switch (timbre) {
    case Timbre::Bell:  // the high partials ring down first
      return {3, {1.0, 2.76, 5.4}, {1.0f, 0.5f, 0.25f}, {0.0f, 6.0f, 10.0f}, 0.004f, 2.8f};
    case Timbre::Pluck:
      return {3, {1.0, 2.0, 3.0}, {1.0f, 0.35f, 0.12f}, {0.0f, 9.0f, 14.0f}, 0.004f, 5.0f};
    case Timbre::Reed:
      return {3,     {1.0, 3.0, 5.0}, {1.0f, 0.6f / 3.0f, 0.3f / 5.0f}, {}, 0.02f, 4.0f,
              true};
    case Timbre::Bass:
      return {0, {}, {}, {}, 0.004f, 2.0f, false, true};
    case Timbre::Sine:
      return {1, {1.0}, {1.0f}, {}, 0.004f, 3.0f};
  }
  return {};
}

float Triangle(double phase) {
  const double t = phase / (2.0 * std::numbers::pi);
  return static_cast<float>(4.0 * std::abs(t - std::floor(t + 0.5)) - 1.0);
}

// The tone at `phase` of a note `age` seconds old, computed afresh: for
// sweeps, whose partials cannot follow a fixed rotation.
float Oscillate(Timbre timbre, float phase, float age) {
  const TimbreShape shape = ShapeOf(timbre);
  if (shape.triangle) return Triangle(phase);
  float tone = 0.0f;
  for (size_t k = 0; k < shape.partials; ++k) {
    tone += shape.amplitudes[k] * std::exp(-age * shape.ringDowns[k]) *
            std::sin(phase * static_cast<float>(shape.multiples[k]));
  }
  return tone;
}

// How the note's loudness moves with its age, release included.
float Envelope(Timbre timbre, float age, float length) {
  const TimbreShape shape = ShapeOf(timbre);
  const float decay = std::exp(-age * shape.decay);
  float level = std::min(1.0f, age / shape.attack) *
                (shape.sustained ? 0.8f + 0.2f * decay : decay);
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

// A note of steady pitch, sample by sample: its partials by rotation and
// their ring-downs and the note's decay by products, in place of a sin and
// an exp per sample. The bass follows its phase instead.
class SteadyVoice {
 public:
  SteadyVoice(Timbre timbre, double step)
      : shape_(ShapeOf(timbre)), step_(step), body_(shape_.decay) {
    for (size_t k = 0; k < shape_.partials; ++k) {
      rotors_[k] = Rotor(step * shape_.multiples[k]);
      ringDowns_[k] = Fade(shape_.ringDowns[k]);
    }
  }

  float Attack() const { return shape_.attack; }

  // The tone and the envelope's decay (before attack and release) of the
  // next sample.
  float Tone() {
    if (shape_.triangle) {
      phase_ += step_;
      return Triangle(phase_);
    }
    float tone = 0.0f;
    for (size_t k = 0; k < shape_.partials; ++k)
      tone += shape_.amplitudes[k] * ringDowns_[k].Next() * rotors_[k].Next();
    return tone;
  }
  float Decay() {
    const float fade = body_.Next();
    return shape_.sustained ? 0.8f + 0.2f * fade : fade;
  }

 private:
  TimbreShape shape_;
  double step_;
  double phase_ = 0.0;
  std::array<Rotor, 3> rotors_{Rotor(0), Rotor(0), Rotor(0)};
  std::array<Fade, 3> ringDowns_{Fade(0), Fade(0), Fade(0)};
  Fade body_;
};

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
  const float attack = voice.Attack();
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
