#include "art/audio_set.h"

#include <array>
#include <string>

#include "art/audio_synth.h"

namespace qor::art {
namespace {

// A loop of four bars of eight steps (eighth notes): the melody as scale
// steps (-99 rests), a bass root and a chord per bar.
struct Tune {
  const char* name;
  float tempo;                 // beats a minute
  int key;                     // MIDI note of the scale's first step
  std::array<int, 7> scale;    // semitones above the key of each step
  std::array<int, 32> melody;  // scale steps, one per eighth
  std::array<int, 4> roots;    // scale step of each bar's chord
  Timbre lead;
  bool shuffle;  // swing the off-beats a little
};

constexpr std::array<int, 7> Major = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> Dorian = {0, 2, 3, 5, 7, 9, 10};
constexpr int Rest = -99;

int Pitch(const Tune& tune, int step) {
  const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
  const int degree = step - octave * 7;
  return tune.key + 12 * octave + tune.scale[static_cast<size_t>(degree)];
}

float LoopSeconds(const Tune& tune) {
  return 60.0f / tune.tempo * 16.0f;
}

void Compose(const Tune& tune, PcmBuffer& pcm) {
  const float beat = 60.0f / tune.tempo;
  const float eighth = beat * 0.5f;
  for (size_t i = 0; i < tune.melody.size(); ++i) {
    if (tune.melody[i] == Rest) continue;
    const float swing = tune.shuffle && i % 2 == 1 ? eighth * 0.18f : 0.0f;
    pcm.Add({static_cast<float>(i) * eighth + swing, MidiFrequency(Pitch(tune, tune.melody[i])),
             eighth * 0.8f, 0.34f, tune.lead});
  }
  for (int bar = 0; bar < 4; ++bar) {
    const float start = static_cast<float>(bar) * beat * 4.0f;
    const int root = tune.roots[static_cast<size_t>(bar)];
    // Bass on the beats: root, root, fifth, root an octave up, each held to
    // the next, whose start its release runs under.
    const int bassSteps[4] = {root - 14, root - 14, root - 10, root - 7};
    for (int b = 0; b < 4; ++b) {
      pcm.Add({start + static_cast<float>(b) * beat, MidiFrequency(Pitch(tune, bassSteps[b])),
               beat, 0.4f, Timbre::Bass});
    }
    // A soft pad chord on beats 1 and 3, held until the next one: the last
    // rings over the bar line into the next bar's chord (and the loop's
    // last into its first), so the tune never drops to silence.
    for (int half = 0; half < 2; ++half) {
      for (int voice : {0, 2, 4}) {
        pcm.Add({start + static_cast<float>(half) * beat * 2.0f,
                 MidiFrequency(Pitch(tune, root + voice - 7)), beat * 2.0f, 0.08f, Timbre::Reed});
      }
    }
    // Light percussion: a kick on 1 and 3, a tick on every off-beat.
    for (int b = 0; b < 4; ++b) {
      const float at = start + static_cast<float>(b) * beat;
      if (b % 2 == 0) pcm.Thump(at, 110.0f, 48.0f, 0.16f, 0.5f);
      pcm.Noise(at + eighth, 0.05f, 0.07f, 0.85f, 1000 + bar * 4 + b);
      if (b % 2 == 1) pcm.Noise(at, 0.12f, 0.12f, 0.45f, 2000 + bar * 4 + b);
    }
  }
}

// A tune is synthesised the first time it is listened to.
engine::AudioClipPtr Render(const Tune& tune) {
  return LazyClip(tune.name, LoopSeconds(tune), true, 0.7f,
                  [tune](PcmBuffer& pcm) { Compose(tune, pcm); });
}

}  // namespace

// Every effect is synthesised the first time it is listened to.
SoundEffects BuildSoundEffects() {
  SoundEffects effects;
  // Two bell strikes a fifth apart: bright and quick.
  effects.collect = LazyClip("Collect chime", 0.45f, false, 0.75f, [](PcmBuffer& pcm) {
    pcm.Add({0.0f, MidiFrequency(88), 0.12f, 0.5f, Timbre::Bell});
    pcm.Add({0.06f, MidiFrequency(95), 0.25f, 0.45f, Timbre::Bell});
  });
  // A soft pop of earth, then a rising major arpeggio.
  effects.plant = LazyClip("Plant sprout", 0.75f, false, 0.75f, [](PcmBuffer& pcm) {
    pcm.Thump(0.0f, 180.0f, 320.0f, 0.08f, 0.5f);
    pcm.Noise(0.0f, 0.1f, 0.15f, 0.2f, 7);
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
      pcm.Add({0.06f + 0.08f * static_cast<float>(i), MidiFrequency(notes[i]), 0.18f, 0.38f,
               Timbre::Pluck});
    }
    pcm.Add({0.38f, MidiFrequency(91), 0.2f, 0.2f, Timbre::Bell});
  });
  // A low thud with a dull rumble and a falling sigh.
  effects.fail = LazyClip("Fail thud", 0.7f, false, 0.85f, [](PcmBuffer& pcm) {
    pcm.Thump(0.0f, 95.0f, 36.0f, 0.5f, 0.9f);
    pcm.Noise(0.0f, 0.25f, 0.35f, 0.08f, 11);
    pcm.Add({0.08f, MidiFrequency(55), 0.3f, 0.22f, Timbre::Reed, 0.84f});
  });
  // A round bloop that rises, with a sparkle on top.
  effects.seed = LazyClip("Seed bloop", 0.35f, false, 0.7f, [](PcmBuffer& pcm) {
    pcm.Add({0.0f, MidiFrequency(67), 0.14f, 0.5f, Timbre::Sine, 1.6f});
    pcm.Add({0.09f, MidiFrequency(91), 0.12f, 0.25f, Timbre::Bell});
  });
  // A short fanfare: arpeggio up to a ringing major chord.
  effects.win = LazyClip("Win fanfare", 1.8f, false, 0.8f, [](PcmBuffer& pcm) {
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
      pcm.Add({0.12f * static_cast<float>(i), MidiFrequency(notes[i]), 0.14f, 0.4f, Timbre::Pluck});
    }
    for (int note : {72, 76, 79, 84, 88}) {
      pcm.Add({0.5f, MidiFrequency(note), 0.9f, 0.22f, Timbre::Reed});
      pcm.Add({0.5f, MidiFrequency(note + 12), 0.4f, 0.12f, Timbre::Bell});
    }
    pcm.Thump(0.5f, 120.0f, 50.0f, 0.25f, 0.5f);
  });
  return effects;
}

std::vector<engine::AudioClipPtr> BuildMusicTracks() {
  const Tune morning{"Morning Jog",
                     120.0f,
                     72,
                     Major,
                     {0, Rest, 2, 4, 4, Rest, 2, 0, 1, Rest, 3, 4, 5, 4,    3,    1,
                      2, Rest, 4, 5, 7, Rest, 5, 4, 3, 2,    1, 2, 0, Rest, Rest, Rest},
                     {0, 4, 5, 3},
                     Timbre::Pluck,
                     false};
  const Tune streets{"Green Streets",
                     112.0f,
                     67,
                     Major,
                     {4, 4, 5, 4, 2, Rest, 0, Rest, 1, 2, 3, 2, 1, Rest, -1,   Rest,
                      0, 2, 4, 7, 6, 4,    5, Rest, 4, 2, 1, 2, 0, Rest, Rest, Rest},
                     {0, 3, 4, 0},
                     Timbre::Bell,
                     true};
  const Tune tide{"Tidewalk",
                  96.0f,
                  69,
                  Dorian,
                  {0, Rest, 2, 3, 4, Rest, 3, 2, 0, Rest, -1, 0, 2,  Rest, Rest, Rest,
                   4, Rest, 6, 7, 6, 4,    3, 2, 3, Rest, 2,  0, -1, Rest, 0,    Rest},
                  {0, 3, -1, 0},
                  Timbre::Reed,
                  true};
  return {Render(morning), Render(streets), Render(tide)};
}

}  // namespace qor::art
