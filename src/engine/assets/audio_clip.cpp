/*
 * Holds interleaved samples that are given up front or made on first request by a render callback.
 * Samples() and ReleaseData() share one once_flag, so destruction waits for a render in progress,
 * and a clip destroyed before its first render never runs the callback. The frame count is set at
 * construction, which lets the length be known before any sample exists.
 */
#include "engine/assets/audio_clip.h"

#include <stdexcept>

namespace qor::engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : Asset(std::move(name), AssetKind::AudioClip),
      samples_(std::move(samples)),
      frameCount_(0),
      sampleRate_(sampleRate),
      channels_(channels) {
  // Must precede the modulo, which would divide by zero with no channels.
  CheckFormat();
  if (samples_.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument("audio clip '" + Name() + "': " + std::to_string(samples_.size()) +
                                " samples is not a whole number of " + std::to_string(channels_) +
                                "-channel frames");
  }
  frameCount_ = samples_.size() / static_cast<size_t>(channels_);
}

// rendered_ tests the member render_, which is initialised before it, because the parameter has
// been moved from by then. An empty callback counts as already rendered, with no samples.
AudioClip::AudioClip(std::string name, size_t frameCount, int sampleRate, int channels,
                     Render render)
    : Asset(std::move(name), AssetKind::AudioClip),
      render_(std::move(render)),
      rendered_(!render_),
      frameCount_(frameCount),
      sampleRate_(sampleRate),
      channels_(channels) {
  CheckFormat();
}

void AudioClip::CheckFormat() const {
  if (sampleRate_ < 1 || channels_ < 1) {
    throw std::invalid_argument("audio clip '" + Name() + "': sample rate " +
                                std::to_string(sampleRate_) + " and channels " +
                                std::to_string(channels_) + " must both be at least 1");
  }
}

const std::vector<float>& AudioClip::Samples() const {
  std::call_once(rendering_, [this] {
    if (!render_) return;
    // A clip of 1000 stereo frames needs 2000 floats from the callback.
    std::vector<float> made = render_();
    // A failed render leaves the clip as it was, to be tried again.
    if (made.size() != frameCount_ * static_cast<size_t>(channels_)) {
      throw std::logic_error("audio clip '" + Name() + "': made " + std::to_string(made.size()) +
                             " samples for " + std::to_string(frameCount_) + " frames");
    }
    samples_ = std::move(made);
    // Drops whatever the callback captured, now that it will not run again.
    render_ = nullptr;
    rendered_ = true;
  });
  return samples_;
}

bool AudioClip::Rendered() const {
  return rendered_;
}

float AudioClip::LengthSeconds() const {
  // Divides in double, as float is exact for whole numbers only up to 16777216, about 380 seconds
  // at 44100 frames a second.
  return static_cast<float>(static_cast<double>(frameCount_) / sampleRate_);
}

void AudioClip::ReleaseData() {
  std::call_once(rendering_, [] {});  // a destroyed clip is never made
  render_ = nullptr;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<float>().swap(samples_);
  frameCount_ = 0;
}

}  // namespace qor::engine
