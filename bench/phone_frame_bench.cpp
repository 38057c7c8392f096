// The phone's frame, counted: a real frame of stages 1 and 10 on the phone's
// 1080x2400 screen (drawn at the render resolution the frame telemetry
// starts with), per frame: draw calls, triangles, fragments shaded (a
// counting frame of the stencil, one sample a pixel), the bytes of
// attachments a tiled GPU writes out to memory and those the renderer
// discards instead (what it wrote before it discarded them), and the side of
// the sun's depth map; at stage 10 also at the lower shadow qualities. The
// time is the software renderer's here, not a phone's. Budget (the README's
// phone budget): at most 150 draw calls, 40,000 triangles, 2.5 layers of
// fragments in the scene pass, and 40 MB written a frame.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/offscreen_image.h"
#include "app/surfaceless_context.h"
#include "render/gl/renderer.h"
#include "staged_run.h"

namespace qor {
namespace {

constexpr int Width = 1080;
constexpr int Height = 2400;

struct Gpu {
  std::unique_ptr<app::SurfacelessContext> context;
  std::optional<render::gl::Renderer> renderer;
  std::string whyNot;
};

Gpu& TheGpu() {
  static Gpu gpu;
  if (!gpu.context && gpu.whyNot.empty()) {
    gpu.context = app::SurfacelessContext::Create(gpu.whyNot);
    if (gpu.context) gpu.renderer.emplace();
  }
  return gpu;
}

void PhoneFrame(benchmark::State& state) {
  Gpu& gpu = TheGpu();
  if (!gpu.renderer) {
    state.SkipWithError(("no OpenGL ES 3 context: " + gpu.whyNot).c_str());
    return;
  }
  testing::StagedRun staged(static_cast<int>(state.range(0)), 2.0f, Width, Height);
  staged.Scene().Render().shadowQuality = static_cast<int>(state.range(1));
  render::gl::Renderer& renderer = *gpu.renderer;
  app::OffscreenImage image(Width, Height);

  renderer.CountFragments(true);
  const render::gl::FrameStats counted =
      renderer.Render(staged.Scene(), Width, Height, nullptr, image.Framebuffer());
  renderer.CountFragments(false);

  render::gl::FrameStats stats;
  for (auto _ : state) {
    stats = renderer.Render(staged.Scene(), Width, Height, nullptr, image.Framebuffer());
    glFinish();
  }
  const auto& display = staged.Scene().GetDisplay();
  const double renderPixels = static_cast<double>(display.ScreenWidth()) * display.ScreenHeight();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  // The scene's layers: its fragments (the sky's, the surfaces', the
  // blended ones') a render pixel, without the sun's map and the copy to
  // the output.
  const double outputPixels = static_cast<double>(Width) * Height;
  const double sceneFragments =
      static_cast<double>(counted.fragments - counted.shadowFragments) - outputPixels;
  state.counters["fragments"] = static_cast<double>(counted.fragments);
  state.counters["shadow_fragments"] = static_cast<double>(counted.shadowFragments);
  state.counters["scene_layers"] = sceneFragments / renderPixels;
  state.counters["written_MB"] = static_cast<double>(stats.storedBytes) / 1e6;
  state.counters["discarded_MB"] = static_cast<double>(stats.discardedBytes) / 1e6;
  state.counters["shadow_map"] = stats.shadowMapSide;
  state.SetLabel("render " + std::to_string(display.ScreenWidth()) + "x" +
                 std::to_string(display.ScreenHeight()));
}
// Stage, shadow quality.
BENCHMARK(PhoneFrame)
    ->Args({1, 2})
    ->Args({10, 2})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();
