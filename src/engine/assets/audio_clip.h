#pragma once
// An audio clip: interleaved PCM samples with their rate and channel count.
// Headless, nothing is mixed; sources keep the clip so a mixer (or a test)
// can see what would sound. A generated clip can be made lazily: its length
// is known at once, and its samples are made the first time anything asks
// for them, so a run that plays to nobody never pays for them.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace qor::engine {

class AudioClip : public Asset {
 public:
  // Makes the samples of a lazy clip.
  using Render = std::function<std::vector<float>()>;

  // Throws std::invalid_argument when sampleRate or channels is below 1 or
  // the sample count is not a whole number of frames.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100, int channels = 1);

  // A clip of `frameCount` frames whose samples `render` makes when they are
  // first asked for (once, also when asked from several threads). Samples()
  // throws std::logic_error if `render` returns another number of samples.
  AudioClip(std::string name, size_t frameCount, int sampleRate, int channels, Render render);

  const std::vector<float>& Samples() const;      // -1..1, interleaved
  int SampleRate() const { return sampleRate_; }  // frames a second
  int Channels() const { return channels_; }      // 1 mono, 2 stereo
  size_t FrameCount() const { return frameCount_; }
  float LengthSeconds() const;  // 0 once destroyed
  // False for a lazy clip until its samples are first asked for.
  bool Rendered() const;

 protected:
  void ReleaseData() override;

 private:
  void CheckFormat() const;

  mutable std::once_flag rendering_;
  mutable Render render_;  // empty once run, or for a clip made from samples
  mutable std::atomic<bool> rendered_{true};
  mutable std::vector<float> samples_;
  size_t frameCount_;
  int sampleRate_;
  int channels_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
using AudioClipHandle = AssetHandle<AudioClip>;

}  // namespace qor::engine
