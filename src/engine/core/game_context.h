#pragma once
// What one running game keeps for itself instead of in the process: its log
// sink, and the state the layers above hang on it (the player's input, the
// host bridge, the shared meshes and materials, the template scene). A game
// is made current on a thread for the calls that run it (ScopedGame); code
// that reaches for "the input" or "the bridge" gets the current game's, so
// two games stepped in turn on one thread, or run on two threads, never
// touch each other's state. Where no game is current the process's default
// game answers: the tool and most tests run one game and never name it.

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace qor::engine {

class GameContext {
 public:
  GameContext() = default;
  // The game's state goes with the game current, so that what it takes down
  // (a scene unbinding the input, say) reaches this game and no other.
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  // The game's own sink; empty writes to stderr.
  LogSink& Sink() { return sink_; }

  // The game's one `T`, made by its default constructor on first use; it
  // lives as long as the game, and slots go in the reverse order they came.
  template <class T>
  T& Slot() {
    const std::lock_guard lock(mutex_);
    for (const auto& [key, slot] : slots_) {
      if (key == &SlotKey<T>) return static_cast<Held<T>&>(*slot).value;
    }
    auto made = std::make_unique<Held<T>>();
    T& value = made->value;
    slots_.emplace_back(&SlotKey<T>, std::move(made));
    return value;
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Held : Holder {
    T value{};
  };
  template <class T>
  static constexpr char SlotKey = 0;

  LogSink sink_;
  // The default game may be reached from worker threads.
  std::mutex mutex_;
  std::vector<std::pair<const void*, std::unique_ptr<Holder>>> slots_;
};

// The game current on this thread, or the process's default game.
GameContext& CurrentGame();

// Makes `game` current on this thread for its lifetime and restores the one
// before afterwards.
class ScopedGame {
 public:
  explicit ScopedGame(GameContext& game);
  ~ScopedGame();
  ScopedGame(const ScopedGame&) = delete;
  ScopedGame& operator=(const ScopedGame&) = delete;

 private:
  GameContext* previous_;
};

}  // namespace qor::engine
