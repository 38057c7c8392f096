#include "engine/core/game_context.h"

namespace qor::engine {
namespace {

thread_local GameContext* current = nullptr;

}  // namespace

GameContext::~GameContext() {
  const ScopedGame self(*this);
  // One at a time, out of the list before it goes: a slot's teardown may
  // reach for another slot of this game.
  for (;;) {
    std::unique_ptr<Holder> last;
    {
      const std::lock_guard lock(mutex_);
      if (slots_.empty()) break;
      last = std::move(slots_.back().second);
      slots_.pop_back();
    }
  }
}

GameContext& CurrentGame() {
  if (current != nullptr) return *current;
  static GameContext process;
  return process;
}

ScopedGame::ScopedGame(GameContext& game) : previous_(current) {
  current = &game;
}

ScopedGame::~ScopedGame() {
  current = previous_;
}

}  // namespace qor::engine
