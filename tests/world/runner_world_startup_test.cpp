/*
 * Checks what the world's first frame leaves behind: the road and its plan, the rig, the pools and
 * the messages to the host. Each case builds its own fixture, and Start() installs the launch text
 * and runs that frame. Changes to the catalogue must come before Start(), because the world picks
 * its models from it then. Later frames are run only where a case is about what follows, such as
 * the end of the countdown or a preview staying silent.
 */
#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

TEST(RunnerWorldStartup, OrdinaryRunStartsInLaneTwoWithTheRoadAheadAndTellsTheHost) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":7})");
  EXPECT_EQ(world.track.runSeed, 7);
  EXPECT_EQ(world.rig.runner->Position(), glm::vec3(1.075f, 0, 0));
  EXPECT_EQ(world.motion.targetLane, 2);
  // 33 sections of 6 units cover the 198 units between those depths, and roadAt stands at the far
  // end.
  EXPECT_EQ(world.track.chunks.size(), 33u);  // sections from -24 to 174
  EXPECT_EQ(world.track.roadAt, 174);
  ASSERT_TRUE(world.track.layouts.has_value());
  EXPECT_EQ(world.track.layouts->size(), 205u);
  // One frame has already come off the 3 s countdown, leaving about 2.98, while the first HUD
  // message still reports the full 3.0.
  EXPECT_GT(world.flow.transition, 2.9f);

  // The first two messages: a HUD snapshot with the full countdown, then "ready".
  const std::vector<std::string>& events = fixture.host->Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(engine::Json::parse(events[0])["type"], "hud");
  EXPECT_EQ(engine::Json::parse(events[0])["countdown"], 3.0);
  EXPECT_EQ(engine::Json::parse(events[0])["name"], "Green Avenue");
  EXPECT_EQ(events[1], R"({"type":"ready","score":0.0,"level":1,"win":false})");

  // The litter budget is logged once.
  EXPECT_EQ(std::count(fixture.log.Lines().begin(), fixture.log.Lines().end(),
                       "QOR014_MAP_BUDGET points=1000 litter=225"),
            1);
}

TEST(RunnerWorldStartup, SameSeedPlansTheSameJourneyAndSeedZeroDrawsAFreshOne) {
  WorldFixture first;
  WorldFixture second;
  first.Start(R"({"seed":7})");
  second.Start(R"({"seed":7})");
  EXPECT_EQ(first.world->track.layouts, second.world->track.layouts);
  EXPECT_EQ(first.world->track.stageEnds, second.world->track.stageEnds);

  WorldFixture fresh;
  WorldFixture another;
  // With no seed in the launch text, each world draws its own.
  fresh.Start();
  another.Start();
  EXPECT_NE(fresh.world->track.runSeed, another.world->track.runSeed);
}

TEST(RunnerWorldStartup, FlatBagsLeaveTheLitterList) {
  WorldFixture fixture;
  fixture.Start();
  // The fixture lists can, bag-flat and bottle; start-up edits the catalogue's own list and keeps
  // the order of the rest.
  ASSERT_EQ(fixture.art->litter.size(), 2u);
  EXPECT_EQ(fixture.art->litter[0]->Name(), "can");
  EXPECT_EQ(fixture.art->litter[1]->Name(), "bottle");
}

TEST(RunnerWorldStartup, OutfitOutOfRangeOrMissingTakesTheDefaultRunner) {
  struct Case {
    const char* launch;
    const char* model;
  };
  // The fixture has two outfits, so 1 is the last valid index, and 99 and -1 miss on either side.
  const Case cases[] = {
      {R"({"outfit":1})", "Outfit one"},
      {R"({"outfit":99})", "Default runner"},
      {R"({"outfit":-1})", "Default runner"},
  };
  for (const Case& c : cases) {
    WorldFixture fixture;
    fixture.Start(c.launch);
    ASSERT_GE(fixture.world->rig.runner->ChildCount(), 1u);
    EXPECT_EQ(fixture.world->rig.runner->Child(0).Name(), c.model) << c.launch;
  }
  WorldFixture emptied;
  // Here the index is in range but its slot is empty, which must fall back in the same way.
  emptied.art->outfits[1].Reset();
  emptied.Start(R"({"outfit":1})");
  EXPECT_EQ(emptied.world->rig.runner->Child(0).Name(), "Default runner");
}

TEST(RunnerWorldStartup, BagAndCarriedSaplingHangOnTheRunner) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  EXPECT_EQ(world.rig.bag->Parent(), world.rig.runner.Get());
  EXPECT_EQ(world.rig.bag->LocalPosition(), glm::vec3(0.43f, 0.35f, 0.03f));
  EXPECT_EQ(world.rig.carried->Parent(), world.rig.runner.Get());
  // The sapling's node exists from the start and is merely switched off until one is carried.
  EXPECT_FALSE(world.rig.carried->IsActiveSelf());
  EXPECT_EQ(world.pools.effects.size(), 8u);
  EXPECT_TRUE(world.rig.musicSource->IsPlaying());
  EXPECT_EQ(world.rig.cam->fieldOfView, 58.0f);
}

TEST(RunnerWorldStartup, PreviewShowsTheShopAndRunsNothingElse) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"preview":true,"product":"nothing-like-it"})");
  EXPECT_TRUE(world.loadout.showcase);
  EXPECT_FALSE(world.track.layouts.has_value());
  EXPECT_TRUE(world.track.chunks.empty());
  EXPECT_EQ(fixture.host->Events(), (std::vector<std::string>{R"({"type":"ready"})"}));
  // Ten more frames show that no HUD or other message follows "ready" in a preview.
  fixture.Frames(10);
  EXPECT_EQ(fixture.host->Events().size(), 1u);
}

TEST(RunnerWorldStartup, WorldIsActiveOnlyWhenRunningPastTheCountdown) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  EXPECT_FALSE(world.WorldActive());  // counting down
  fixture.PastCountdown();
  EXPECT_TRUE(world.WorldActive());
  world.Pause("1");
  EXPECT_FALSE(world.WorldActive());
  world.Pause("0");
  EXPECT_TRUE(world.WorldActive());
  // Leaving stops the world even though it was running and not paused.
  world.Leave("");
  EXPECT_FALSE(world.WorldActive());
}

}  // namespace
}  // namespace qor
