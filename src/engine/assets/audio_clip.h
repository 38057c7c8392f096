#pragma once
// An audio clip: interleaved PCM samples with their rate and channel count.
// Headless, nothing is mixed; sources keep the clip so a mixer (or a test)
// can see what would sound.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace qor::engine {

class AudioClip : public Asset {
 public:
  // Throws std::invalid_argument when sampleRate or channels is below 1 or
  // the sample count is not a whole number of frames.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100, int channels = 1);

  const std::vector<float>& Samples() const { return samples_; }  // -1..1, interleaved
  int SampleRate() const { return sampleRate_; }                  // frames a second
  int Channels() const { return channels_; }                      // 1 mono, 2 stereo
  size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
  float LengthSeconds() const;  // 0 once destroyed

 protected:
  void ReleaseData() override;

 private:
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
using AudioClipHandle = AssetHandle<AudioClip>;

}  // namespace qor::engine
