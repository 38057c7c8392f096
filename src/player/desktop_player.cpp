#include "player/desktop_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "autopilot/frame_driver.h"
#include "engine/input/input_state.h"
#include "host/host_bridge.h"
#include "player/audio_device.h"
#include "player/audio_feed.h"
#include "player/command_reader.h"
#include "player/event_mapping.h"
#include "player/game_window.h"
#include "player/hud_font.h"
#include "player/hud_layout.h"
#include "player/hud_state.h"
#include "player/player_host.h"
#include "render/gl/renderer.h"
#include "render/overlay.h"

namespace qor::player {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float FirstFrameSeconds = 1.0f / 60;

// The autopilot's frame, and how many it may take per picture before the
// game slows down instead (a machine too slow to keep up).
constexpr float AutopilotStep = 1.0f / 60;
constexpr int MaxAutopilotSteps = 4;

// The autopilot's steps for `elapsed` real seconds, with `lag` carrying
// what is left over; at least one, so that every picture shows a new frame.
int AutopilotSteps(float elapsed, float& lag) {
  lag += elapsed;
  const int steps = std::clamp(static_cast<int>(lag / AutopilotStep), 1, MaxAutopilotSteps);
  lag = std::clamp(lag - static_cast<float>(steps) * AutopilotStep, 0.0f, AutopilotStep);
  return steps;
}

GameWindow OpenWindow(const PlayOptions& options) {
  std::optional<SDL_Point> size;
  if (options.window) size = SDL_Point{options.window->first, options.window->second};
  try {
    return GameWindow(size);
  } catch (const std::runtime_error& error) {
    throw PlayerUnavailable(error.what());
  }
}

// The run being played, and where host commands for it go.
struct Session {
  engine::Scene& scene;
  RunnerWorld& world;
  engine::HostCommandQueue& queue;
  std::string target;  // the world's node, which host commands are addressed to

  void Command(const std::string& name, const std::string& argument) {
    queue.QueueCommand(target, name, argument);
  }
};

}  // namespace

struct DesktopPlayer::Parts {
  Parts(PlayOptions playOptions, std::ostream& output, std::ostream& errors)
      : options(std::move(playOptions)),
        out(output),
        err(errors),
        host(out, options.config, hud, [this] { return Now(); }),
        installed(host),
        window(OpenWindow(options)),
        commands(options.commandFd) {}

  double Now() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

  // The steps of a frame that deal with the window, stdin and the picture.
  void TakeWindowEvents(Session& session, const WindowGeometry& geometry,
                        engine::InputState& input);
  void TakeTypedCommands(Session& session);
  void Draw(Session& session, const WindowGeometry& geometry);

  PlayOptions options;
  std::ostream& out;
  std::ostream& err;
  Clock::time_point started = Clock::now();
  HudState hud;
  PlayerHost host;
  host::ScopedBridge installed;
  GameWindow window;
  // Made and destroyed while the window's context is current.
  std::unique_ptr<render::gl::Renderer> renderer;
  std::unique_ptr<HudFont> font;  // none: the HUD is not drawn
  render::Overlay overlay;
  // The feed keeps the PCM the device's callback reads, so the device (and
  // its callback) goes first.
  std::unique_ptr<AudioMixer> quietMixer;  // when there is no sound device
  std::unique_ptr<AudioFeed> feed;
  std::unique_ptr<AudioDevice> audio;
  EventMapping events;
  CommandReader commands;
  bool applicationPaused = false;
  bool closing = false;
  bool warnedUnheard = false;
};

DesktopPlayer::DesktopPlayer(PlayOptions options, std::ostream& out, std::ostream& err)
    : parts_(std::make_unique<Parts>(std::move(options), out, err)) {
  Parts& parts = *parts_;
  try {
    parts.renderer = std::make_unique<render::gl::Renderer>();
  } catch (const std::runtime_error& error) {
    throw PlayerUnavailable(std::string("no renderer: ") + error.what());
  }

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

  AudioMixer* mixer = nullptr;
  try {
    parts.audio = std::make_unique<AudioDevice>();
    mixer = &parts.audio->Mixer();
  } catch (const std::runtime_error& error) {
    parts.err << "play: " << error.what() << "; playing without sound\n";
    parts.quietMixer = std::make_unique<AudioMixer>(48000);
    mixer = parts.quietMixer.get();
  }
  mixer->SetMasterMute(parts.options.mute);
  parts.feed = std::make_unique<AudioFeed>(*mixer);
  if (parts.audio) parts.audio->Start();
}

DesktopPlayer::~DesktopPlayer() = default;

std::pair<int, int> DesktopPlayer::SurfaceSize() const {
  const WindowGeometry geometry = parts_->window.Geometry();
  return {geometry.surfaceWidth, geometry.surfaceHeight};
}

// The window's events: input for the engine, or the host's own buttons.
void DesktopPlayer::Parts::TakeWindowEvents(Session& session, const WindowGeometry& geometry,
                                            engine::InputState& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (events.Apply(event, geometry, input)) {
      case PlayerAction::Jump:
        session.Command("Jump", "");
        break;
      case PlayerAction::TogglePause:
        session.Command("Pause", session.world.paused ? "0" : "1");
        break;
      case PlayerAction::ApplicationPause:
        if (!applicationPaused) session.queue.PostApplicationPause(true);
        applicationPaused = true;
        break;
      case PlayerAction::ApplicationResume:
        if (applicationPaused) session.queue.PostApplicationPause(false);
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
void DesktopPlayer::Parts::TakeTypedCommands(Session& session) {
  std::vector<std::string> problems;
  for (const CommandLine& command : commands.Poll(problems))
    session.Command(command.name, command.argument);
  for (const std::string& problem : problems)
    err << problem << '\n';
}

// The scene, with the HUD over it, into the window.
void DesktopPlayer::Parts::Draw(Session& session, const WindowGeometry& geometry) {
  const double now = Now();
  hud.Expire(now);
  if (font) {
    const HudContext context{geometry.surfaceWidth, geometry.surfaceHeight, now,
                             session.world.paused, options.mute || session.world.muted};
    LayOutHud(hud, *font, context, overlay);
  }
  renderer->Render(session.scene, geometry.surfaceWidth, geometry.surfaceHeight,
                   font ? &overlay : nullptr);
  window.Present();
}

void DesktopPlayer::Run(engine::Scene& scene, RunnerWorld& world) {
  Parts& parts = *parts_;
  Session session{scene, world, scene.HostCommands(), world.GetNode().Name()};
  FrameDriver driver(scene, world, std::move(parts.options.script));
  if (parts.options.autopilot) driver.StartAutopilot(AutopilotStep);

  WindowGeometry surface = parts.window.Geometry();
  Clock::time_point last = Clock::now();
  bool first = true;
  float autopilotLag = 0;  // real seconds the autopilot's steps are behind
  for (;;) {
    if (parts.options.seconds && scene.Clock().UnscaledTime() + 1e-9 >= *parts.options.seconds) {
      break;
    }
    // The game's frame time is the real time since the last frame began
    // (for the autopilot, the first of its steps).
    const Clock::time_point begun = Clock::now();
    const float elapsed =
        first ? FirstFrameSeconds : std::chrono::duration<float>(begun - last).count();
    const float dt = driver.Piloted() ? AutopilotStep : elapsed;
    last = begun;
    first = false;

    // 1. The player's hands: the script by the game's clock, then the
    // window; then what the host says on stdin.
    driver.StartFrame(dt);
    const WindowGeometry geometry = parts.window.Geometry();
    parts.TakeWindowEvents(session, geometry, driver.Input());
    parts.TakeTypedCommands(session);

    // 2. A resized window is a new surface for the game.
    if (geometry.surfaceWidth != surface.surfaceWidth ||
        geometry.surfaceHeight != surface.surfaceHeight) {
      scene.GetDisplay().SetNativeSize(geometry.surfaceWidth, geometry.surfaceHeight);
      surface = geometry;
    }

    // 3. Closing: the application's pause, then Leave, and one last frame
    // to deliver them, so that the final messages go out.
    if (parts.closing) {
      if (!parts.applicationPaused) session.queue.PostApplicationPause(true);
      session.Command("Leave", "");
      scene.RunFrame(dt);
      break;
    }

    // 4. The game's frame, and what it sounds like. The autopilot plans
    // frame by frame for frames of one length, so it plays in steps of that
    // length, as many as the real time since the last picture holds.
    if (driver.Piloted()) {
      const int steps = AutopilotSteps(elapsed, autopilotLag);
      for (int step = 0; step < steps; ++step) {
        if (step > 0) driver.StartFrame(AutopilotStep);
        driver.RunFrame(AutopilotStep);
      }
    } else {
      driver.RunFrame(dt);
    }
    parts.feed->Update(scene);
    if (parts.feed->UnheardSources() > 0 && !parts.warnedUnheard) {
      parts.err << "play: the scene has more audio sources than the mixer's "
                << AudioMixer::SourceSlots << " slots; the later ones are not heard\n";
      parts.warnedUnheard = true;
    }
    parts.window.KeepScreenOn(scene.GetDisplay().GetSleepTimeout() ==
                              engine::SleepTimeout::NeverSleep);

    // 5. The picture.
    parts.Draw(session, geometry);

    // 6. Without vertical sync (or on a faster screen), hold the game's
    // frame rate.
    const int rate = scene.GetDisplay().TargetFrameRate();
    if (rate > 0) std::this_thread::sleep_until(begun + std::chrono::duration<double>(1.0 / rate));
  }
  driver.Finish(parts.out, parts.err);
}

}  // namespace qor::player
