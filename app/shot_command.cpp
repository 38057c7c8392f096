/*
 * Steps one game in fixed frames of 1/60 s through the library's C interface and writes a PNG for
 * each requested time. RunShot settles what it can first: options, script text, output paths and
 * the GL picture. Only then does it start the game, and one loop advances frames and serves the
 * times that have come due, ending with the last picture. An InputError thrown on the way ends in
 * RunShot's catch as a line on err and its own exit status, while a missing context, a failed
 * start or a failed draw returns ExitUnavailable directly.
 */
#include "app/shot_command.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "app/gl_picture.h"
#include "session/input_error.h"
#include "app/png_file.h"
#include "qor.h"

namespace qor::app {
namespace {

constexpr double FramesPerSecond = 60;
constexpr double MaxGameSeconds = 30 * 60;
// At this limit one RGBA picture takes 8192 x 8192 x 4 bytes, 256 MiB. The messages in
// ParsePictureSize and ParseTimes spell their limits out, so they change along with these
// constants.
constexpr int MaxSide = 8192;  // pixels
constexpr size_t MaxLaunchBytes = size_t{32} << 20;  // as the other commands read a launch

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
  // The test is <= so that a trailing comma still yields a last, empty word for ParseNumber to
  // judge. For "1,4" the words start at 0 and 2, and start = 4 then ends the loop.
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
  // RunShot walks the list with an index that only moves forward: left as 30,4, the picture for 4
  // would wait until 30 s. Equal times keep the order they were given in.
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
      // Only the first '@' is dropped, so "@a.json" reads a.json; a launch text that itself begins
      // with '@' has to come from a file.
      options.config = value.starts_with('@')
                           ? ReadTextFile("config", std::string(value.substr(1)), MaxLaunchBytes)
                           : std::string(value);
    } else if (option == "--at") {
      options.times = ParseTimes(value);
    } else if (option == "--input") {
      options.inputPath = value;
    } else if (option == "--size") {
      ParsePictureSize(value, options);
    } else {
      // Of the names listed for ReadOptions below, only --out is left here. A new option needs its
      // own branch above, or its value would become the output path.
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
  // A dot counts only after the last slash: "shots.v2/run" has no extension and gives
  // "shots.v2/run-4.png" for time 4, while "a/run.png" gives "a/run-4.png".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? out.substr(0, dot) : out;
  const std::string extension = hasExtension ? out.substr(dot) : ".png";
  return stem + "-" + time.text + extension;
}

// Every message of the game on `out`, one a line, as `qor run` prints them.
const char* PrintMessage(void* out, const char* json, size_t length) {
  // The pointer is the &out that RunShot puts in qor_host. The text is written by its length, so
  // it need not end in a null character.
  auto& stream = *static_cast<std::ostream*>(out);
  stream.write(json, static_cast<std::streamsize>(length));
  stream << '\n';
  return nullptr;
}

// The game, stopped when the command ends.
struct Game {
  qor_game* game = nullptr;
  ~Game() { qor_stop(game); }
};

}  // namespace

int RunShot(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    const ShotOptions options = ParseOptions(args);
    std::optional<std::string> script;
    // Read before the game exists, so an unreadable file is refused without starting anything; the
    // game judges the script's content later.
    if (options.inputPath) script = ReadTextFile("input", *options.inputPath, MaxInputScriptBytes);
    // Before the run is played, not after: a long run must not end unwritten.
    for (const ShotTime& time : options.times)
      CheckPngWritable(PicturePath(options, time));

    std::string whyNot;
    const auto picture = GlPicture::Create(options.width, options.height, whyNot);
    if (!picture) {
      err << "qor shot: no OpenGL ES 3 context: " << whyNot << '\n';
      return ExitUnavailable;
    }

    // The game, as any host of the library starts it.
    const qor_launch launch{options.config ? options.config->data() : nullptr,
                            options.config ? options.config->size() : 0, nullptr};
    const qor_host host{&PrintMessage, nullptr, &out};
    // Declared after the picture, the host and the launch, so it is destroyed before them on every
    // way out, and qor_stop runs while they still exist.
    Game game;
    // A null launch stands for no --config at all, which stays distinct from a --config with empty
    // text.
    if (qor_start(options.config ? &launch : nullptr, &host, &game.game) != QOR_OK) {
      err << "qor shot: the game could not start\n";
      return ExitUnavailable;
    }
    if (script) {
      char why[256];
      if (qor_input_script(game.game, script->data(), script->size(), why, sizeof why) !=
          QOR_OK) {
        throw InputError(ExitData, std::string("input: ") + why);
      }
    }
    if (options.autopilot) qor_autopilot(game.game, 1);
    qor_surface(game.game, options.width, options.height);

    const auto dt = static_cast<float>(1.0 / FramesPerSecond);
    size_t next = 0;
    // A picture shows the first frame whose clock has reached its time; the
    // first frame is the start-up, so a picture at 0 shows it.
    while (next < options.times.size()) {
      qor_frame(game.game, dt);
      qor_state state{};
      qor_get_state(game.game, &state);
      // The 1e-9 lets a clock that rounding left a hair short count as arrived; otherwise the
      // picture would come a frame late. The loop serves every time due on this frame: 4 and 4.0
      // draw it twice, into FILE-4.png and FILE-4.0.png.
      while (next < options.times.size() && state.seconds + 1e-9 >= options.times[next].seconds) {
        const ShotTime& time = options.times[next++];
        if (qor_render(game.game, picture->Framebuffer()) != QOR_OK) {
          err << "qor shot: the renderer cannot draw in this context\n";
          return ExitUnavailable;
        }
        qor_render_stats stats{};
        qor_get_render_stats(game.game, &stats);
        const std::string path = PicturePath(options, time);
        // ReadRgba follows qor_render because it fetches what was just drawn. The write can still
        // throw here despite the earlier check, on a full disk for instance; pictures already
        // written then stay.
        WritePng(path, options.width, options.height, picture->ReadRgba());
        err << "qor shot: " << path << " at " << time.text << " s: " << stats.draw_calls
            << " draw calls, " << stats.triangles << " triangles, extract " << stats.extract_ms
            << " ms, submit " << stats.submit_ms << " ms (render " << stats.render_width << 'x'
            << stats.render_height << ", " << stats.samples << "x MSAA, "
            << picture->RendererName() << ")\n";
      }
    }
    out.flush();
    char summary[512];
    if (qor_autopilot_summary(game.game, summary, sizeof summary) > 0) err << summary << '\n';
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  }
}

}  // namespace qor::app
