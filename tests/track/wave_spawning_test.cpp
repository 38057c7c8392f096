// What one wave of an ordinary run puts on the road, stage by stage: the
// obstacles of a plain wave and where animals take their place, the
// hazards beside a garden's pit, and the share of forbidden items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "course/lane_geometry.h"
#include "support/runner_world_peer.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

struct Spawned {
  std::vector<Kind> kinds;     // in spawning order
  std::vector<int32_t> lanes;  // of each, by its x
};

class WaveSpawning : public ::testing::Test {
 protected:
  WaveSpawning() {
    fixture.Start(R"({"seed":5})");
    fixture.QuietRoad();
  }

  // Spawns wave number `index` of a journey of plain (or garden) waves.
  Spawned Spawn(int32_t stage, int32_t index, bool garden = false, int32_t safe = 0,
                int32_t pit = -1) {
    RunnerWorld& world = *fixture.world;
    WaveLayout layout;
    layout.stage = stage;
    layout.distance = world.motion.travel + 100;
    layout.safe = safe;
    layout.garden = garden;
    layout.pit = pit;
    world.track.layouts = std::vector<WaveLayout>(static_cast<size_t>(index) + 1, layout);
    world.track.wave = index;
    const size_t before = world.track.items.size();
    RunnerWorldPeer(world).SpawnWave();
    Spawned spawned;
    for (size_t i = before; i < world.track.items.size(); ++i) {
      const Item& item = world.track.items[i];
      spawned.kinds.push_back(item.kind);
      const float x = item.kind == Kind::Animal ? item.crossingX : item.root->Position().x;
      spawned.lanes.push_back(static_cast<int32_t>(std::lround(x / 2.15f + 1.5f)));
    }
    return spawned;
  }

  WorldFixture fixture;
};

int32_t Count(const Spawned& spawned, Kind kind) {
  return static_cast<int32_t>(std::count(spawned.kinds.begin(), spawned.kinds.end(), kind));
}

TEST_F(WaveSpawning, PlainWavesHaveTwoObstaclesToStageFourAndThreeFromFive) {
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    const Spawned spawned = Spawn(stage, 1, false, 2);
    ASSERT_EQ(spawned.kinds.size(), stage >= 5 ? 3u : 2u) << stage;
    // The lanes after the safe one, in turn; the safe lane stays free.
    for (size_t i = 0; i < spawned.lanes.size(); ++i) {
      EXPECT_EQ(spawned.lanes[i], (2 + 1 + static_cast<int32_t>(i)) % 4) << stage;
    }
  }
}

TEST_F(WaveSpawning, AnimalsTakeTheLastPlaceOnTheStagesRhythm) {
  for (int32_t index = 0; index < 20; ++index) {
    EXPECT_EQ(Count(Spawn(2, index), Kind::Animal), 0) << index;
    for (const int32_t stage : {3, 4}) {
      const Spawned spawned = Spawn(stage, index);
      EXPECT_EQ(Count(spawned, Kind::Animal), index % 5 == 0 ? 1 : 0) << stage << " " << index;
      if (index % 5 == 0) {
        EXPECT_EQ(spawned.kinds.back(), Kind::Animal);
      }
    }
    const Spawned five = Spawn(5, index);
    EXPECT_EQ(Count(five, Kind::Animal), index % 4 == 0 ? 1 : 0) << index;
    if (index % 4 == 0) {
      EXPECT_EQ(five.kinds.back(), Kind::Animal);
    }
    // From stage 6 on a draw may add animals, but the rhythm's are always there.
    if (index % 4 == 0) {
      EXPECT_EQ(Spawn(6, index).kinds.back(), Kind::Animal) << index;
    }
    const Spawned seven = Spawn(7, index);
    if (index % 3 == 0) {
      EXPECT_EQ(seven.kinds[1], Kind::Animal) << index;
      EXPECT_EQ(seven.kinds[2], Kind::Animal) << index;
    }
    if (index % 2 == 0) {
      EXPECT_EQ(seven.kinds[2], Kind::Animal) << index;
    }
  }
}

TEST_F(WaveSpawning, GardensAreGuardedFromStageFive) {
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    const Spawned spawned = Spawn(stage, 1, true, 0, 1);
    ASSERT_GE(spawned.kinds.size(), 1u);
    EXPECT_EQ(spawned.kinds[0], Kind::Sapling);
    if (stage < 5) {
      EXPECT_EQ(spawned.kinds.size(), 1u) << stage;
      continue;
    }
    // The two lanes that are neither safe nor the pit's get a hazard each.
    ASSERT_EQ(spawned.kinds.size(), 3u) << stage;
    EXPECT_EQ(spawned.lanes[1], 2);
    EXPECT_EQ(spawned.lanes[2], 3);
    for (size_t i = 1; i < 3; ++i)
      EXPECT_NE(spawned.kinds[i], Kind::Litter) << stage;
  }
}

// About 35 in 100 obstacles are forbidden items to stage 5, 55 from stage 6.
TEST_F(WaveSpawning, TheShareOfForbiddenItemsRisesAfterStageFive) {
  const auto share = [this](int32_t stage) {
    int32_t forbidden = 0;
    int32_t obstacles = 0;
    for (int32_t index = 1; index < 400; ++index) {
      const Spawned spawned = Spawn(stage, index);
      forbidden += Count(spawned, Kind::Forbidden);
      obstacles += Count(spawned, Kind::Forbidden) + Count(spawned, Kind::Rock);
    }
    return static_cast<double>(forbidden) / obstacles;
  };
  EXPECT_NEAR(share(2), 0.35, 0.06);
  EXPECT_NEAR(share(5), 0.35, 0.06);
  EXPECT_NEAR(share(6), 0.55, 0.06);
  EXPECT_NEAR(share(9), 0.55, 0.06);
}

}  // namespace
}  // namespace qor
