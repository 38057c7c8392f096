// What a host pays through the C interface: qor_render of a running frame
// at 540x1200 into a surfaceless EGL framebuffer on Mesa's software
// renderer, and the audio thread's pull of one 10 ms block at 48 kHz stereo
// (goal: under 0.1 ms) while the game plays.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/gl_picture.h"
#include "qor.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

const char* Ignore(void*, const char*, size_t) {
  return nullptr;
}

// A game past its countdown, played by the autopilot.
qor_game* StartedGame(int width, int height) {
  static const std::string config = R"({"seed":7,"shield":3})";
  const qor_launch launch{config.data(), config.size(), nullptr};
  const qor_host host{&Ignore, nullptr, nullptr};
  qor_game* game = nullptr;
  if (qor_start(&launch, &host, &game) != QOR_OK) return nullptr;
  qor_surface(game, width, height);
  qor_autopilot(game, 1);
  for (int frame = 0; frame < 5 * 60; ++frame) qor_frame(game, Frame);
  return game;
}

// One frame of the game and its picture, finished (glFinish), as a host's
// frame would be; the frame alone is timed too, to tell the picture's share.
void BM_RenderAFrame(benchmark::State& state) {
  std::string whyNot;
  const auto picture = qor::app::GlPicture::Create(540, 1200, whyNot);
  if (!picture) {
    state.SkipWithError("no surfaceless OpenGL ES 3 context");
    return;
  }
  qor_game* game = StartedGame(540, 1200);
  qor_render(game, picture->Framebuffer());  // the shaders and the first uploads
  glFinish();
  for (auto _ : state) {
    qor_frame(game, Frame);
    if (qor_render(game, picture->Framebuffer()) != QOR_OK)
      state.SkipWithError("qor_render failed");
    glFinish();
  }
  qor_render_stats stats{};
  qor_get_render_stats(game, &stats);
  state.counters["draw_calls"] = stats.draw_calls;
  qor_stop(game);
}
BENCHMARK(BM_RenderAFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_FrameWithoutPicture(benchmark::State& state) {
  qor_game* game = StartedGame(540, 1200);
  for (auto _ : state) qor_frame(game, Frame);
  qor_stop(game);
}
BENCHMARK(BM_FrameWithoutPicture)->Unit(benchmark::kMillisecond);

// The audio thread's pull of 10 ms at 48 kHz, stereo, with the game's
// sounds playing (the frames between pulls keep the mixer fed).
void BM_AudioPull10ms(benchmark::State& state) {
  qor_game* game = StartedGame(540, 1200);
  qor_audio_format(game, 48000, 2);
  std::vector<float> block(480 * 2);
  int pulls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qor_audio_read(game, block.data(), 480));
    state.PauseTiming();
    if (++pulls % 2 == 0) qor_frame(game, Frame);  // a frame every 16.7 ms, near enough
    state.ResumeTiming();
  }
  qor_stop(game);
}
BENCHMARK(BM_AudioPull10ms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
