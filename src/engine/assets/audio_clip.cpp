#include "engine/assets/audio_clip.h"

#include <stdexcept>

namespace qor::engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : Asset(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels) {
  if (sampleRate_ < 1 || channels_ < 1) {
    throw std::invalid_argument("audio clip '" + Name() + "': sample rate " +
                                std::to_string(sampleRate_) + " and channels " +
                                std::to_string(channels_) + " must both be at least 1");
  }
  if (samples_.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument("audio clip '" + Name() + "': " + std::to_string(samples_.size()) +
                                " samples is not a whole number of " + std::to_string(channels_) +
                                "-channel frames");
  }
}

float AudioClip::LengthSeconds() const {
  return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_);
}

void AudioClip::ReleaseData() {
  std::vector<float>().swap(samples_);
}

}  // namespace qor::engine
