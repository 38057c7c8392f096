#pragma once
// One game run by an embedding host: the default scene with the runner
// world, the host's bridge and log installed in the current game
// (engine/core/game_context.h, which the caller keeps current for every call
// but ReadAudio) for the game's lifetime, and
// the frame driver a host calls once per frame, with what the host hands it
// between frames (the surface, pointer and key events, an input script) and
// what it takes from it (the picture into the host's GL context, the mixed
// sound). The C interface (qor.h) wraps it; everything here runs on the
// game's main thread, but for ReadAudio.

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/run_scene.h"
#include "autopilot/contained_autopilot.h"
#include "embed/callback_bridge.h"
#include "engine/core/log.h"
#include "engine/input/input_script_player.h"
#include "player/audio_feed.h"
#include "player/audio_mixer.h"
#include "qor.h"
#include "render/gl/renderer.h"
#include "render/overlay.h"

namespace qor::embed {

class EmbeddedGame {
 public:
  // The screen the game lays its touch thresholds out on until the host
  // says otherwise, pixels.
  static constexpr int ScreenWidth = 1080;
  static constexpr int ScreenHeight = 2400;
  static constexpr int MaxSurfaceSide = 16384;
  // The autopilot's frame, and how many it may take in one of the host's
  // frames before the game slows down instead (a machine too slow to keep
  // up); at least one, so that every frame moves the game on.
  static constexpr float AutopilotStep = 1.0f / 60;
  static constexpr int MaxAutopilotSteps = 4;

  EmbeddedGame(const qor_launch* launch, const qor_host& host);
  ~EmbeddedGame();

  // One frame of `seconds` (non-negative, finite): with the autopilot, the
  // steps of its frame length that the time holds.
  void Frame(float seconds);
  // Queued for the start of the next frame.
  void Command(std::string name, std::string text);
  void ApplicationPause(bool paused);
  void SetAutopilot(bool on);
  std::string AutopilotSummary() const;

  void Surface(int width, int height);
  // Queued for the start of the next frame; positions y down.
  void Pointer(qor_pointer_phase phase, int id, float x, float y);
  void Key(qor_key_code key);
  // Throws engine::InputScriptError for a bad line.
  void InputScript(std::string_view text);

  // Draws the last frame into the current context; `overlay` may be null.
  // Throws std::runtime_error when the context cannot draw.
  void Render(unsigned framebuffer, const qor_overlay* overlay);
  void GraphicsLost();
  qor_render_stats RenderStats() const { return stats_; }

  // False when a format was set before and this one differs.
  bool AudioFormat(int sampleRate, int channels);
  // Any thread; never blocks or allocates. The frames written: all, or 0
  // before a format.
  size_t ReadAudio(float* samples, size_t frames);

  qor_state State() const;

 private:
  struct HostEvent {
    enum class Kind { Down, Move, Up, Cancel, Key } kind = Kind::Down;
    glm::vec2 position{0.0f};  // surface pixels, y up
    engine::Key key = engine::Key::LeftArrow;
  };
  // What the audio thread reads: made once by AudioFormat, published with
  // a release so that the reader sees it whole.
  struct Sound {
    explicit Sound(int rate, int channelCount) : mixer(rate), channels(channelCount) {}
    player::AudioMixer mixer;
    int channels;
    std::array<float, 512> stereo{};  // one piece of a read for other channel counts
  };

  // The input script's events due by the end of a frame of `seconds`, or a
  // fresh frame of input without one.
  void StartFrame(float seconds);
  void ApplyHostEvents();
  void UpdateSound();

  // Declared in the order they must exist: the bridge and the log before the
  // scene, which may use both while it is built and destroyed.
  CallbackBridge bridge_;
  host::ScopedBridge installedBridge_;
  engine::ScopedLogSink installedLog_;
  app::RunScene scene_;
  bool autopilot_ = false;
  std::optional<ContainedAutopilot> pilot_;  // made at the first frame it plays
  float autopilotLag_ = 0;  // host seconds the autopilot's steps are behind
  std::optional<engine::InputScriptPlayer> script_;

  std::vector<HostEvent> events_;
  std::optional<int> primary_;  // the host's id of the pointer the game follows
  uint64_t frames_ = 0;

  // The picture: the renderer lives with the context it was made in.
  std::unique_ptr<render::gl::Renderer> renderer_;
  render::Overlay overlay_;
  render::OverlayAtlas atlas_;
  bool atlasCopied_ = false;
  qor_render_stats stats_{};

  // The sound. The feed holds the PCM the mixer reads, so both live until
  // the game goes (the host stops pulling before that).
  std::unique_ptr<Sound> sound_;
  std::unique_ptr<player::AudioFeed> feed_;
  std::atomic<Sound*> published_{nullptr};
  std::atomic<bool> silent_{true};
  std::atomic_flag reading_ = ATOMIC_FLAG_INIT;
  bool warnedUnheard_ = false;  // the scene's sources outnumbered the mixer's slots, said once
};

}  // namespace qor::embed
