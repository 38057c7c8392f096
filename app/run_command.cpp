#include "app/run_command.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "app/game_inputs.h"
#include "session/input_error.h"
#include "session/run_scene.h"
#include "autopilot/frame_driver.h"
#include "host/stream_bridge.h"

namespace qor::app {
namespace {

constexpr double MaxGameSeconds = 30 * 60;  // a run left to its end stops here at the latest
constexpr double AfterEndSeconds = 2;
// Frames of 1/F s: far above 1000 a whole run takes millions of frames, and
// at the extremes the frame time rounds to zero or to infinity and the
// clock never reaches its end.
constexpr double MinFps = 1;
constexpr double MaxFps = 1000;

struct RunOptions {
  std::optional<std::string> config;  // the launch text; none: no text at all
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  double fps = 60;
  std::optional<std::string> inputPath;
  int screenWidth = 1080;
  int screenHeight = 2400;
  bool autopilot = false;  // the autopilot plays, along with any input script
};

[[noreturn]] void Usage(const std::string& problem) {
  RefuseArguments("run", problem, RunUsage);
}

double PositiveNumber(std::string_view option, std::string_view text) {
  double value = 0;
  if (!ParseNumber(text, value) || value <= 0) {
    Usage(std::string(option) + " needs a positive number, got " + Quoted(text));
  }
  return value;
}

// A game that never ends (paused, or a preview) runs for all of --seconds,
// so it is held to the longest run the tool plays by itself.
double RunSeconds(std::string_view text) {
  const double seconds = PositiveNumber("--seconds", text);
  if (seconds > MaxGameSeconds) {
    Usage("--seconds needs at most " + std::to_string(static_cast<int>(MaxGameSeconds)) + ", got " +
          Quoted(text));
  }
  return seconds;
}

double FramesPerSecond(std::string_view text) {
  double fps = 0;
  if (!ParseNumber(text, fps) || fps < MinFps || fps > MaxFps) {
    Usage("--fps needs frames a second from 1 to 1000, got " + Quoted(text));
  }
  return fps;
}

void ParseScreen(std::string_view text, RunOptions& options) {
  std::pair<int, int> size;
  if (!ParseSize(text, 1, 16384, size)) {
    Usage("--screen needs WIDTHxHEIGHT in pixels, got " + Quoted(text));
  }
  std::tie(options.screenWidth, options.screenHeight) = size;
}

RunOptions ParseOptions(std::span<const std::string_view> args) {
  RunOptions options;
  const auto take = [&options](std::string_view option, std::string_view value) {
    if (option == "--autopilot") {
      options.autopilot = true;
    } else if (option == "--config") {
      options.config = ReadLaunchArgument(value);
    } else if (option == "--seconds") {
      options.seconds = RunSeconds(value);
    } else if (option == "--frames") {
      int32_t frames = 0;
      if (!ParseInt32(value, frames) || frames < 1) {
        Usage("--frames needs a positive whole number, got " + Quoted(value));
      }
      options.frames = frames;
    } else if (option == "--fps") {
      options.fps = FramesPerSecond(value);
    } else if (option == "--input") {
      options.inputPath = value;
    } else {
      ParseScreen(value, options);
    }
  };
  ReadOptions(args, "run", RunUsage, {"--autopilot"},
              {"--config", "--seconds", "--frames", "--fps", "--input", "--screen"}, take);
  if (options.seconds && options.frames) Usage("--seconds and --frames exclude each other");
  // Frames count game time too: as many as --seconds allows at this rate.
  const auto maxFrames = static_cast<int64_t>(std::floor(MaxGameSeconds * options.fps + 1e-6));
  if (options.frames && *options.frames > maxFrames) {
    Usage("--frames needs at most " + std::to_string(maxFrames) + ", " +
          std::to_string(static_cast<int>(MaxGameSeconds)) + " s of frames, got " +
          std::to_string(*options.frames));
  }
  return options;
}

}  // namespace

int RunRun(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    const RunOptions options = ParseOptions(args);
    std::vector<engine::InputEvent> script = ReadInputScript(options.inputPath);

    host::StreamBridge host(out, options.config);
    host::ScopedBridge installed(host);
    RunScene run(options.screenWidth, options.screenHeight);
    run.Scene().SetDrawn(false);  // only the messages leave

    const auto dt = static_cast<float>(1.0 / options.fps);
    const double limit = options.seconds.value_or(MaxGameSeconds);
    std::optional<double> endedAt;
    FrameDriver driver(run.Scene(), run.World(), std::move(script));
    if (options.autopilot) driver.StartAutopilot(dt);
    for (int64_t frame = 0;; ++frame) {
      if (options.frames && frame >= *options.frames) break;
      const double clock = run.Scene().Clock().UnscaledTime();
      if (!options.frames && clock + 1e-9 >= limit) break;
      if (endedAt && clock >= *endedAt + AfterEndSeconds) break;
      driver.Frame(dt);
      if (!endedAt && run.Ended()) endedAt = run.Scene().Clock().UnscaledTime();
    }
    driver.Finish(out, err);
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  }
}

}  // namespace qor::app
