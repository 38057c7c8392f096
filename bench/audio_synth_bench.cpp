// Synthesising the music tracks and sound effects. Start-up makes none of
// them: each is synthesised the first time it is listened to, so these are
// the costs a player pays then, once per clip.

#include <benchmark/benchmark.h>

#include "art/audio_set.h"

namespace {

void BM_SynthesiseMusicTracks(benchmark::State& state) {
  size_t frames = 0;
  for (auto _ : state) {
    for (const auto& track : qor::art::BuildMusicTracks()) {
      frames += track->Samples().size();
      benchmark::DoNotOptimize(track->Samples().data());
    }
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseMusicTracks)->Unit(benchmark::kMillisecond);

void BM_SynthesiseSoundEffects(benchmark::State& state) {
  for (auto _ : state) {
    const qor::art::SoundEffects effects = qor::art::BuildSoundEffects();
    for (const auto& clip :
         {effects.collect, effects.plant, effects.fail, effects.seed, effects.win})
      benchmark::DoNotOptimize(clip->Samples().data());
  }
}
BENCHMARK(BM_SynthesiseSoundEffects)->Unit(benchmark::kMillisecond);

// What start-up pays for them: clips that know their length, nothing made.
void BM_MakeLazyClips(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(qor::art::BuildMusicTracks());
    benchmark::DoNotOptimize(qor::art::BuildSoundEffects());
  }
}
BENCHMARK(BM_MakeLazyClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
