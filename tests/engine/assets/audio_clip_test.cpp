#include "engine/assets/audio_clip.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor::engine {
namespace {

TEST(AudioClip, LengthCountsFramesNotSamples) {
  const AudioClip stereo("chime", std::vector<float>(44100, 0.0f), 22050, 2);
  EXPECT_EQ(stereo.FrameCount(), 22050u);
  EXPECT_FLOAT_EQ(stereo.LengthSeconds(), 1.0f);
  const AudioClip empty("silence", {});
  EXPECT_EQ(empty.LengthSeconds(), 0.0f);
}

TEST(AudioClip, RefusesImpossibleFormats) {
  EXPECT_THROW(AudioClip("a", {0, 0, 0}, 44100, 2), std::invalid_argument);
  EXPECT_THROW(AudioClip("a", {}, 0, 1), std::invalid_argument);
  EXPECT_THROW(AudioClip("a", {}, 44100, 0), std::invalid_argument);
}

TEST(AudioClip, DestroyedClipIsNotLiveAndHasNoLength) {
  auto clip = std::make_shared<AudioClip>("win", std::vector<float>(100, 0.5f), 100);
  AudioClipHandle handle = clip;
  clip->Destroy();
  EXPECT_FALSE(handle.IsLive());
  EXPECT_EQ(clip->LengthSeconds(), 0.0f);
}

}  // namespace
}  // namespace qor::engine
