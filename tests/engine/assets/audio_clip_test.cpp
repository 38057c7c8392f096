/*
 * Checks audio clips built from ready samples and clips whose samples come from a function called
 * on first use. Both report their length from the frame count and rate, and lose it once
 * destroyed. The on-demand tests record calls of the maker in a captured variable, which shows
 * when the samples are made and how often.
 */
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
  // Three samples do not divide into whole frames of two channels.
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

TEST(AudioClip, LazyClipKnowsItsLengthAndIsMadeOnceWhenFirstAskedFor) {
  int made = 0;
  const AudioClip clip("tune", 300, 100, 2, [&made] {
    ++made;
    return std::vector<float>(600, 0.25f);
  });
  // 300 frames at 100 per second last 3 seconds and need 600 samples for two channels, all known
  // without calling the maker.
  EXPECT_EQ(clip.FrameCount(), 300u);
  EXPECT_FLOAT_EQ(clip.LengthSeconds(), 3.0f);
  EXPECT_FALSE(clip.Rendered());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip.Samples().size(), 600u);
  EXPECT_EQ(clip.Samples()[599], 0.25f);
  EXPECT_TRUE(clip.Rendered());
  EXPECT_EQ(made, 1);
}

TEST(AudioClip, LazyClipThatMakesTheWrongLengthThrowsAndStaysUnmade) {
  int made = 0;
  const AudioClip clip("short", 10, 100, 1, [&made] {
    ++made;
    // The first call gives 9 samples where 10 frames of one channel were declared; the second
    // gives 10. A failed attempt must not be kept, so the count ends at 2.
    return std::vector<float>(made == 1 ? 9 : 10, 0.0f);
  });
  EXPECT_THROW(clip.Samples(), std::logic_error);
  EXPECT_FALSE(clip.Rendered());
  EXPECT_EQ(clip.Samples().size(), 10u);  // tried again
  EXPECT_EQ(made, 2);
  // A zero rate is refused at construction, without Samples() being called.
  EXPECT_THROW(AudioClip("a", 1, 0, 1, [] { return std::vector<float>(1); }),
               std::invalid_argument);
}

TEST(AudioClip, DestroyedLazyClipIsNeverMade) {
  bool made = false;
  auto clip = std::make_shared<AudioClip>("gone", 10, 100, 1, [&made] {
    made = true;
    return std::vector<float>(10, 0.0f);
  });
  clip->Destroy();
  EXPECT_EQ(clip->LengthSeconds(), 0.0f);
  EXPECT_TRUE(clip->Samples().empty());
  EXPECT_FALSE(made);
}

}  // namespace
}  // namespace qor::engine
