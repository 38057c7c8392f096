#include "embed/embedded_game.h"

#include <utility>

#include "engine/input/input_state.h"

namespace qor::embed {
namespace {

engine::LogSink HostLog(const qor_host& host) {
  if (host.on_log == nullptr) return {};  // the default sink: stderr
  return [log = host.on_log, user = host.user](engine::LogLevel level, std::string_view line) {
    const qor_log_level hostLevel = level == engine::LogLevel::Error     ? QOR_LOG_ERROR
                                    : level == engine::LogLevel::Warning ? QOR_LOG_WARNING
                                                                         : QOR_LOG_INFO;
    const std::string text(line);  // with its NUL, for hosts that read C strings
    log(user, hostLevel, text.c_str(), text.size());
  };
}

// The process's input starts afresh for every game; the scene maps its
// pointer positions onto the game's screen.
bool ResetInput() {
  engine::GlobalInput() = engine::InputState();
  return true;
}

}  // namespace

EmbeddedGame::EmbeddedGame(const qor_launch* launch, const qor_host& host)
    : bridge_(launch, host),
      installedBridge_(bridge_),
      installedLog_(HostLog(host)),
      inputReset_(ResetInput()),
      scene_(ScreenWidth, ScreenHeight) {}

void EmbeddedGame::Frame(float seconds) {
  engine::InputState& input = engine::GlobalInput();
  input.BeginFrame();
  if (autopilot_ && !pilot_) pilot_.emplace(seconds);
  if (autopilot_) pilot_->Step(scene_.World());
  scene_.Scene().RunFrame(seconds);
  if (autopilot_) pilot_->Observe(scene_.World());
}

void EmbeddedGame::Command(std::string name, std::string text) {
  scene_.Scene().HostCommands().QueueCommand(scene_.WorldName(), std::move(name), std::move(text));
}

void EmbeddedGame::ApplicationPause(bool paused) {
  scene_.Scene().HostCommands().PostApplicationPause(paused);
}

void EmbeddedGame::SetAutopilot(bool on) {
  autopilot_ = on;
}

}  // namespace qor::embed
