#include "player/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor::player {
namespace {

// A mixer at 1000 frames a second, so that frame counts read as milliseconds.
constexpr int Rate = 1000;

// A mono clip of one value: the output is that value times the volume wherever it sounds, with
// nothing to allow for between samples.
MixerClip Constant(float value, size_t frames, int rate = Rate) {
  return MixerClip{std::vector<float>(frames, value), rate, 1};
}

std::vector<float> Render(AudioMixer& mixer, size_t frames) {
  std::vector<float> out(2 * frames, 9.0f);  // Render must overwrite
  mixer.Render(out.data(), frames);
  return out;
}

// Frames are doubled into sample indices. Twice the default SIZE_MAX wraps to SIZE_MAX - 1, still
// far above the size of the buffer, so the default reads to the end.
float Peak(const std::vector<float>& samples, size_t fromFrame = 0, size_t toFrame = SIZE_MAX) {
  float peak = 0;
  for (size_t i = 2 * fromFrame; i < std::min(samples.size(), 2 * toFrame); ++i)
    peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// Frames until the first silent frame.
size_t SoundingFrames(const std::vector<float>& samples) {
  // A frame is silent only if both sides are exactly 0, so a clip measured this way must not hold
  // a zero of its own. Without a silent frame the whole length is returned.
  for (size_t frame = 0; frame < samples.size() / 2; ++frame) {
    if (samples[2 * frame] == 0 && samples[2 * frame + 1] == 0) return frame;
  }
  return samples.size() / 2;
}

TEST(AudioMixer, AOneShotSoundsAtItsVolumeOnBothSidesThenFallsSilent) {
  AudioMixer mixer(Rate);
  const MixerClip clip = Constant(0.5f, 100);
  ASSERT_TRUE(mixer.PlayOneShot(0, &clip, 0.8f));
  const std::vector<float> out = Render(mixer, 300);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
  EXPECT_FLOAT_EQ(out[1], 0.4f);
  EXPECT_EQ(SoundingFrames(out), 100u);
  EXPECT_EQ(Peak(out, 100), 0.0f);
  EXPECT_EQ(Peak(Render(mixer, 100)), 0.0f);
}

// A one-shot's volume is a scale of 0..1: louder asks sound at full volume,
// never amplified into clipping, and negative ones are silent, not inverted.
TEST(AudioMixer, AOneShotsVolumeIsHeldBetweenSilenceAndFull) {
  struct Case {
    float volume;
    float sample;  // the clip's 0.25 as heard
  };
  for (const Case& c : {Case{0.5f, 0.125f}, Case{1, 0.25f}, Case{2, 0.25f}, Case{-1, 0}}) {
    SCOPED_TRACE(c.volume);
    AudioMixer mixer(Rate);
    const MixerClip clip = Constant(0.25f, 100);
    ASSERT_TRUE(mixer.PlayOneShot(0, &clip, c.volume));
    const std::vector<float> out = Render(mixer, 50);
    EXPECT_FLOAT_EQ(out[0], c.sample);
    EXPECT_FLOAT_EQ(Peak(out), c.sample);
  }
}

// A pan places a sound between the speakers: wholly on one side at either
// end, the far side fading out toward it, both whole at the centre.
TEST(AudioMixer, APanPlacesOneShotsAndStreamsBetweenTheSpeakers) {
  struct PanCase {
    float pan;
    float left, right;  // shares of the sound
  };
  const MixerClip clip = Constant(0.5f, 100);
  for (const PanCase& c : {PanCase{-1, 1, 0}, PanCase{-0.5f, 1, 0.5f}, PanCase{0, 1, 1},
                           PanCase{0.25f, 0.75f, 1}, PanCase{1, 0, 1}, PanCase{7, 0, 1}}) {
    SCOPED_TRACE(c.pan);
    AudioMixer shots(Rate);
    ASSERT_TRUE(shots.PlayOneShot(0, &clip, 0.8f, c.pan));
    const std::vector<float> shot = Render(shots, 10);
    EXPECT_FLOAT_EQ(shot[0], 0.4f * c.left);
    EXPECT_FLOAT_EQ(shot[1], 0.4f * c.right);

    AudioMixer streams(Rate);
    StreamSettings settings;
    settings.clip = &clip;
    settings.playing = true;
    settings.loop = true;
    settings.pan = c.pan;
    ASSERT_TRUE(streams.SetStream(3, settings));
    const std::vector<float> stream = Render(streams, 10);
    EXPECT_FLOAT_EQ(stream[0], 0.5f * c.left);
    EXPECT_FLOAT_EQ(stream[1], 0.5f * c.right);
  }
}

// A stream moved from one side to the other glides there over a buffer.
TEST(AudioMixer, AStreamsPanChangeRampsWithoutAJump) {
  AudioMixer mixer(Rate);
  const MixerClip clip = Constant(0.5f, 1000);
  StreamSettings settings;
  settings.clip = &clip;
  settings.playing = true;
  settings.loop = true;
  settings.pan = -1;
  ASSERT_TRUE(mixer.SetStream(0, settings));
  Render(mixer, 100);
  settings.pan = 1;
  ASSERT_TRUE(mixer.SetStream(0, settings));
  const std::vector<float> out = Render(mixer, 100);
  EXPECT_NEAR(out[0], 0.495f, 1e-6f);  // the first frame of the ramp
  EXPECT_NEAR(out[1], 0.005f, 1e-6f);
  EXPECT_FLOAT_EQ(out[198], 0.0f);  // the last: on the right
  EXPECT_FLOAT_EQ(out[199], 0.5f);
}

TEST(AudioMixer, NothingQueuedIsSilence) {
  AudioMixer mixer(Rate);
  EXPECT_EQ(Peak(Render(mixer, 64)), 0.0f);
}

TEST(AudioMixer, ResamplesToTheOutputRateAndPitchSpeedsUp) {
  struct Case {
    int clipRate;
    float pitch;
    size_t frames;  // output frames the 100-frame clip lasts
  };
  // The length is 100 * Rate / (clipRate * pitch): half the clip rate gives 200 frames, pitch 2
  // gives 50, and double the rate at half the pitch cancels out to 100.
  for (const Case& c :
       {Case{Rate, 1, 100}, Case{Rate / 2, 1, 200}, Case{Rate, 2, 50}, Case{Rate * 2, 0.5f, 100}}) {
    SCOPED_TRACE(std::to_string(c.clipRate) + " Hz at pitch " + std::to_string(c.pitch));
    AudioMixer mixer(Rate);
    const MixerClip clip = Constant(0.5f, 100, c.clipRate);
    // The values are, in order, the clip, the start number, playing, loop, volume, mute and pitch.
    StreamSettings stream{&clip, 1, true, false, 1, false, c.pitch};
    mixer.SetStream(0, stream);
    EXPECT_EQ(SoundingFrames(Render(mixer, 400)), c.frames);
  }
}

TEST(AudioMixer, InterpolatesBetweenSamples) {
  AudioMixer mixer(Rate);
  const MixerClip ramp{{0.0f, 1.0f, 0.0f}, Rate / 2, 1};  // every sample lasts two frames
  mixer.PlayOneShot(0, &ramp, 1);
  // Each output frame moves half a clip sample on, so the positions 0, 0.5, 1 and 1.5 read 0, 0.5,
  // 1 and 0.5. Only the left side is checked, at the even indices.
  const std::vector<float> out = Render(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[4], 1.0f);
  EXPECT_FLOAT_EQ(out[6], 0.5f);
}

TEST(AudioMixer, StereoClipsKeepTheirSides) {
  AudioMixer mixer(Rate);
  const MixerClip stereo{{0.25f, -0.5f, 0.25f, -0.5f}, Rate, 2};
  mixer.PlayOneShot(0, &stereo, 1);
  const std::vector<float> out = Render(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST(AudioMixer, ALoopingStreamGoesOnAndAPausedOneHoldsItsPlace) {
  AudioMixer mixer(Rate);
  MixerClip clip{{}, Rate, 1};
  // The samples run from 0.001 to 0.100, so a value tells its place in the clip, and none is 0,
  // which SoundingFrames would take for the end.
  for (int i = 0; i < 100; ++i)
    clip.samples.push_back(0.001f * static_cast<float>(i + 1));
  StreamSettings music{&clip, 1, true, true, 1, false, 1};
  mixer.SetStream(3, music);
  EXPECT_EQ(SoundingFrames(Render(mixer, 250)), 250u);  // two and a half times round

  // Paused after 250 frames (50 into the clip): silent, and on resuming it
  // goes on from there.
  music.playing = false;
  mixer.SetStream(3, music);
  EXPECT_EQ(Peak(Render(mixer, 100)), 0.0f);
  music.playing = true;
  mixer.SetStream(3, music);
  // 250 frames are two rounds of 100 and 50 more, so the next sample is the one at index 50, which
  // is 0.051. The 100 frames rendered during the pause have not moved it.
  EXPECT_NEAR(Render(mixer, 1)[0], 0.051f, 1e-6f);

  // Started again: from the beginning.
  music.start = 2;
  mixer.SetStream(3, music);
  EXPECT_NEAR(Render(mixer, 1)[0], 0.001f, 1e-6f);
}

TEST(AudioMixer, AStreamThatDoesNotLoopStops) {
  AudioMixer mixer(Rate);
  const MixerClip clip = Constant(0.5f, 100);
  mixer.SetStream(0, StreamSettings{&clip, 1, true, false, 1, false, 1});
  EXPECT_EQ(SoundingFrames(Render(mixer, 150)), 100u);
  // The source still says it plays (its own clock has not caught up): the
  // mixer does not start the clip again on its own.
  mixer.SetStream(0, StreamSettings{&clip, 1, true, false, 1, false, 1});
  // The start number is still 1, so the finished clip counts as the same start and stays finished.
  EXPECT_EQ(Peak(Render(mixer, 50)), 0.0f);
}

TEST(AudioMixer, MuteSilencesTheSourceAndItsOneShotsWithoutAClick) {
  AudioMixer mixer(Rate);
  const MixerClip longClip = Constant(0.5f, 10000);
  StreamSettings source{&longClip, 1, true, true, 1, false, 1};
  mixer.SetStream(0, source);
  mixer.PlayOneShot(0, &longClip, 1);
  // The stream and the one-shot give 0.5 each, and 1.0 is the highest sum that is not cut off.
  EXPECT_FLOAT_EQ(Render(mixer, 10)[0], 1.0f);

  source.mute = true;
  mixer.SetStream(0, source);
  const std::vector<float> fading = Render(mixer, 100);
  // It ramps down over the buffer rather than stopping dead.
  EXPECT_GT(fading[2 * 10], 0.5f);
  // A straight ramp over the 100 frames would stand near 0.9 at frame 10 and near 0.1 at frame 90;
  // the limits leave room around both.
  EXPECT_LT(fading[2 * 90], 0.2f);
  EXPECT_EQ(Peak(Render(mixer, 100)), 0.0f);

  source.mute = false;
  mixer.SetStream(0, source);
  Render(mixer, 100);
  // Reaching 1.0 again needs both sounds, so the one-shot ran on while muted. About 300 frames
  // have gone by out of its 10000, so it cannot have ended by itself.
  EXPECT_FLOAT_EQ(Render(mixer, 10)[0], 1.0f);  // both still going
}

TEST(AudioMixer, AOneShotOfAMutedSourceStaysSilentAndOtherSourcesAreHeard) {
  AudioMixer mixer(Rate);
  const MixerClip clip = Constant(0.5f, 100);
  // Slot 1 has no clip and plays no stream; this only sets its mute, which must then hold for the
  // one-shot that follows.
  mixer.SetStream(1, StreamSettings{nullptr, 0, false, false, 1, true, 1});
  mixer.PlayOneShot(1, &clip, 1);
  mixer.PlayOneShot(2, &clip, 0.5f);
  // Only slot 2 is heard, at 0.5 times 0.5. Slot 1 would have added another 0.5.
  EXPECT_FLOAT_EQ(Render(mixer, 10)[0], 0.25f);
}

TEST(AudioMixer, MasterMuteSilencesEverything) {
  AudioMixer mixer(Rate);
  const MixerClip clip = Constant(0.5f, 1000);
  mixer.SetMasterMute(true);
  mixer.PlayOneShot(0, &clip, 1);
  mixer.SetStream(1, StreamSettings{&clip, 1, true, true, 1, false, 1});
  EXPECT_EQ(Peak(Render(mixer, 200)), 0.0f);
  mixer.SetMasterMute(false);
  Render(mixer, 100);  // the ramp back up
  // The one-shot and the stream add up to 1.0, so neither was lost: 300 of the one-shot's 1000
  // frames passed during the mute and the ramp.
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 1.0f);
}

TEST(AudioMixer, AReleasedSlotFallsSilentAndMixesAreClipped) {
  AudioMixer mixer(Rate);
  const MixerClip loud = Constant(0.9f, 1000);
  mixer.PlayOneShot(4, &loud, 1);
  mixer.PlayOneShot(4, &loud, 1);
  EXPECT_FLOAT_EQ(Peak(Render(mixer, 10)), 1.0f);  // 1.8, held at full scale
  // Both one-shots still have 990 frames to go, so the silence that follows comes from the
  // release.
  mixer.ReleaseSlot(4);
  EXPECT_EQ(Peak(Render(mixer, 10)), 0.0f);
}

TEST(AudioMixer, TooManyOneShotsReplaceTheOldest) {
  AudioMixer mixer(Rate);
  const MixerClip quiet = Constant(0.01f, 1000);
  for (size_t i = 0; i < AudioMixer::OneShotVoices; ++i)
    mixer.PlayOneShot(0, &quiet, 1);
  // Lets the mixer take up the queued one-shots, so that all the voices are busy before one more
  // arrives.
  Render(mixer, 1);
  const MixerClip loud = Constant(0.5f, 1000);
  // The sum tells what happened to it: 0.32 if it were refused, 0.81 if it takes the place of a
  // quiet one.
  mixer.PlayOneShot(0, &loud, 1);
  // One quiet voice gave way: 31 quiet ones and the loud one.
  EXPECT_NEAR(Render(mixer, 1)[0], 0.5f + 0.01f * (AudioMixer::OneShotVoices - 1), 1e-5f);
}

TEST(AudioMixer, RefusesWhatItCannotTake) {
  EXPECT_THROW(AudioMixer(0), std::invalid_argument);
  AudioMixer mixer(Rate);
  const MixerClip clip = Constant(0.5f, 10);
  // Slots count from 0, so SourceSlots is the first number out of range.
  EXPECT_FALSE(mixer.PlayOneShot(AudioMixer::SourceSlots, &clip, 1));
  EXPECT_FALSE(mixer.PlayOneShot(0, nullptr, 1));
  EXPECT_FALSE(mixer.SetStream(AudioMixer::SourceSlots, StreamSettings{}));
  // A full queue drops changes rather than waiting.
  size_t queued = 0;
  // The limit of 100000 ends the loop even if the queue never fills, and the check after it then
  // fails instead of the test hanging.
  while (mixer.SetStream(0, StreamSettings{}) && queued < 100000)
    ++queued;
  EXPECT_LT(queued, 100000u);
  // Rendering takes the waiting changes out of the queue, which makes room for the next one.
  Render(mixer, 1);
  EXPECT_TRUE(mixer.SetStream(0, StreamSettings{}));
}

}  // namespace
}  // namespace qor::player
