/*
 * Runs one game for a host that feeds it input between frames and takes its picture and sound.
 * Pointer and Key only add to events_; Frame opens a new input frame, applies that queue, runs the
 * scene and then updates the sound, in that order. With the autopilot, one host frame becomes one
 * to four scene steps of fixed length. ReadAudio may run on another thread and reaches the game
 * only through published_, reading_ and the Sound behind them.
 */
#include "embed/embedded_game.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "render/gl/gl_abandon.h"
#include "telemetry/frame_telemetry.h"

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

}  // namespace

EmbeddedGame::EmbeddedGame(const qor_launch* launch, const qor_host& host)
    : bridge_(launch, host),
      installedBridge_(bridge_),
      installedLog_(HostLog(host)),
      scene_(ScreenWidth, ScreenHeight) {}

EmbeddedGame::~EmbeddedGame() {
  // A renderer still here belongs to a context the host may have destroyed
  // already: its objects went, or go, with that context.
  render::gl::Abandoning abandoning;
  // Reset here and not left to the member's own destruction, which runs after this body, when
  // `abandoning` has already ended.
  renderer_.reset();
}

void EmbeddedGame::StartFrame(float seconds) {
  if (script_) {
    // The script takes a time on the scene's clock, not a length: 2.00 s and a frame of 0.02 s
    // give 2.02 s.
    script_->StartFrame(scene_.Scene().Clock().UnscaledTime() + seconds);
  } else {
    engine::GlobalInput().BeginFrame();
  }
}

void EmbeddedGame::Frame(float seconds) {
  // Input is opened before the host's events are applied, so that they count for this frame. With
  // the autopilot this opens the first step, hence the step's length.
  StartFrame(autopilot_ ? AutopilotStep : seconds);
  ApplyHostEvents();
  if (!autopilot_) {
    scene_.Scene().RunFrame(seconds);
  } else {
    // The autopilot plans for frames of one length, so it plays in steps of
    // that length, as many as the host's frame holds; the frame telemetry
    // measures the host's frames, the pictures it shows.
    if (!pilot_) pilot_.emplace(AutopilotStep);
    autopilotLag_ += seconds;
    // A step is about 0.0167 s. A lag of 0.04 s holds 2.4 steps, so 2 are played; 0.005 s holds
    // none and still plays 1; 0.2 s holds 12 and plays 4.
    const int steps =
        std::clamp(static_cast<int>(autopilotLag_ / AutopilotStep), 1, MaxAutopilotSteps);
    // Those three cases leave about 0.0067 s, 0 (the difference is negative) and one step (0.133 s
    // cut down). Time beyond one step is dropped, so a slow machine gathers no backlog.
    autopilotLag_ = std::clamp(autopilotLag_ - static_cast<float>(steps) * AutopilotStep, 0.0f,
                               AutopilotStep);
    for (int step = 0; step < steps; ++step) {
      // The call at the top opened the first step's input; each later step needs its own.
      if (step > 0) StartFrame(AutopilotStep);
      pilot_->Step(scene_.World());
      scene_.Scene().RunFrame(AutopilotStep);
      pilot_->Observe(scene_.World());
    }
    if (auto* telemetry = scene_.World().GetNode().GetComponent<FrameTelemetry>()) {
      telemetry->SamplePicture(seconds);
    }
  }
  ++frames_;
  UpdateSound();
}

void EmbeddedGame::ApplyHostEvents() {
  engine::InputState& input = engine::GlobalInput();
  for (const HostEvent& event : events_) {
    switch (event.kind) {
      case HostEvent::Kind::Down:
        input.PointerDown(event.position);
        break;
      case HostEvent::Kind::Move:
        input.PointerMove(event.position);
        break;
      case HostEvent::Kind::Up:
        input.PointerUp(event.position);
        break;
      case HostEvent::Kind::Cancel:
        input.PointerCancel();
        break;
      case HostEvent::Kind::Key:
        input.PressKey(event.key);
        break;
    }
  }
  // Cleared before the scene runs: an event the host delivers from a callback during RunFrame is
  // queued afresh and waits for the next Frame.
  events_.clear();
}

void EmbeddedGame::Command(std::string name, std::string text) {
  scene_.Scene().HostCommands().QueueCommand(scene_.WorldName(), std::move(name), std::move(text));
}

void EmbeddedGame::ApplicationPause(bool paused) {
  scene_.Scene().HostCommands().PostApplicationPause(paused);
}

void EmbeddedGame::SetAutopilot(bool on) {
  // pilot_ and its lag stay when this goes off, so AutopilotSummary can still report the run, and
  // switching on again continues with the same pilot.
  autopilot_ = on;
}

std::string EmbeddedGame::AutopilotSummary() const {
  return pilot_ ? pilot_->Summary(std::as_const(scene_).World()) : std::string();
}

void EmbeddedGame::Surface(int width, int height) {
  scene_.Scene().GetDisplay().SetNativeSize(width, height);
}

void EmbeddedGame::Pointer(qor_pointer_phase phase, int id, float x, float y) {
  if (phase == QOR_POINTER_DOWN && !primary_) primary_ = id;
  // An empty primary_ differs from every id, so a move or lift without its down is dropped too.
  // Once the primary goes, a finger already down stays ignored until it sends a new down.
  if (primary_ != id) return;  // another finger: the game follows one
  HostEvent event;
  const auto height = static_cast<float>(scene_.Scene().GetDisplay().NativeHeight());
  // The host counts y downward, the game upward: on a surface 2400 high, y 100 becomes 2300. The
  // height is the one in force when the event is queued, not when it is applied.
  event.position = {x, height - y};
  switch (phase) {
    case QOR_POINTER_DOWN:
      event.kind = HostEvent::Kind::Down;
      break;
    case QOR_POINTER_MOVE:
      event.kind = HostEvent::Kind::Move;
      break;
    case QOR_POINTER_UP:
      event.kind = HostEvent::Kind::Up;
      primary_.reset();
      break;
    case QOR_POINTER_CANCEL:
      event.kind = HostEvent::Kind::Cancel;
      primary_.reset();
      break;
    case QOR_POINTER_PHASE_MAX_ENUM:
      return;  // no phase; refused before it comes here
  }
  events_.push_back(event);
}

void EmbeddedGame::Key(qor_key_code key) {
  HostEvent event;
  event.kind = HostEvent::Kind::Key;
  event.key = key == QOR_KEY_LEFT    ? engine::Key::LeftArrow
              : key == QOR_KEY_RIGHT ? engine::Key::RightArrow
                                     : engine::Key::Escape;
  events_.push_back(event);
}

void EmbeddedGame::InputScript(std::string_view text) {
  // Parsed first, because a bad line throws here and the script already playing is then left as it
  // was.
  std::vector<engine::InputEvent> events = engine::ParseInputScript(text);
  script_.reset();
  script_.emplace(std::move(events), engine::GlobalInput());
  script_->SetCommandSink([this](const std::string& name, const std::string& argument) {
    Command(name, argument);
  });
  script_->SetPauseSink([this](bool paused) { ApplicationPause(paused); });
}

void EmbeddedGame::Render(unsigned framebuffer, const qor_overlay* overlay) {
  if (!renderer_) {
    try {
      // If this throws, renderer_ stays empty, so the next Render tries again.
      renderer_ = std::make_unique<render::gl::Renderer>();
    } catch (const std::exception& error) {
      engine::LogError(std::string("The game cannot draw in this context: ") + error.what());
      throw;
    }
  }
  const render::Overlay* drawn = nullptr;
  if (overlay != nullptr && overlay->count > 0) {
    if (!atlasCopied_ || atlas_.version != overlay->atlas_version ||
        atlas_.width != overlay->atlas_width || atlas_.height != overlay->atlas_height) {
      atlas_.width = overlay->atlas_width;
      atlas_.height = overlay->atlas_height;
      atlas_.coverage.assign(
          overlay->coverage,
          overlay->coverage + static_cast<size_t>(atlas_.width) * static_cast<size_t>(atlas_.height));
      // The renderer re-uploads on a change of its version number.
      ++atlas_.version;
      atlasCopied_ = true;
    }
    overlay_.atlas = &atlas_;
    overlay_.quads.resize(overlay->count);
    for (size_t i = 0; i < overlay->count; ++i) {
      const qor_overlay_quad& from = overlay->quads[i];
      overlay_.quads[i] = {from.x0, from.y0, from.x1, from.y1, from.u0, from.v0, from.u1, from.v1,
                           engine::Color{from.r, from.g, from.b, from.a}};
    }
    drawn = &overlay_;
  }
  const engine::Display& display = scene_.Scene().GetDisplay();
  const render::gl::FrameStats stats = renderer_->Render(
      scene_.Scene(), display.NativeWidth(), display.NativeHeight(), drawn, framebuffer);
  stats_ = {stats.drawCalls, stats.triangles, stats.extractMs, stats.submitMs,
            display.ScreenWidth(), display.ScreenHeight(), renderer_->Samples()};
}

void EmbeddedGame::GraphicsLost() {
  render::gl::Abandoning abandoning;
  renderer_.reset();
}

bool EmbeddedGame::AudioFormat(int sampleRate, int channels) {
  // The mixer is built once: a repeat of the same format succeeds and changes nothing, another is
  // refused.
  if (sound_) return sound_->mixer.OutputRate() == sampleRate && sound_->channels == channels;
  sound_ = std::make_unique<Sound>(sampleRate, channels);
  feed_ = std::make_unique<player::AudioFeed>(sound_->mixer);
  sound_->mixer.SetMasterMute(silent_.load(std::memory_order_relaxed));
  // Stored last: once the audio thread loads this pointer it may render at once, so the mixer must
  // be complete and its mute set.
  published_.store(sound_.get(), std::memory_order_release);
  return true;
}

void EmbeddedGame::UpdateSound() {
  const RunnerWorld& world = std::as_const(scene_).World();
  const bool silent = frames_ == 0 || world.flow.paused || world.flow.muted;
  // Kept even while there is no mixer, so that a later AudioFormat starts with the right mute.
  silent_.store(silent, std::memory_order_relaxed);
  if (!feed_) return;
  feed_->Update(scene_.Scene());
  sound_->mixer.SetMasterMute(silent);
  if (feed_->UnheardSources() > 0 && !warnedUnheard_) {
    engine::LogWarning("The scene has more audio sources than the mixer's " +
                       std::to_string(player::AudioMixer::SourceSlots) +
                       " slots; the later ones are not heard");
    warnedUnheard_ = true;
  }
}

size_t EmbeddedGame::ReadAudio(float* samples, size_t frames) {
  Sound* sound = published_.load(std::memory_order_acquire);
  if (sound == nullptr) return 0;
  const auto channels = static_cast<size_t>(sound->channels);
  // One reader at a time: the mixer's queue has one consumer.
  if (reading_.test_and_set(std::memory_order_acquire)) {
    // A second reader gets silence instead of waiting, and the full count, so its caller sees a
    // normal read.
    std::fill(samples, samples + frames * channels, 0.0f);
    return frames;
  }
  if (channels == 2) {
    sound->mixer.Render(samples, frames);
  } else {
    // Other channel counts go through the 512-float buffer, 256 stereo frames at a time: a read of
    // 600 takes 256, 256 and 88, so no length needs an allocation.
    constexpr size_t Piece = std::tuple_size_v<decltype(Sound::stereo)> / 2;
    for (size_t done = 0; done < frames;) {
      const size_t count = std::min(Piece, frames - done);
      sound->mixer.Render(sound->stereo.data(), count);
      float* out = samples + done * channels;
      for (size_t i = 0; i < count; ++i) {
        const float left = sound->stereo[2 * i];
        const float right = sound->stereo[2 * i + 1];
        if (channels == 1) {
          out[i] = 0.5f * (left + right);
        } else {
          float* frame = out + i * channels;
          frame[0] = left;
          frame[1] = right;
          std::fill(frame + 2, frame + channels, 0.0f);
        }
      }
      done += count;
    }
  }
  reading_.clear(std::memory_order_release);
  return frames;
}

qor_state EmbeddedGame::State() const {
  const RunnerWorld& world = std::as_const(scene_).World();
  const engine::Scene& scene = std::as_const(scene_).Scene();
  qor_state state{};
  state.paused = world.flow.paused ? 1 : 0;
  state.muted = world.flow.muted ? 1 : 0;
  state.ended = scene_.Ended() ? 1 : 0;
  state.keep_screen_on =
      scene.GetDisplay().GetSleepTimeout() == engine::SleepTimeout::NeverSleep ? 1 : 0;
  // A negative rate is reported as 0, which qor.h defines for hosts as "as fast as shown".
  state.frame_rate = std::max(scene.GetDisplay().TargetFrameRate(), 0);
  state.seconds = scene.Clock().UnscaledTime();
  return state;
}

}  // namespace qor::embed
