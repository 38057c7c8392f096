/*
 * Checks how an audio source records and advances its playback without any sound device being
 * read. Each test plays short clips on a source in its own scene, then reads the play log, which
 * gains an entry both for one-shots and for the source's own clip. Only the source's own clip has
 * a position, and that moves when the scene runs a frame, so tests of timing step the scene by
 * chosen amounts.
 */
#include "engine/components/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// At 100 samples a second the length in seconds maps directly to a sample count: 0.2 s gives 20
// zero samples.
AudioClipPtr Clip(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * 100), 0.0f), 100);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Must be declared before the source, whose initializer creates its node in this scene.
  Scene scene;
  AudioSource& source = scene.CreateNode("audio").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, LogsWhatPlayedAndAtWhatVolume) {
  source.volume = 0.8f;
  source.PlayOneShot(Clip("collect", 0.2f), 0.5f);
  source.mute = true;
  source.PlayOneShot(Clip("fail", 0.2f));
  source.PlayOneShot(nullptr);
  // The muted play is logged and the null clip is not, so three calls leave two entries.
  ASSERT_EQ(source.PlayLog().size(), 2u);
  EXPECT_EQ(source.PlayLog()[0].clip, "collect");
  EXPECT_FLOAT_EQ(source.PlayLog()[0].volume, 0.4f);
  EXPECT_TRUE(source.PlayLog()[0].oneShot);
  EXPECT_FALSE(source.PlayLog()[0].muted);
  EXPECT_TRUE(source.PlayLog()[1].muted);
  EXPECT_FALSE(source.IsPlaying());  // one-shots do not occupy the source
}

// Each play keeps the place it is heard at: the source's pan, or the one a
// one-shot is given, held to -1 .. 1 (not a number: the centre).
TEST_F(AudioSourceTest, PlaysKeepThePanTheyAreHeardAt) {
  const AudioClipPtr clip = Clip("collect", 0.1f);
  source.panStereo = -0.4f;
  source.PlayOneShot(clip);
  source.PlayOneShot(clip, 1.0f, 0.7f);
  source.PlayOneShot(clip, 1.0f, 3.0f);
  source.PlayOneShot(clip, 1.0f, std::nanf(""));
  source.clip = clip;
  source.Play();
  std::vector<float> pans;
  for (const AudioPlayRecord& played : source.PlayLog())
    pans.push_back(played.pan);
  EXPECT_EQ(pans, (std::vector<float>{-0.4f, 0.7f, 1.0f, 0.0f, -0.4f}));
}

TEST_F(AudioSourceTest, ALogNobodyReadsKeepsTheNewestPlaysInTheRoomItHas) {
  const AudioClipPtr clip = Clip("collect", 0.1f);
  // Read before the first play, so the later comparison shows that logging never had to grow the
  // storage.
  const size_t room = source.PlayLog().capacity();
  EXPECT_GE(room, AudioSource::MaxPlayLog);
  // The volume encodes the play's index modulo 100, which lets the checks below tell which plays
  // were kept.
  for (size_t i = 0; i < 3 * AudioSource::MaxPlayLog + 7; ++i) {
    source.PlayOneShot(clip, static_cast<float>(i % 100) / 100);
  }
  const auto& log = source.PlayLog();
  EXPECT_LE(log.size(), AudioSource::MaxPlayLog);
  EXPECT_GE(log.size(), AudioSource::MaxPlayLog / 2);
  EXPECT_EQ(log.capacity(), room);
  // The newest play is last, the ones before it in order.
  const size_t last = 3 * AudioSource::MaxPlayLog + 6;
  EXPECT_FLOAT_EQ(log.back().volume, static_cast<float>(last % 100) / 100);
  EXPECT_FLOAT_EQ(log[log.size() - 2].volume, static_cast<float>((last - 1) % 100) / 100);
}

TEST_F(AudioSourceTest, PlayPauseUnpauseStopAndTheEndOfAClip) {
  source.clip = Clip("music", 1.0f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(source.PlayPosition(), 0.25f);
  source.Pause();
  EXPECT_TRUE(source.IsPaused());
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(source.PlayPosition(), 0.25f);
  source.UnPause();
  // Resumes from 0.25, so a further second passes the clip's end at 1.0.
  scene.RunFrame(1.0f);
  EXPECT_FALSE(source.IsPlaying());  // ran off the end
  source.loop = true;
  source.Play();
  scene.RunFrame(1.5f);
  EXPECT_TRUE(source.IsPlaying());
  // 1.5 s into a looping one-second clip wraps to 0.5.
  EXPECT_NEAR(source.PlayPosition(), 0.5f, 1e-5f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // Two calls to Play make two entries; resuming from a pause adds none.
  ASSERT_EQ(source.PlayLog().size(), 2u);
  EXPECT_FALSE(source.PlayLog()[1].oneShot);
}

TEST_F(AudioSourceTest, PitchSpeedsTheClipUpAndTheLogKeepsTheClipForAMixer) {
  source.clip = Clip("music", 1.0f);
  source.pitch = 2.0f;
  source.Play();
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(source.PlayPosition(), 0.5f);
  // 0.5 plus 0.3 s at double speed is 1.1, beyond the end.
  scene.RunFrame(0.3f);
  EXPECT_FALSE(source.IsPlaying());  // a one-second clip at double speed is over after half
  ASSERT_EQ(source.PlayLog().size(), 1u);
  EXPECT_EQ(source.PlayLog()[0].sound, source.clip);
}

TEST_F(AudioSourceTest, PlayWithoutALiveClipPlaysNothing) {
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.clip = Clip("gone", 1.0f);
  // The source still holds a non-null pointer here, so a null check alone would not stop the play.
  source.clip->Destroy();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.PlayLog().empty());
}

}  // namespace
}  // namespace qor::engine
