// Writing a `qor shot` picture: a real stage-10 frame at the phone's
// 1080x2400, drawn once by the renderer, then encoded to a PNG file again and
// again. "Stb" is the encoder the tool used before, kept here as the yardstick
// so that the ratio is measured in one sitting; budget: at most a third of its
// time, and no larger a file.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/offscreen_image.h"
#include "app/png_file.h"
#include "app/surfaceless_context.h"
#include "render/gl/renderer.h"
#include "staged_run.h"

namespace qor {
namespace {

constexpr int Width = 1080;
constexpr int Height = 2400;

struct Frame {
  std::vector<std::uint8_t> rgba;
  std::string whyNot;
};

const Frame& PhoneFrame() {
  static const Frame frame = [] {
    Frame made;
    const auto context = app::SurfacelessContext::Create(made.whyNot);
    if (!context) return made;
    testing::StagedRun staged(10, 2.0f, Width, Height);
    render::gl::Renderer renderer;
    app::OffscreenImage image(Width, Height);
    renderer.Render(staged.Scene(), Width, Height, nullptr, image.Framebuffer());
    made.rgba = image.ReadRgba();
    return made;
  }();
  return frame;
}

std::string OutPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void Report(benchmark::State& state, const std::string& path) {
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Width * Height * 4);
  std::filesystem::remove(path);
}

void WritePngNow(benchmark::State& state) {
  const Frame& frame = PhoneFrame();
  if (frame.rgba.empty()) {
    state.SkipWithError(("no OpenGL ES 3 context: " + frame.whyNot).c_str());
    return;
  }
  const std::string path = OutPath("qor_png_bench_now.png");
  for (auto _ : state)
    app::WritePng(path, Width, Height, frame.rgba);
  Report(state, path);
}
BENCHMARK(WritePngNow)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void WritePngStb(benchmark::State& state) {
  const Frame& frame = PhoneFrame();
  if (frame.rgba.empty()) {
    state.SkipWithError(("no OpenGL ES 3 context: " + frame.whyNot).c_str());
    return;
  }
  const std::string path = OutPath("qor_png_bench_stb.png");
  for (auto _ : state) {
    stbi_write_png(path.c_str(), Width, Height, 4, frame.rgba.data(), Width * 4);
  }
  Report(state, path);
}
BENCHMARK(WritePngStb)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();
