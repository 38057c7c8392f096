#include "engine/core/game_context.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace qor::engine {
namespace {

struct Counter {
  int value = 0;
};

TEST(GameContext, EachGameHasItsOwnStateAndTheDefaultAnswersOutsideAny) {
  Counter& outside = CurrentGame().Slot<Counter>();
  GameContext a;
  GameContext b;
  {
    const ScopedGame inA(a);
    CurrentGame().Slot<Counter>().value = 1;
    {
      const ScopedGame inB(b);
      EXPECT_EQ(CurrentGame().Slot<Counter>().value, 0);
      CurrentGame().Slot<Counter>().value = 2;
    }
    // Leaving b makes a current again, its state as it was.
    EXPECT_EQ(&CurrentGame(), &a);
    EXPECT_EQ(CurrentGame().Slot<Counter>().value, 1);
  }
  EXPECT_EQ(&CurrentGame().Slot<Counter>(), &outside);
  EXPECT_EQ(b.Slot<Counter>().value, 2);
}

TEST(GameContext, LogsGoToTheCurrentGamesSink) {
  std::vector<std::string> toA;
  std::vector<std::string> toB;
  GameContext a;
  GameContext b;
  a.Sink() = [&toA](LogLevel, std::string_view line) { toA.emplace_back(line); };
  {
    const ScopedGame inB(b);
    const ScopedLogSink sink([&toB](LogLevel, std::string_view line) { toB.emplace_back(line); });
    LogInfo("to b");
    const ScopedGame inA(a);
    LogWarning("to a");
  }
  EXPECT_EQ(toA, std::vector<std::string>{"to a"});
  EXPECT_EQ(toB, std::vector<std::string>{"to b"});
  EXPECT_FALSE(b.Sink());  // the scoped sink was the game's, and is gone with its scope
}

// Another thread starts with no game current, and a game made current there
// is current there only.
TEST(GameContext, IsCurrentOnOneThreadOnly) {
  GameContext game;
  const ScopedGame current(game);
  GameContext* seenThere = nullptr;
  std::thread([&seenThere] { seenThere = &CurrentGame(); }).join();
  EXPECT_NE(seenThere, &game);
  EXPECT_EQ(&CurrentGame(), &game);
}

// A slot's teardown may reach for another slot of its game, even one it
// makes anew; the game is current while its slots go.
struct ReachesBack {
  ~ReachesBack() {
    CurrentGame().Slot<Counter>().value += 1;
    *seen = &CurrentGame();
  }
  const GameContext** seen = nullptr;
};

TEST(GameContext, TearsItsSlotsDownWithItselfCurrent) {
  const GameContext* seen = nullptr;
  const GameContext* made = nullptr;
  {
    GameContext game;
    made = &game;
    game.Slot<ReachesBack>().seen = &seen;
  }
  EXPECT_EQ(seen, made);
  EXPECT_NE(&CurrentGame(), made);
}

}  // namespace
}  // namespace qor::engine
