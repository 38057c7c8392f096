// The generated sounds: short, clean one-shots (a bright chime, a low thud)
// and tunes that loop without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/audio_set.h"
#include "art/audio_synth.h"

namespace qor::art {
namespace {

// The largest distance from zero, so negative swings count as much as positive ones. A clip with
// no samples gives 0.
float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.Samples())
    peak = std::max(peak, std::abs(sample));
  return peak;
}

// Sign changes a second: a rough measure of how high a sound sits.
float CrossingsPerSecond(const engine::AudioClip& clip) {
  const auto& samples = clip.Samples();
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // Zero counts as positive here, so a wave that touches zero from above and rises again adds
    // nothing. A steady 440 Hz sine gives about 880 crossings a second.
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
  }
  return static_cast<float>(crossings) / clip.LengthSeconds();
}

TEST(AudioTest, EffectsAreShortCleanAndAtAGoodLevel) {
  const SoundEffects effects = BuildSoundEffects();
  struct EffectCase {
    const char* name;
    engine::AudioClipPtr clip;
    float longest;  // seconds
  };
  for (const EffectCase& c :
       {EffectCase{"collect", effects.collect, 0.6f}, EffectCase{"plant", effects.plant, 1.0f},
        EffectCase{"fail", effects.fail, 1.0f}, EffectCase{"seed", effects.seed, 0.5f},
        EffectCase{"win", effects.win, 2.5f}}) {
    SCOPED_TRACE(c.name);
    // Stops the test at a dead clip, since the lines below dereference it.
    ASSERT_TRUE(engine::IsLive(c.clip));
    EXPECT_EQ(c.clip->SampleRate(), SynthRate);
    EXPECT_EQ(c.clip->Channels(), 1);
    EXPECT_GT(c.clip->LengthSeconds(), 0.2f);
    EXPECT_LE(c.clip->LengthSeconds(), c.longest);
    EXPECT_GT(Peak(*c.clip), 0.5f);
    EXPECT_LE(Peak(*c.clip), 0.9f);
    // Peak cannot reveal a NaN, because std::max keeps the old peak when the comparison with NaN
    // is false. Each sample is therefore checked by itself.
    for (float sample : c.clip->Samples())
      ASSERT_TRUE(std::isfinite(sample));
    // A first or last sample away from zero would be heard as a click.
    EXPECT_NEAR(c.clip->Samples().front(), 0.0f, 1e-6f) << "starts at silence";
    EXPECT_NEAR(c.clip->Samples().back(), 0.0f, 1e-6f) << "ends at silence";
  }
  EXPECT_GT(CrossingsPerSecond(*effects.collect), 5.0f * CrossingsPerSecond(*effects.fail))
      << "a bright chime against a low thud";
}

TEST(AudioTest, TunesAreShortLoopsThatJoinSmoothly) {
  const auto tracks = BuildMusicTracks();
  // The tempo check at the end reads index 2, so fewer than three tracks must stop the test here.
  ASSERT_GE(tracks.size(), 3u);
  for (const auto& track : tracks) {
    SCOPED_TRACE(track->Name());
    EXPECT_GE(track->LengthSeconds(), 6.0f);
    EXPECT_LE(track->LengthSeconds(), 12.0f);
    EXPECT_GT(Peak(*track), 0.5f);
    EXPECT_LE(Peak(*track), 0.75f);
    // The step across the loop's seam is no bigger than steps inside it.
    const auto& s = track->Samples();
    // The largest jump between neighbouring samples sets the scale for the seam, so a loud or
    // bright tune is allowed a larger step than a soft one.
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
      largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  }
  EXPECT_NE(tracks[0]->FrameCount(), tracks[2]->FrameCount()) << "tunes differ in tempo";
}

// Notes ring on into the next bar: nowhere in a tune, its loop's seam
// included, does a stretch of 10 ms fall to near silence.
TEST(AudioTest, TunesNeverFallSilent) {
  const auto tracks = BuildMusicTracks();
  for (const auto& track : tracks) {
    SCOPED_TRACE(track->Name());
    const auto& s = track->Samples();
    const size_t window = SynthRate / 100;
    ASSERT_GT(s.size(), window);
    // The quietest window's level, -40 dB below full scale at least.
    double quietest = 1.0;
    size_t where = 0;
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i)
      sum += static_cast<double>(s[i]) * s[i];
    for (size_t first = 0; first < s.size(); ++first) {
      const double level = std::sqrt(std::max(0.0, sum) / static_cast<double>(window));
      if (level < quietest) {
        quietest = level;
        where = first;
      }
      const float leaving = s[first];
      const float entering = s[(first + window) % s.size()];  // the loop goes on at its start
      sum += static_cast<double>(entering) * entering - static_cast<double>(leaving) * leaving;
    }
    EXPECT_GT(quietest, 0.01) << "at " << static_cast<double>(where) / SynthRate << " s";
  }
}

TEST(AudioTest, SoundsAreSynthesisedOnlyWhenFirstListenedTo) {
  const auto tracks = BuildMusicTracks();
  const SoundEffects effects = BuildSoundEffects();
  for (const auto& clip : {tracks[0], tracks[1], tracks[2], effects.collect, effects.win}) {
    SCOPED_TRACE(clip->Name());
    // The order matters: reading Samples is what renders the clip, so the unrendered state and the
    // frame count have to be checked before it.
    EXPECT_FALSE(clip->Rendered());
    EXPECT_GT(clip->FrameCount(), 0u);
    EXPECT_EQ(clip->Samples().size(), clip->FrameCount());
    EXPECT_TRUE(clip->Rendered());
  }
}

// A long steady note stays on its pitch and phase to its end: the
// synthesiser's per-sample steps must not drift from the exact sine.
TEST(AudioTest, ASteadyNoteKeepsItsPhaseToTheEnd) {
  constexpr float Frequency = 1318.5f;
  constexpr float Length = 3.0f;
  // The buffer is a second longer than the note, so the note's end is not cut off.
  PcmBuffer pcm(4.0f, false);
  pcm.Add({0.0f, Frequency, Length, 0.5f, Timbre::Sine});
  const std::vector<float> samples = pcm.FinishSamples(1.0f);
  // The expected loudness: a linear rise over the first 4 milliseconds, multiplied by a decay that
  // starts at once.
  const auto envelope = [](double age) {
    return std::min(1.0, age / 0.004) * std::exp(-age * 3.0);
  };
  const double step = 2.0 * 3.14159265358979323846 * Frequency / SynthRate;
  double peak = 0.0;
  // The envelope is highest at about 4 milliseconds and only falls after that, so a search of the
  // first tenth of a second finds the peak. Dividing by it matches samples finished at a level of
  // 1.
  for (size_t i = 0; i < static_cast<size_t>(0.1f * SynthRate); ++i) {
    const double age = static_cast<double>(i) / SynthRate;
    // The sine is one step ahead of the envelope: sample 0 has age 0 but already a phase of one
    // step.
    peak = std::max(peak, std::abs(envelope(age) * std::sin(static_cast<double>(i + 1) * step)));
  }
  // Late in the note, before its release, to a ten-thousandth of its level.
  const size_t late = static_cast<size_t>(2.9f * SynthRate);
  for (size_t i = late; i < late + 200; ++i) {
    const double age = static_cast<double>(i) / SynthRate;
    const double level = envelope(age) / peak;
    // The tolerance shrinks with the note. At 2.9 seconds the decay is exp(-8.7), about 0.00017,
    // so a fixed tolerance of 1e-4 would hide a large error.
    ASSERT_NEAR(samples[i], level * std::sin(static_cast<double>(i + 1) * step), 1e-4 * level)
        << "sample " << i;
  }
}

TEST(AudioTest, LoopingBuffersWrapANotesTailToTheStart) {
  PcmBuffer loop(0.5f, true);
  // The note runs from 0.45 to 0.65 seconds in a half-second buffer, so its last 0.15 seconds must
  // land at the start when looping and be dropped otherwise.
  loop.Add({0.45f, 440.0f, 0.2f, 0.5f, Timbre::Sine});
  PcmBuffer once(0.5f, false);
  once.Add({0.45f, 440.0f, 0.2f, 0.5f, Timbre::Sine});
  const auto looped = loop.Finish("loop");
  const auto cut = once.Finish("once");
  float loopHead = 0.0f, cutHead = 0.0f;
  for (size_t i = 0; i < 1000; ++i) {
    loopHead = std::max(loopHead, std::abs(looped->Samples()[i]));
    cutHead = std::max(cutHead, std::abs(cut->Samples()[i]));
  }
  EXPECT_GT(loopHead, 0.1f);
  // Exact equality is right here: no note reaches these samples, so they stay at zero whatever the
  // scaling.
  EXPECT_EQ(cutHead, 0.0f);
}

TEST(AudioTest, SilenceStaysSilentAndEmptyBuffersAreSafe) {
  PcmBuffer silent(0.1f, false);
  const auto quiet = silent.Finish("quiet");
  EXPECT_EQ(Peak(*quiet), 0.0f);
  PcmBuffer empty(0.0f, true);
  // A looping buffer with no frames has no place to wrap a note to, so adding one must leave it
  // empty.
  empty.Add({0.0f, 440.0f, 0.1f, 0.5f, Timbre::Bell});
  EXPECT_EQ(empty.Finish("empty")->FrameCount(), 0u);
  // MIDI note 69 is the A at 440 Hz. Twelve semitones up, note 81, is an octave higher and doubles
  // the frequency to 880.
  EXPECT_FLOAT_EQ(MidiFrequency(69), 440.0f);
  EXPECT_NEAR(MidiFrequency(81), 880.0f, 1e-3f);
}

}  // namespace
}  // namespace qor::art
