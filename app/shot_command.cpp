#include "app/shot_command.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/arguments.h"
#include "app/exit_codes.h"
#include "app/game_inputs.h"
#include "app/input_error.h"
#include "app/png_file.h"
#include "app/run_scene.h"
#include "autopilot/frame_driver.h"
#include "engine/input/input_script.h"
#include "host/stream_bridge.h"
#include "render/gl/offscreen_image.h"
#include "render/gl/renderer.h"
#include "render/gl/surfaceless_context.h"

namespace qor::app {
namespace {

constexpr double FramesPerSecond = 60;
constexpr double MaxGameSeconds = 30 * 60;
constexpr int MaxSide = 8192;  // pixels

struct ShotTime {
  double seconds = 0;
  std::string text;  // as given, for the file name
};

struct ShotOptions {
  std::optional<std::string> config;
  std::vector<ShotTime> times;  // ascending
  std::optional<std::string> inputPath;
  bool autopilot = false;
  int width = 540;
  int height = 1200;
  std::string out;
};

[[noreturn]] void Usage(const std::string& problem) {
  RefuseArguments("shot", problem, ShotUsage);
}

std::vector<ShotTime> ParseTimes(std::string_view text) {
  std::vector<ShotTime> times;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view word = text.substr(start, comma - start);
    double seconds = 0;
    if (!ParseNumber(word, seconds) || seconds < 0 || seconds > MaxGameSeconds) {
      Usage("--at needs times in seconds from 0 to 1800, got " + Quoted(word));
    }
    times.push_back({seconds, std::string(word)});
    start = comma + 1;
  }
  std::stable_sort(times.begin(), times.end(),
                   [](const ShotTime& a, const ShotTime& b) { return a.seconds < b.seconds; });
  return times;
}

void ParsePictureSize(std::string_view text, ShotOptions& options) {
  std::pair<int, int> size;
  if (!ParseSize(text, 16, MaxSide, size)) {
    Usage("--size needs WIDTHxHEIGHT, 16 to 8192 pixels each, got " + Quoted(text));
  }
  std::tie(options.width, options.height) = size;
}

ShotOptions ParseOptions(std::span<const std::string_view> args) {
  ShotOptions options;
  const auto take = [&options](std::string_view option, std::string_view value) {
    if (option == "--autopilot") {
      options.autopilot = true;
    } else if (option == "--config") {
      options.config = ReadLaunchArgument(value);
    } else if (option == "--at") {
      options.times = ParseTimes(value);
    } else if (option == "--input") {
      options.inputPath = value;
    } else if (option == "--size") {
      ParsePictureSize(value, options);
    } else {
      options.out = value;
    }
  };
  ReadOptions(args, "shot", ShotUsage, {"--autopilot"},
              {"--config", "--at", "--input", "--size", "--out"}, take);
  if (options.times.empty()) Usage("--at is needed");
  if (options.out.empty()) Usage("--out is needed");
  return options;
}

// FILE.png for one picture; FILE-T.png for each of several.
std::string PicturePath(const ShotOptions& options, const ShotTime& time) {
  if (options.times.size() == 1) return options.out;
  const std::string& out = options.out;
  const size_t slash = out.find_last_of('/');
  const size_t dot = out.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? out.substr(0, dot) : out;
  const std::string extension = hasExtension ? out.substr(dot) : ".png";
  return stem + "-" + time.text + extension;
}

}  // namespace

int RunShot(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    const ShotOptions options = ParseOptions(args);
    std::vector<engine::InputEvent> script = ReadInputScript(options.inputPath);
    // Before the run is played, not after: a long run must not end unwritten.
    for (const ShotTime& time : options.times)
      CheckPngWritable(PicturePath(options, time));

    std::string whyNot;
    const auto context = render::gl::SurfacelessContext::Create(whyNot);
    if (!context) {
      err << "qor shot: no OpenGL ES 3 context: " << whyNot << '\n';
      return ExitUnavailable;
    }
    std::optional<render::gl::Renderer> renderer;
    try {
      renderer.emplace();
    } catch (const std::exception& error) {
      err << "qor shot: the renderer cannot start: " << error.what() << '\n';
      return ExitUnavailable;
    }
    render::gl::OffscreenImage image(options.width, options.height);

    host::StreamBridge host(out, options.config);
    host::ScopedBridge installed(host);
    RunScene run(options.width, options.height);

    const auto dt = static_cast<float>(1.0 / FramesPerSecond);
    FrameDriver driver(run.Scene(), run.World(), std::move(script));
    if (options.autopilot) driver.StartAutopilot(dt);
    size_t next = 0;
    // A picture shows the first frame whose clock has reached its time; the
    // first frame is the start-up, so a picture at 0 shows it.
    while (next < options.times.size()) {
      driver.Frame(dt);
      const double now = run.Scene().Clock().UnscaledTime();
      while (next < options.times.size() && now + 1e-9 >= options.times[next].seconds) {
        const ShotTime& time = options.times[next++];
        const render::gl::FrameStats stats = renderer->Render(
            run.Scene(), options.width, options.height, nullptr, image.Framebuffer());
        const std::string path = PicturePath(options, time);
        WritePng(path, options.width, options.height, image.ReadRgba());
        err << "qor shot: " << path << " at " << time.text << " s: " << stats.drawCalls
            << " draw calls, " << stats.triangles << " triangles, extract " << stats.extractMs
            << " ms, submit " << stats.submitMs << " ms (render "
            << run.Scene().GetDisplay().ScreenWidth() << 'x'
            << run.Scene().GetDisplay().ScreenHeight() << ", " << renderer->Samples() << "x MSAA, "
            << context->RendererName() << ")\n";
      }
    }
    driver.Finish(out, err);
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  }
}

}  // namespace qor::app
