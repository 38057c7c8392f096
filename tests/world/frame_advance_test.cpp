#include <gtest/gtest.h>

#include <cmath>

#include "support/runner_world_peer.h"
#include "world/damped_spring.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

// Moves from the centre of lane 2 at 1.075 to that of lane 3 at 3.225. The velocity is carried
// from call to call, so it must start at 0 and be left alone between frames.
TEST(DampedSpring, ReachesTheLaneWithoutPassingIt) {
  float x = 1.075f;
  float velocity = 0;
  float within = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    x = SmoothDamp(x, 3.225f, velocity, 0.115f, 8.2f, 1.0f / 60);
    ASSERT_LE(x, 3.225f);
    // The value -1 means not there yet, so only the first frame within 0.05 of the target is kept.
    // The check below accepts 0.40 to 0.46 s, which is frames 24 to 27.
    if (within < 0 && 3.225f - x < 0.05f) within = static_cast<float>(frame) / 60;
  }
  EXPECT_NEAR(within, 0.43f, 0.03f);
  EXPECT_NEAR(x, 3.225f, 1e-4f);
}

TEST(FrameAdvance, CountdownHoldsTheWorldAndLongFramesAreCapped) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  const float before = world.flow.transition;
  fixture.Frames(1, 0.2f);  // counts as 0.05
  EXPECT_NEAR(before - world.flow.transition, 0.05f, 1e-6f);
  EXPECT_EQ(world.motion.travel, 0);

  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.Frames(1, 0.2f);
  EXPECT_FLOAT_EQ(world.motion.travel, 10.5f * 0.05f);
}

TEST(FrameAdvance, ArrowKeysStepLanesWithinTheRoad) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.PressKey(engine::Key::RightArrow);
  EXPECT_EQ(world.motion.targetLane, 3);
  fixture.PressKey(engine::Key::RightArrow);
  EXPECT_EQ(world.motion.targetLane, 3);
  EXPECT_FLOAT_EQ(world.motion.targetX, 3.225f);
  fixture.Frames(60);
  EXPECT_NEAR(world.rig.runner->Position().x, 3.225f, 1e-4f);
  EXPECT_LE(world.rig.runner->Position().x, 3.225f);
  for (int i = 0; i < 5; ++i)
    fixture.PressKey(engine::Key::LeftArrow);
  EXPECT_EQ(world.motion.targetLane, 0);
}

TEST(FrameAdvance, EscapePausesAtOnceAndThenAsksTheHost) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.host->Clear();
  fixture.PressKey(engine::Key::Escape);
  EXPECT_TRUE(world.flow.paused);
  EXPECT_EQ(fixture.MessagesOfType("pauseRequested").size(), 1u);
  const float travel = world.motion.travel;
  fixture.Frames(10);
  EXPECT_EQ(world.motion.travel, travel);  // paused: nothing runs
  EXPECT_FALSE(world.rig.musicSource->IsPlaying());
}

// Frames of 0.01 s: a snapshot in the first frame at least 0.15 s after the
// one before, so one every 15 or 16 frames (the clock sums floats).
TEST(FrameAdvance, HudIsSentAtMostEveryFifteenHundredthsOfASecond) {
  WorldFixture fixture;
  fixture.Start();
  fixture.host->Clear();
  std::vector<int> hudFrames;
  for (int frame = 0; frame < 100; ++frame) {
    const size_t before = fixture.MessagesOfType("hud").size();
    fixture.Frames(1, 0.01f);
    const size_t after = fixture.MessagesOfType("hud").size();
    ASSERT_LE(after, before + 1) << frame;
    if (after > before) hudFrames.push_back(frame);
  }
  // One second of frames with a snapshot at least every 16 frames gives six or more, for example
  // at frames 15, 31, 47, 63, 79 and 95.
  ASSERT_GE(hudFrames.size(), 6u);
  for (size_t i = 1; i < hudFrames.size(); ++i) {
    EXPECT_GE(hudFrames[i] - hudFrames[i - 1], 15) << i;
    EXPECT_LE(hudFrames[i] - hudFrames[i - 1], 16) << i;
  }
}

TEST(FrameAdvance, AStageBeginSendsItsOwnHudWhateverTheInterval) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.Frames(1, 0.01f);
  fixture.host->Clear();
  RunnerWorldPeer(world).BeginStage();  // well within 0.15 s of the last snapshot
  const std::vector<std::string> huds = fixture.MessagesOfType("hud");
  ASSERT_EQ(huds.size(), 1u);
  EXPECT_EQ(engine::Json::parse(huds[0])["countdown"], 3.0);
  fixture.Frames(1, 0.01f);
  EXPECT_EQ(fixture.MessagesOfType("hud").size(), 1u);  // the periodic one still waits
}

TEST(FrameAdvance, PassingTheStageEndCompletesTheStage) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  while (world.motion.travel <= world.track.stageEnds[0])
    fixture.Frames(1, 0.05f);
  const std::vector<std::string> checkpoints = fixture.MessagesOfType("checkpoint");
  ASSERT_EQ(checkpoints.size(), 1u);
  EXPECT_EQ(engine::Json::parse(checkpoints[0])["level"], 1);
  EXPECT_EQ(world.rig.run->Stage(), 2);
  EXPECT_EQ(world.track.plan.number, 2);
  EXPECT_EQ(world.track.stageEnd, world.track.stageEnds[1]);
}

TEST(FrameAdvance, RoadSectionsStreamAheadAndFallAwayBehind) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.Frames(400, 0.05f);  // 210 units
  EXPECT_GE(world.track.roadAt - world.motion.travel, 170);
  for (const Chunk& chunk : world.track.chunks) {
    ASSERT_TRUE(chunk.obj.IsLive());
    EXPECT_GE(chunk.obj->Position().z, -96);
    EXPECT_NEAR(chunk.obj->Position().z, chunk.worldCenter - world.motion.travel, 0.01f);
  }
}

TEST(FrameAdvance, SweptContactCatchesItemsAtSpeed) {
  // At 0.05 s a step of 0.525: litter at z 0.3 passes the runner's depth.
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.PlaceItem(Kind::Litter, 2, 0.3f);
  fixture.PlaceItem(Kind::Litter, 2, 1.0f);  // 0.475 after the step: not yet
  fixture.Frames(1, 0.05f);
  EXPECT_EQ(world.rig.run->BagCount(), 1);
  fixture.Frames(1, 0.05f);
  EXPECT_EQ(world.rig.run->BagCount(), 2);
  EXPECT_EQ(fixture.MessagesOfType("reward").size(), 2u);
}

// Stage 10 at 0.05 s moves the track 2.8 units a frame, far more than the
// contact window is deep: an item one unit ahead is behind the runner after
// the frame, and only the sweep from where it was catches it.
TEST(FrameAdvance, SweptContactCatchesItemsAtStageTenSpeed) {
  struct Case {
    Kind kind;
    bool ends;
  };
  for (const Case& c : {Case{Kind::Litter, false}, Case{Kind::Rock, true}}) {
    SCOPED_TRACE(c.ends ? "rock" : "litter");
    WorldFixture fixture;
    RunnerWorld& world = fixture.Start();
    fixture.PastCountdown();
    fixture.QuietRoad();
    world.track.plan = StagePlan::For(10);
    fixture.PlaceItem(c.kind, 2, 1.0f);
    const float travel = world.motion.travel;
    fixture.Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(world.motion.travel - travel, 2.8f);  // the item is now 1.8 behind the runner
    EXPECT_EQ(world.rig.run->Ended(), c.ends);
    EXPECT_EQ(world.rig.run->BagCount(), c.ends ? 0 : 1);
  }
}

// The runner is as wide as twice its half-width: an item in the runner's lane
// but off its centre is met while the gap between their centres is under the
// item's radius plus that half-width (0.29).
TEST(FrameAdvance, ContactCountsTheRunnersHalfWidth) {
  struct Case {
    float beyondRadius;  // the item's offset across the road, past its radius
    bool met;
  };
  const Case cases[] = {
      {0.2f, true}, {-0.2f, true}, {0.27f, true}, {0.31f, false}, {-0.31f, false}, {0.35f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beyondRadius);
    WorldFixture fixture;
    RunnerWorld& world = fixture.Start();
    fixture.PastCountdown();
    fixture.QuietRoad();
    Item& litter = fixture.PlaceItem(Kind::Litter, 2, 1.0f);
    const float runnerX = world.rig.runner->Position().x;
    const float sign = c.beyondRadius < 0 ? -1.0f : 1.0f;
    glm::vec3 at = litter.root->Position();
    at.x = runnerX + sign * litter.radius + c.beyondRadius;
    litter.root->SetPosition(at);
    fixture.Frames(30);  // 5.25 units: well past the runner
    EXPECT_FLOAT_EQ(world.rig.runner->Position().x, runnerX);
    EXPECT_EQ(world.rig.run->BagCount(), c.met ? 1 : 0);
  }
}

TEST(FrameAdvance, ItemsInOtherLanesPassAndAreDroppedBehind) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  Item& litter = fixture.PlaceItem(Kind::Litter, 0, 2);
  const engine::NodeHandle node = litter.root;
  fixture.Frames(40, 0.05f);  // 21 units
  EXPECT_EQ(world.rig.run->BagCount(), 0);
  EXPECT_FALSE(node.IsLive());
  EXPECT_TRUE(world.track.items.empty());
}

TEST(FrameAdvance, JumpClearsHazardsButStillCollectsLitter) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  world.rig.run->Configure(1000, 0, 1);
  // Both reach the runner near the top of the arc (3.2 at 0.425 s), far
  // above the rock's clearance of 1.32.
  Item& rock = fixture.PlaceItem(Kind::Rock, 2, 4, 0.83f);
  Item& litter = fixture.PlaceItem(Kind::Litter, 2, 4.6f);
  EXPECT_NEAR(world.JumpClearance(rock), 1.32f, 1e-5f);  // 1.2 tall, plus 0.12
  world.Jump("");
  fixture.Frames(40);  // 0.67 s: both have passed, the runner is still in the air
  ASSERT_FALSE(world.rig.run->Ended());
  EXPECT_GT(world.motion.jumpHeight, 1.32f);
  EXPECT_FALSE(rock.used);              // passed under the runner
  EXPECT_EQ(world.rig.run->BagCount(), 1);  // collected in the air
  EXPECT_TRUE(litter.used);

  Item pit;
  pit.kind = Kind::Pit;
  EXPECT_EQ(world.JumpClearance(pit), 0.35f);
}

// The same rock without the jump ends the run: the jump is what cleared it.
TEST(FrameAdvance, TheSameRockWithoutAJumpEndsTheRun) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.PlaceItem(Kind::Rock, 2, 4, 0.83f);
  fixture.Frames(40);
  EXPECT_TRUE(world.rig.run->Ended());
}

TEST(FrameAdvance, HazardWithoutShieldEndsTheRunWithTheBankedPoints) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  fixture.QuietRoad();
  fixture.PlaceItem(Kind::Litter, 2, 0.5f);
  fixture.PlaceItem(Kind::Rock, 2, 3, 0.83f);
  fixture.Frames(20, 0.05f);
  ASSERT_TRUE(world.rig.run->Ended());
  const std::vector<std::string> finish = fixture.MessagesOfType("finish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0], R"({"type":"finish","score":0.0,"level":1,"win":false})");
  EXPECT_FALSE(world.flow.finishing);  // a hazard does not sink the runner
  EXPECT_FALSE(world.rig.bag->IsActiveSelf());
  const std::vector<engine::AudioPlayRecord>& played = world.rig.audioSource->PlayLog();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back().clip, "Fail");
  EXPECT_FLOAT_EQ(played.back().volume, 0.9f);
}

}  // namespace
}  // namespace qor
