#include "player/desktop_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "player/audio_device.h"
#include "player/command_reader.h"
#include "player/event_mapping.h"
#include "player/game_window.h"
#include "player/hud_font.h"
#include "player/hud_layout.h"
#include "player/hud_state.h"
#include "qor.h"

namespace qor::player {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float FirstFrameSeconds = 1.0f / 60;

std::unique_ptr<GameWindow> OpenWindow(const PlayOptions& options) {
  std::optional<SDL_Point> size;
  if (options.window) size = SDL_Point{options.window->first, options.window->second};
  try {
    return std::make_unique<GameWindow>(size);
  } catch (const std::runtime_error& error) {
    throw PlayerUnavailable(error.what());
  }
}

// The game, stopped when the player goes.
struct Game {
  qor_game* game = nullptr;
  ~Game() { qor_stop(game); }
};

// The window's pointer and keys, handed to the game.
class GameHands : public Hands {
 public:
  explicit GameHands(qor_game* game) : game_(game) {}
  void Pointer(qor_pointer_phase phase, int id, float x, float y) override {
    qor_pointer(game_, phase, id, x, y);
  }
  void Key(qor_key_code key) override { qor_key(game_, key, 1); }

 private:
  qor_game* game_;
};

}  // namespace

struct DesktopPlayer::Parts {
  Parts(PlayOptions playOptions, std::ostream& output, std::ostream& errors)
      : options(std::move(playOptions)), out(output), err(errors), commands(options.commandFd) {}

  double Now() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

  // Every message goes to stdout at once, a line each, and to the HUD.
  static const char* OnEvent(void* user, const char* json, size_t length) {
    auto& parts = *static_cast<Parts*>(user);
    parts.out.write(json, static_cast<std::streamsize>(length));
    parts.out << '\n';
    parts.out.flush();
    parts.hud.Receive(std::string_view(json, length), parts.Now());
    parts.hudChanged = true;
    return nullptr;
  }

  void Command(const char* name, std::string_view text) {
    qor_command(game.game, name, text.data(), text.size());
  }
  void TakeWindowEvents(const WindowGeometry& geometry);
  void TakeTypedCommands();
  bool PictureChanges(const qor_state& state, double now) const;
  void Draw(const WindowGeometry& geometry, const qor_state& state);

  PlayOptions options;
  std::ostream& out;
  std::ostream& err;
  Clock::time_point started = Clock::now();
  HudState hud;
  bool hudChanged = true;  // a message came since the last picture
  Game game;
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<HudFont> font;  // none: the HUD is not drawn
  HudOverlay overlay;
  std::vector<qor_overlay_quad> quads;
  // Closed first: closing waits for the callback that reads the game.
  std::unique_ptr<AudioDevice> audio;
  EventMapping events;
  CommandReader commands;
  bool applicationPaused = false;
  bool closing = false;
  bool exposed = true;  // the window's picture was spoiled or resized
  long pictures = 0;
};

DesktopPlayer::DesktopPlayer(PlayOptions options, std::ostream& out, std::ostream& err)
    : parts_(std::make_unique<Parts>(std::move(options), out, err)) {
  Parts& parts = *parts_;
  const std::optional<std::string>& config = parts.options.config;
  const qor_launch launch{config ? config->data() : nullptr, config ? config->size() : 0, nullptr};
  const qor_host host{&Parts::OnEvent, nullptr, &parts};
  if (qor_start(config ? &launch : nullptr, &host, &parts.game.game) != QOR_OK) {
    throw PlayerUnavailable("the game could not start");
  }
  if (parts.options.script) {
    char why[256];
    const std::string& script = *parts.options.script;
    if (qor_input_script(parts.game.game, script.data(), script.size(), why, sizeof why) !=
        QOR_OK) {
      throw BadInputScript(why);
    }
  }
  if (parts.options.autopilot) qor_autopilot(parts.game.game, 1);

  parts.window = OpenWindow(parts.options);
  const WindowGeometry geometry = parts.window->Geometry();
  qor_surface(parts.game.game, geometry.surfaceWidth, geometry.surfaceHeight);

  const std::string fontFile = FindHudFontFile();
  if (fontFile.empty()) {
    parts.err << "play: no font found (install fonts-dejavu-core); the HUD is not drawn\n";
  } else {
    try {
      parts.font = std::make_unique<HudFont>(fontFile);
    } catch (const std::runtime_error& error) {
      parts.err << "play: " << error.what() << "; the HUD is not drawn\n";
    }
  }

  if (parts.options.mute) return;  // no sound at all: no device either
  try {
    parts.audio = std::make_unique<AudioDevice>();
  } catch (const std::runtime_error& error) {
    parts.err << "play: " << error.what() << "; playing without sound\n";
    return;
  }
  qor_audio_format(parts.game.game, parts.audio->Rate(), 2);
  parts.audio->Start(
      [](void* game, float* samples, size_t frames) {
        return qor_audio_read(static_cast<qor_game*>(game), samples, frames);
      },
      parts.game.game);
}

DesktopPlayer::~DesktopPlayer() = default;

// The window's events: input for the game, or the host's own buttons.
void DesktopPlayer::Parts::TakeWindowEvents(const WindowGeometry& geometry) {
  GameHands hands(game.game);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      exposed = true;
    }
    switch (events.Apply(event, geometry, hands)) {
      case PlayerAction::Jump:
        Command("Jump", "");
        break;
      case PlayerAction::TogglePause: {
        qor_state state{};
        qor_get_state(game.game, &state);
        Command("Pause", state.paused != 0 ? "0" : "1");
        break;
      }
      case PlayerAction::ApplicationPause:
        if (!applicationPaused) qor_application_pause(game.game, 1);
        applicationPaused = true;
        break;
      case PlayerAction::ApplicationResume:
        if (applicationPaused) qor_application_pause(game.game, 0);
        applicationPaused = false;
        break;
      case PlayerAction::Close:
        closing = true;
        break;
      case PlayerAction::None:
        break;
    }
  }
}

// The host's commands typed on stdin; bad lines are named on stderr.
void DesktopPlayer::Parts::TakeTypedCommands() {
  std::vector<std::string> problems;
  for (const CommandLine& command : commands.Poll(problems))
    Command(command.name.c_str(), command.argument);
  for (const std::string& problem : problems)
    err << problem << '\n';
}

// A paused or finished game shows the same picture frame after frame: it is
// drawn again only when something on it moves or the window needs it.
bool DesktopPlayer::Parts::PictureChanges(const qor_state& state, double now) const {
  if (state.paused == 0 && state.ended == 0) return true;
  return exposed || hudChanged || (font && HudAnimates(hud, now));
}

// The game's picture, with the HUD over it, into the window.
void DesktopPlayer::Parts::Draw(const WindowGeometry& geometry, const qor_state& state) {
  const double now = Now();
  hud.Expire(now);
  const qor_overlay* drawn = nullptr;
  qor_overlay layer{};
  if (font) {
    const HudContext context{geometry.surfaceWidth, geometry.surfaceHeight, now,
                             state.paused != 0, options.mute || state.muted != 0};
    LayOutHud(hud, *font, context, overlay);
    quads.resize(overlay.quads.size());
    std::transform(overlay.quads.begin(), overlay.quads.end(), quads.begin(),
                   [](const HudQuad& q) {
                     return qor_overlay_quad{q.x0,      q.y0,      q.x1,      q.y1,
                                             q.u0,      q.v0,      q.u1,      q.v1,
                                             q.color.r, q.color.g, q.color.b, q.color.a};
                   });
    const HudAtlas& atlas = font->Atlas();
    layer = {atlas.coverage.data(), atlas.width, atlas.height, atlas.version, quads.data(),
             quads.size()};
    drawn = &layer;
  }
  if (qor_render_overlay(game.game, 0, drawn) != QOR_OK) {
    throw PlayerUnavailable("the game cannot draw in the window's OpenGL ES context");
  }
  window->Present();
  ++pictures;
  hudChanged = false;
  exposed = false;
}

void DesktopPlayer::Run() {
  Parts& parts = *parts_;
  qor_game* game = parts.game.game;
  WindowGeometry surface = parts.window->Geometry();
  Clock::time_point last = Clock::now();
  bool first = true;
  for (;;) {
    // --seconds counts the real clock.
    if (parts.options.seconds && parts.Now() + 1e-9 >= *parts.options.seconds) break;
    // The game's frame time is the real time since the last frame began.
    const Clock::time_point begun = Clock::now();
    const float elapsed =
        first ? FirstFrameSeconds : std::chrono::duration<float>(begun - last).count();
    last = begun;
    first = false;

    // 1. The player's hands and what the host says on stdin.
    const WindowGeometry geometry = parts.window->Geometry();
    parts.TakeWindowEvents(geometry);
    parts.TakeTypedCommands();

    // 2. A resized window is a new surface for the game.
    if (geometry.surfaceWidth != surface.surfaceWidth ||
        geometry.surfaceHeight != surface.surfaceHeight) {
      qor_surface(game, geometry.surfaceWidth, geometry.surfaceHeight);
      surface = geometry;
      parts.exposed = true;
    }

    // 3. Closing: the application's pause, then Leave, and one last frame
    // to deliver them, so that the final messages go out.
    if (parts.closing) {
      if (!parts.applicationPaused) qor_application_pause(game, 1);
      parts.Command("Leave", "");
      qor_frame(game, elapsed);
      break;
    }

    // 4. The game's frame (the autopilot's steps within it are the game's).
    qor_frame(game, elapsed);
    qor_state state{};
    qor_get_state(game, &state);
    parts.window->KeepScreenOn(state.keep_screen_on != 0);

    // 5. The picture, when it changes.
    if (parts.PictureChanges(state, parts.Now())) parts.Draw(geometry, state);

    // 6. Without vertical sync (or on a faster screen), or with nothing
    // drawn, hold the game's frame rate.
    const int rate = state.frame_rate > 0 ? state.frame_rate : 60;
    std::this_thread::sleep_until(begun + std::chrono::duration<double>(1.0 / rate));
  }
  parts.out.flush();
  char summary[512];
  if (qor_autopilot_summary(game, summary, sizeof summary) > 0) parts.err << summary << '\n';
  const double seconds = parts.Now();
  parts.err << "play: " << parts.pictures << " pictures in " << seconds << " s\n";
}

}  // namespace qor::player
