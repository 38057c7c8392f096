// The C interface over EmbeddedGame: argument and thread checks, status codes,
// and no exception ever crossing into the host.

#include "qor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <type_traits>

#include "course/stage_table.h"
#include "embed/embedded_game.h"
#include "engine/core/game_context.h"
#include "engine/input/input_script.h"

static_assert(QOR_STAGE_COUNT == qor::StageCount, "the interface tells hosts another stage count");

struct qor_game {
  // Everything the game keeps (its input, bridge, log, caches) is here, so
  // games run side by side; it is current on the game's thread for each
  // call, and outlives the game.
  qor::engine::GameContext state;
  // Declared after state on purpose: members are destroyed in reverse order, so the game goes
  // while its context still exists, even when the whole struct is simply deleted.
  std::unique_ptr<qor::embed::EmbeddedGame> game;
  // The game's main thread: the one that started it, or adopted it since.
  std::atomic<std::thread::id> thread;
  // Set for the whole of qor_frame, qor_render_overlay and qor_stop, whether or not the host is
  // called. It is atomic because qor_adopt reads it from a thread that does not own the game yet.
  std::atomic<bool> inFrame{false};  // a callback of this game's frame is running
};

namespace {

qor_status Checked(qor_game* game) {
  // Null comes first because the owning thread is stored in the object itself.
  if (game == nullptr) return QOR_INVALID_ARGUMENT;
  if (std::this_thread::get_id() != game->thread.load()) return QOR_WRONG_THREAD;
  return QOR_OK;
}

// Checked, and not from inside a callback: for the calls that may not come
// in the middle of a frame.
qor_status Between(qor_game* game) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  // The flag is read, not waited on: the frame that set it is further up this same stack and
  // cannot finish until this call returns.
  return game->inFrame ? QOR_BUSY : QOR_OK;
}

// An enumerator a C host passed, as the integer it is: a C caller may pass
// any int, which C++ may not read as the enumeration itself.
template <class Enum>
int RawValue(const Enum& value) {
  std::underlying_type_t<Enum> raw;
  static_assert(sizeof raw == sizeof value);
  std::memcpy(&raw, &value, sizeof raw);
  // With a 32-bit unsigned underlying type, a host's -1 is read as 4294967295 and becomes -1 again
  // here, so the callers' range checks compare the number the host passed.
  return static_cast<int>(raw);
}

// Copies `text` into `out` (`capacity` bytes), cut to fit, with its NUL.
void CopyOut(const std::string& text, char* out, size_t capacity) {
  // A capacity of 0 has to leave here, or capacity - 1 below would wrap to a huge size.
  if (out == nullptr || capacity == 0) return;
  // One byte is kept for the NUL: "abcdef" with a capacity of 4 gives "abc", and a capacity of 1
  // gives an empty string.
  const size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

// Runs `call` with `game` current and every exception turned into
// QOR_FAILED.
template <class Call>
qor_status Contained(qor_game* game, Call&& call) {
  try {
    // Made inside the try, so a failure to make it is contained too, and its scope has ended
    // before the catch returns.
    const qor::engine::ScopedGame current(game->state);
    call();
    return QOR_OK;
  } catch (...) {
    return QOR_FAILED;
  }
}

}  // namespace

extern "C" {

qor_status qor_start(const qor_launch* launch, const qor_host* host, qor_game** game) {
  // The one refusal that leaves *game unwritten. After it the handle is null until the start has
  // succeeded, and qor_stop accepts a null handle.
  if (game == nullptr) return QOR_INVALID_ARGUMENT;
  *game = nullptr;
  if (host == nullptr || host->on_event == nullptr) return QOR_INVALID_ARGUMENT;
  // No launch at all is allowed, and so is a null text of length 0; only a length without a text
  // is refused.
  if (launch != nullptr && launch->text == nullptr && launch->length != 0) {
    return QOR_INVALID_ARGUMENT;
  }
  std::unique_ptr<qor_game> made;
  try {
    // This has a try of its own because Contained needs an existing state to make current.
    made = std::make_unique<qor_game>();
  } catch (...) {
    return QOR_FAILED;
  }
  made->thread = std::this_thread::get_id();
  const qor_status status = Contained(made.get(), [&] {
    made->game = std::make_unique<qor::embed::EmbeddedGame>(launch, *host);
  });
  // The host owns the game only from here, until qor_stop deletes it. On failure made still holds
  // it and frees it on return.
  if (status == QOR_OK) *game = made.release();
  return status;
}

qor_status qor_frame(qor_game* game, float seconds) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  // Zero seconds is a valid frame; NaN, infinities and negative times never reach the game's
  // clock.
  if (!std::isfinite(seconds) || seconds < 0) return QOR_INVALID_ARGUMENT;
  if (game->inFrame) return QOR_BUSY;
  game->inFrame = true;
  const qor_status status = Contained(game, [&] { game->game->Frame(seconds); });
  // Reached after an exception as well, since Contained turns it into a status; otherwise one
  // failed frame would leave the game answering QOR_BUSY for good.
  game->inFrame = false;
  return status;
}

qor_status qor_command(qor_game* game, const char* name, const char* text, size_t length) {
  // Checked rather than Between, so a callback may send a command in the middle of a frame.
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (name == nullptr || (text == nullptr && length != 0)) return QOR_INVALID_ARGUMENT;
  return Contained(game, [&] {
    // The text is copied by its length, so it needs no NUL and may contain some. A null text
    // becomes an empty string.
    game->game->Command(name, text != nullptr ? std::string(text, length) : std::string());
  });
}

qor_status qor_application_pause(qor_game* game, int paused) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  return Contained(game, [&] { game->game->ApplicationPause(paused != 0); });
}

qor_status qor_autopilot(qor_game* game, int on) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  return Contained(game, [&] { game->game->SetAutopilot(on != 0); });
}

qor_status qor_stop(qor_game* game) {
  if (game == nullptr) return QOR_OK;
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (game->inFrame) return QOR_BUSY;  // a callback may not pull its scene away
  game->inFrame = true;                // the scene's teardown may still call back
  // Only the inner game goes here, while its state is current; the state follows with the delete.
  const qor_status status = Contained(game, [&] { game->game.reset(); });
  // From here the handle is dead whatever status is returned. The refusals above come earlier and
  // leave the game running.
  delete game;
  return status;
}

qor_status qor_surface(qor_game* game, int width, int height) {
  if (const qor_status status = Between(game); status != QOR_OK) return status;
  using qor::embed::EmbeddedGame;
  // Both limits are inclusive: a side of 1 and a side of MaxSurfaceSide are accepted.
  if (width < 1 || height < 1 || width > EmbeddedGame::MaxSurfaceSide ||
      height > EmbeddedGame::MaxSurfaceSide) {
    return QOR_INVALID_ARGUMENT;
  }
  return Contained(game, [&] { game->game->Surface(width, height); });
}

qor_status qor_pointer(qor_game* game, qor_pointer_phase phase, int id, float x, float y) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  // Only finiteness is tested, so negative positions and ones beyond the surface are passed on.
  if (!std::isfinite(x) || !std::isfinite(y)) return QOR_INVALID_ARGUMENT;
  const int phaseValue = RawValue(phase);
  // This relies on the phases being consecutive from DOWN to CANCEL; one added outside that range
  // would be refused until the bounds move.
  if (phaseValue < QOR_POINTER_DOWN || phaseValue > QOR_POINTER_CANCEL) return QOR_INVALID_ARGUMENT;
  return Contained(game, [&] { game->game->Pointer(phase, id, x, y); });
}

qor_status qor_key(qor_game* game, qor_key_code key, int down) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  const int keyValue = RawValue(key);
  if (keyValue < QOR_KEY_LEFT || keyValue > QOR_KEY_BACK) return QOR_INVALID_ARGUMENT;
  // Releases are accepted and dropped, but only after the key check, so a bad key code is reported
  // for them too.
  if (down == 0) return QOR_OK;
  return Contained(game, [&] { game->game->Key(key); });
}

qor_status qor_render(qor_game* game, unsigned framebuffer) {
  return qor_render_overlay(game, framebuffer, nullptr);
}

qor_status qor_render_overlay(qor_game* game, unsigned framebuffer, const qor_overlay* overlay) {
  if (const qor_status status = Between(game); status != QOR_OK) return status;
  // An overlay with a count of 0 skips these checks and is still handed to Render, possibly with
  // null pointers.
  if (overlay != nullptr && overlay->count > 0) {
    if (overlay->quads == nullptr || overlay->coverage == nullptr || overlay->atlas_width < 1 ||
        overlay->atlas_height < 1) {
      return QOR_INVALID_ARGUMENT;
    }
  }
  game->inFrame = true;  // the renderer's log may call the host
  const qor_status status = Contained(game, [&] { game->game->Render(framebuffer, overlay); });
  game->inFrame = false;
  return status;
}

qor_status qor_get_render_stats(qor_game* game, qor_render_stats* stats) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (stats == nullptr) return QOR_INVALID_ARGUMENT;
  *stats = game->game->RenderStats();
  return QOR_OK;
}

qor_status qor_graphics_lost(qor_game* game) {
  if (const qor_status status = Between(game); status != QOR_OK) return status;
  return Contained(game, [&] { game->game->GraphicsLost(); });
}

qor_status qor_audio_format(qor_game* game, int sample_rate, int channels) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (sample_rate < 8000 || sample_rate > 192000 || channels < 1 || channels > 8) {
    return QOR_INVALID_ARGUMENT;
  }
  qor_status status = QOR_OK;
  const qor_status made = Contained(game, [&] {
    // Contained ignores what the call returns, so a false from AudioFormat leaves through the
    // captured status.
    if (!game->game->AudioFormat(sample_rate, channels)) status = QOR_BUSY;
  });
  // An exception takes precedence: QOR_FAILED is returned before any QOR_BUSY noted above.
  return made != QOR_OK ? made : status;
}

size_t qor_audio_read(qor_game* game, float* samples, size_t frames) {
  // There is no thread check, so an audio thread may read while a frame runs elsewhere. The host
  // must therefore end its reads before qor_stop deletes the game. The state is not made current
  // here either.
  if (game == nullptr || samples == nullptr) return 0;
  return game->game->ReadAudio(samples, frames);
}

qor_status qor_get_state(qor_game* game, qor_state* state) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (state == nullptr) return QOR_INVALID_ARGUMENT;
  *state = game->game->State();
  return QOR_OK;
}

qor_status qor_input_script(qor_game* game, const char* text, size_t length, char* error,
                            size_t capacity) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (text == nullptr && length != 0) return QOR_INVALID_ARGUMENT;
  // Cleared before parsing, so a success or a failure without a message does not leave old text in
  // the buffer.
  CopyOut("", error, capacity);
  try {
    const qor::engine::ScopedGame current(game->state);
    game->game->InputScript(std::string_view(text != nullptr ? text : "", length));
    return QOR_OK;
  } catch (const qor::engine::InputScriptError& bad) {
    // A catch clause does not cover its sibling handlers, so building the string from what() needs
    // its own try. If that fails, the status stays the same and the error stays empty.
    try {
      CopyOut(bad.what(), error, capacity);
    } catch (...) {
    }
    return QOR_INVALID_ARGUMENT;
  } catch (...) {
    return QOR_FAILED;
  }
}

size_t qor_autopilot_summary(qor_game* game, char* summary, size_t capacity) {
  if (Checked(game) != QOR_OK) return 0;
  try {
    const qor::engine::ScopedGame current(game->state);
    const std::string text = game->game->AutopilotSummary();
    CopyOut(text, summary, capacity);
    // The full length, not the copied one: a 40-byte summary with a capacity of 16 copies 15 bytes
    // and returns 40. A null buffer can thus be used to ask for the size.
    return text.size();
  } catch (...) {
    return 0;
  }
}

qor_status qor_adopt(qor_game* game) {
  // Checked cannot be used here, since the adopting thread is normally not yet the owner.
  if (game == nullptr) return QOR_INVALID_ARGUMENT;
  if (game->inFrame) return QOR_BUSY;
  // From now on the previous thread gets QOR_WRONG_THREAD from the checked calls.
  game->thread = std::this_thread::get_id();
  return QOR_OK;
}

const char* qor_status_name(qor_status status) {
  // Without a default label compilers can warn about an enumerator left out; an unlisted integer
  // from a host falls through to the last return.
  switch (status) {
    case QOR_OK:
      return "QOR_OK";
    case QOR_INVALID_ARGUMENT:
      return "QOR_INVALID_ARGUMENT";
    case QOR_WRONG_THREAD:
      return "QOR_WRONG_THREAD";
    case QOR_BUSY:
      return "QOR_BUSY";
    case QOR_FAILED:
      return "QOR_FAILED";
  }
  return "QOR_UNKNOWN_STATUS";
}

}  // extern "C"
