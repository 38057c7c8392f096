// The C interface over EmbeddedGame: argument and thread checks, status codes,
// and no exception ever crossing into the host.

#include "qor.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "embed/embedded_game.h"

struct qor_game {
  std::unique_ptr<qor::embed::EmbeddedGame> game;
  std::thread::id thread;  // the game's main thread: the one that started it
  bool inFrame = false;    // a callback of this game's frame is running
};

namespace {

// The game and engine keep process-wide state (the host bridge, the input,
// the log sink), so one game runs at a time.
std::atomic<bool> gameRunning{false};

qor_status Checked(qor_game* game) {
  if (game == nullptr) return QOR_INVALID_ARGUMENT;
  if (std::this_thread::get_id() != game->thread) return QOR_WRONG_THREAD;
  return QOR_OK;
}

// Runs `call` with every exception turned into QOR_FAILED.
template <class Call>
qor_status Contained(Call&& call) {
  try {
    call();
    return QOR_OK;
  } catch (...) {
    return QOR_FAILED;
  }
}

}  // namespace

extern "C" {

qor_status qor_start(const qor_launch* launch, const qor_host* host, qor_game** game) {
  if (game == nullptr) return QOR_INVALID_ARGUMENT;
  *game = nullptr;
  if (host == nullptr || host->on_event == nullptr) return QOR_INVALID_ARGUMENT;
  if (launch != nullptr && launch->text == nullptr && launch->length != 0) {
    return QOR_INVALID_ARGUMENT;
  }
  if (gameRunning.exchange(true)) return QOR_BUSY;
  const qor_status status = Contained([&] {
    auto made = std::make_unique<qor_game>();
    made->thread = std::this_thread::get_id();
    made->game = std::make_unique<qor::embed::EmbeddedGame>(launch, *host);
    *game = made.release();
  });
  if (status != QOR_OK) gameRunning = false;
  return status;
}

qor_status qor_frame(qor_game* game, float seconds) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (!std::isfinite(seconds) || seconds < 0) return QOR_INVALID_ARGUMENT;
  if (game->inFrame) return QOR_BUSY;
  game->inFrame = true;
  const qor_status status = Contained([&] { game->game->Frame(seconds); });
  game->inFrame = false;
  return status;
}

qor_status qor_command(qor_game* game, const char* name, const char* text, size_t length) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (name == nullptr || (text == nullptr && length != 0)) return QOR_INVALID_ARGUMENT;
  return Contained([&] {
    game->game->Command(name, text != nullptr ? std::string(text, length) : std::string());
  });
}

qor_status qor_application_pause(qor_game* game, int paused) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  return Contained([&] { game->game->ApplicationPause(paused != 0); });
}

qor_status qor_autopilot(qor_game* game, int on) {
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  return Contained([&] { game->game->SetAutopilot(on != 0); });
}

qor_status qor_stop(qor_game* game) {
  if (game == nullptr) return QOR_OK;
  if (const qor_status status = Checked(game); status != QOR_OK) return status;
  if (game->inFrame) return QOR_BUSY;  // a callback may not pull its scene away
  game->inFrame = true;                // the scene's teardown may still call back
  const qor_status status = Contained([&] { game->game.reset(); });
  delete game;
  gameRunning = false;
  return status;
}

const char* qor_status_name(qor_status status) {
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
