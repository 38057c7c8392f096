// The driver's edge cases: stepping against frame time, recording, replay
// messages in their order, spawning, saplings and the tick limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "verified_driver/driver_fixture.h"

namespace qor::testing {
namespace {

// The message types of interest, in the order sent.
std::vector<std::string> Outcome(const DriverFixture& f) {
  std::vector<std::string> types;
  for (const std::string& type : f.MessageTypes()) {
    if (type == "replay" || type == "checkpoint" || type == "finish" || type == "saplingDropped") {
      types.push_back(type);
    }
  }
  return types;
}

bool SameInputs(const std::vector<VerifiedInput>& a, const std::vector<VerifiedInput>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const VerifiedInput& x, const VerifiedInput& y) {
                      return x.tick == y.tick && x.lane == y.lane && x.jump == y.jump;
                    });
}

TEST(VerifiedDriverTest, CourseOfAnotherVersionPlaysAnOrdinaryRun) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  course.version = 2;
  f.Start(LaunchText(course));
  EXPECT_FALSE(f.world->verified.sim.has_value());
  f.PastCountdown();
  f.Frames(10, 0.05f);
  EXPECT_GT(f.world->motion.travel, 0.0f);
  EXPECT_TRUE(f.Replays().empty());
}

TEST(VerifiedDriverTest, NoStepDuringOrAtTheEndOfTheCountdown) {
  DriverFixture f;
  f.Start(LaunchText(EmptyCourse()));
  ASSERT_TRUE(f.world->verified.sim.has_value());
  f.PastCountdown();
  EXPECT_EQ(f.Sim().tick, 0);
  EXPECT_EQ(f.world->verified.accumulator, 0.0f);
  EXPECT_EQ(f.world->motion.travel, 0.0f);
}

TEST(VerifiedDriverTest, CappedFramesTakeOneThenTwoSteps) {
  DriverFixture f;
  f.Play(EmptyCourse());
  f.Frames(1, 0.05f);
  EXPECT_EQ(f.Sim().tick, 1);
  EXPECT_NEAR(f.world->verified.accumulator, 0.05f - 1.0f / 30, 1e-6f);
  EXPECT_FLOAT_EQ(f.world->motion.travel, 0.35f);
  // In 32-bit floats 1/60 + 0.05 falls a hair short of two steps, so the
  // second step waits for the third frame, which then takes two.
  f.Frames(1, 0.05f);
  EXPECT_EQ(f.Sim().tick, 2);
  f.Frames(1, 0.05f);
  EXPECT_EQ(f.Sim().tick, 4);
  // A frame longer than the cap still advances at most two steps.
  f.Frames(1, 1.0f);
  EXPECT_LE(f.Sim().tick, 6);
}

TEST(VerifiedDriverTest, RenderedWorldLiesBetweenTheLastTwoStates) {
  DriverFixture f;
  f.Play(EmptyCourse());
  f.Frames(1, 0.05f);  // one step, half a step left over
  const float alpha = f.world->verified.accumulator * 30;
  EXPECT_GT(alpha, 0.4f);
  EXPECT_LT(alpha, 0.6f);
  EXPECT_FLOAT_EQ(f.world->verified.previousTravel, 0.0f);
  EXPECT_NEAR(f.world->verified.renderTravel, 0.35f * alpha, 1e-5f);
  for (const Chunk& chunk : f.world->track.chunks) {
    ASSERT_TRUE(chunk.obj.IsLive());
    EXPECT_NEAR(chunk.obj->Position().z, chunk.worldCenter - f.world->verified.renderTravel, 1e-4f);
  }
}

TEST(VerifiedDriverTest, SwipeBeforeTheFirstStepRecordsOneInput) {
  DriverFixture f;
  f.Play(EmptyCourse());
  f.PressKey(engine::Key::RightArrow, OneStep);
  ASSERT_EQ(f.Sim().tick, 1);
  EXPECT_TRUE(SameInputs(f.world->verified.replay.inputs, {{1, 3, false}}));
  f.Frames(40, OneStep);
  EXPECT_TRUE(SameInputs(f.world->verified.replay.inputs, {{1, 3, false}}));
  EXPECT_EQ(f.Sim().x, 3225);  // the simulation reached lane 3's centre

  f.world->Leave("");
  const std::vector<SentReplay> sent = f.Replays();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].runId, "run-7");
  EXPECT_EQ(sent[0].replay.version, 1);
  EXPECT_EQ(sent[0].replay.ticks, 41);
  EXPECT_TRUE(SameInputs(sent[0].replay.inputs, {{1, 3, false}}));
}

// The recording the game runs: nothing for steps that hold the lane, one
// input for each change of lane (back to the starting lane too).
TEST(VerifiedDriverTest, RecordsOnlyLaneChangesAndCountsEveryStep) {
  DriverFixture quiet;
  quiet.Play(EmptyCourse());
  quiet.Frames(12, OneStep);
  quiet.world->Leave("");
  ASSERT_EQ(quiet.Replays().size(), 1u);
  EXPECT_TRUE(quiet.Replays()[0].replay.inputs.empty());
  EXPECT_EQ(quiet.Replays()[0].replay.ticks, 12);

  DriverFixture f;
  f.Play(EmptyCourse());
  f.Frames(2, OneStep);
  f.PressKey(engine::Key::LeftArrow, OneStep);  // step 3: lane 1
  f.Frames(2, OneStep);
  f.PressKey(engine::Key::RightArrow, OneStep);  // step 6: back to lane 2
  f.Frames(3, OneStep);
  EXPECT_TRUE(SameInputs(f.world->verified.replay.inputs, {{3, 1, false}, {6, 2, false}}));
  EXPECT_EQ(f.Sim().tick, 9);
}

TEST(VerifiedDriverTest, JumpsDuringTheCountdownAndDuringAJump) {
  DriverFixture f;
  f.Start(LaunchText(EmptyCourse(), 0, 2));
  f.Frames(1, 0.05f);
  f.world->Jump("");  // still counting down: ignored
  EXPECT_FALSE(f.world->verified.jumpAsked);
  f.PastCountdown();
  f.Frames(1, OneStep);
  EXPECT_EQ(f.Sim().jumps, 2);
  EXPECT_TRUE(f.world->verified.replay.inputs.empty());

  f.world->Jump("");
  f.Frames(1, OneStep);
  EXPECT_EQ(f.Sim().jumps, 1);
  EXPECT_EQ(f.Sim().jumpIndex, 1);
  EXPECT_GT(f.world->motion.jumpHeight, 0.0f);
  EXPECT_FLOAT_EQ(f.world->rig.runner->Position().y, f.world->motion.jumpHeight);

  f.world->Jump("");  // the jump in progress swallows it, the replay keeps it
  f.Frames(1, OneStep);
  EXPECT_EQ(f.Sim().jumps, 1);
  EXPECT_TRUE(SameInputs(f.world->verified.replay.inputs, {{2, 2, true}, {3, 2, true}}));

  f.Frames(30, OneStep);
  EXPECT_EQ(f.Sim().jumpIndex, -1);
  EXPECT_EQ(f.world->motion.jumpHeight, 0.0f);
  EXPECT_EQ(f.world->motion.jumpClock, 0.0f);
}

TEST(VerifiedDriverTest, StageCompletionSendsAReplayBeforeTheCheckpoint) {
  DriverFixture f;
  f.Play(EmptyCourse(2000));  // stage 1 ends in step 6 (6 x 350 > 2000)
  f.Frames(5, OneStep);
  EXPECT_TRUE(f.Replays().empty());
  f.Frames(1, OneStep);
  ASSERT_EQ(f.Sim().completed, 1);
  EXPECT_EQ(Outcome(f), (std::vector<std::string>{"replay", "checkpoint"}));
  EXPECT_EQ(f.Replays()[0].replay.ticks, 6);
  EXPECT_FALSE(f.world->verified.replaySent);
  EXPECT_EQ(f.world->rig.run->Stage(), 2);
  f.Frames(1, OneStep);
  EXPECT_EQ(f.Replays().size(), 1u);
}

TEST(VerifiedDriverTest, LaterReplaysRepeatEarlierInputs) {
  DriverFixture f;
  f.Play(EmptyCourse(2000));
  f.PressKey(engine::Key::LeftArrow, OneStep);
  f.Frames(5, OneStep);  // stage 1 completes
  f.PressKey(engine::Key::LeftArrow, OneStep);
  f.Frames(4, OneStep);  // stage 2 completes in step 11
  const std::vector<SentReplay> sent = f.Replays();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(SameInputs(sent[0].replay.inputs, {{1, 1, false}}));
  EXPECT_TRUE(SameInputs(sent[1].replay.inputs, {{1, 1, false}, {7, 0, false}}));
  EXPECT_EQ(sent[1].replay.ticks, 11);
}

TEST(VerifiedDriverTest, FailureSendsTheFinalReplayBeforeTheFinish) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  AddItem(course, Kind::Rock, 2, 6000);
  f.Play(course);
  f.Frames(40, OneStep);
  ASSERT_TRUE(f.Sim().ended);
  EXPECT_TRUE(f.world->rig.run->Ended());
  EXPECT_FALSE(f.world->rig.run->Won());
  EXPECT_EQ(Outcome(f), (std::vector<std::string>{"replay", "finish"}));
  EXPECT_EQ(f.Replays()[0].replay.ticks, f.Sim().tick);
  EXPECT_TRUE(f.world->verified.replaySent);

  // Leaving afterwards sends nothing more.
  f.world->Leave("");
  f.Frames(5, OneStep);
  EXPECT_EQ(f.Replays().size(), 1u);
}

TEST(VerifiedDriverTest, ShieldAbsorbsAHazardAndTheRunGoesOn) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  AddItem(course, Kind::Forbidden, 2, 6000);
  f.Play(course, 1);
  f.Frames(40, OneStep);
  EXPECT_FALSE(f.Sim().ended);
  EXPECT_EQ(f.Sim().shield, 0);
  EXPECT_EQ(f.world->rig.run->Shield(), 0);
  EXPECT_FALSE(f.world->verified.shown.at(0).root.IsLive());  // the hazard is gone
}

// The rule state holds at most three shields, the simulation the launch's
// count: only the simulation may end a verified run, so the host gets one
// "finish", sent when the run really ends.
TEST(VerifiedDriverTest, ManyShieldsAbsorbFourHazardsInOneStepAndTheRunFinishesOnce) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  for (int i = 0; i < 4; ++i)
    AddItem(course, Kind::Rock, 2, 350);
  AddItem(course, Kind::Forbidden, 2, 3000);
  f.Play(course, 2147483647);
  f.Frames(1, OneStep);
  ASSERT_EQ(f.Sim().tick, 1);
  EXPECT_EQ(f.Sim().shield, 2147483643);
  EXPECT_FALSE(f.world->rig.run->Ended());
  EXPECT_TRUE(Outcome(f).empty());
  EXPECT_FALSE(f.world->verified.shown.at(3).root.IsLive());  // absorbed, not shown as a loss
  EXPECT_TRUE(f.world->rig.bag->IsActiveSelf());

  f.Frames(20, OneStep);
  EXPECT_EQ(f.Sim().shield, 2147483642);
  f.world->Leave("");
  f.Frames(2, OneStep);
  EXPECT_EQ(Outcome(f), (std::vector<std::string>{"replay", "finish"}));
}

// A shield the rule state lacks does not end a verified run either way: with
// none in the simulation, the hazard that fails shows the loss.
TEST(VerifiedDriverTest, HazardWithoutAShieldShowsTheLossTheSimulationDecided) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  AddItem(course, Kind::Rock, 2, 350);
  AddItem(course, Kind::Rock, 2, 350);
  f.Play(course, 1);
  f.Frames(1, OneStep);
  ASSERT_TRUE(f.Sim().ended);
  EXPECT_TRUE(f.world->rig.run->Ended());
  EXPECT_FALSE(f.world->rig.bag->IsActiveSelf());                  // the loss is shown
  EXPECT_FALSE(f.world->verified.shown.at(0).root.IsLive());  // the first was absorbed
  EXPECT_EQ(Outcome(f), (std::vector<std::string>{"replay", "finish"}));
}

TEST(VerifiedDriverTest, ItemsSpawnInCourseOrderWithin160UnitsAndPitsNever) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  course.waves.push_back(VerifiedWave{120000, 1, 1, 0, true, false});
  AddItem(course, Kind::Litter, 1, 100000);
  AddItem(course, Kind::Pit, 0, 120000);
  AddItem(course, Kind::Animal, 3, 150000);
  AddItem(course, Kind::Litter, 0, 170000);
  f.Play(course);
  f.Frames(1, OneStep);
  EXPECT_EQ(f.world->verified.nextSpawn, 3);
  ASSERT_TRUE(f.world->verified.shown.contains(0));
  EXPECT_EQ(f.world->verified.shown.at(0).kind, Kind::Litter);
  EXPECT_EQ(f.world->verified.shown.at(2).kind, Kind::Animal);
  EXPECT_FALSE(f.world->verified.shown.contains(3));
  // The pit is the road's, linked to its course record.
  ASSERT_TRUE(f.world->verified.shown.contains(1));
  EXPECT_EQ(f.world->verified.shown.at(1).kind, Kind::Pit);
  int32_t spawned = 0;
  for (const Item& item : f.world->track.items) {
    if (item.kind == Kind::Pit) continue;
    ++spawned;
    EXPECT_GE(item.verifiedId, 0);
  }
  EXPECT_EQ(spawned, 2);
  const Item& litter = f.world->verified.shown.at(0);
  EXPECT_NEAR(litter.root->Position().z, 100.0f - f.world->verified.renderTravel, 1e-3f);
  EXPECT_NEAR(litter.root->Position().x, -0.5f * 2.15f, 1e-5f);

  while (f.Sim().travel <= 10000)
    f.Frames(1, OneStep);
  EXPECT_EQ(f.world->verified.nextSpawn, 4);
}

TEST(VerifiedDriverTest, SaplingPassedOverAPitFallsAndPlantingKeepsIt) {
  struct Case {
    int32_t pitLane;
    int32_t droppedMessages;
    int32_t score;
  };
  for (const Case c : {Case{0, 1, 0}, Case{2, 0, 5}}) {
    SCOPED_TRACE(c.pitLane);
    DriverFixture f;
    VerifiedCourse course = EmptyCourse();
    course.waves.push_back(VerifiedWave{12000, 1, 3, c.pitLane, true, false});
    AddItem(course, Kind::Sapling, 2, 6000);
    AddItem(course, Kind::Pit, c.pitLane, 12000);
    f.Play(course);
    f.Frames(25, OneStep);
    ASSERT_TRUE(f.Sim().hasSapling);
    EXPECT_TRUE(f.world->rig.carried->IsActiveSelf());
    f.Frames(30, OneStep);
    EXPECT_FALSE(f.Sim().hasSapling);
    EXPECT_FALSE(f.Sim().ended);
    EXPECT_EQ(f.Sim().score, c.score);
    EXPECT_EQ(f.world->rig.run->Score(), static_cast<float>(c.score));
    EXPECT_EQ(static_cast<int32_t>(f.MessagesOfType("saplingDropped").size()), c.droppedMessages);
    EXPECT_FALSE(f.world->rig.carried->IsActiveSelf());
  }
}

TEST(VerifiedDriverTest, PitWithoutASaplingLosesTheRun) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  course.waves.push_back(VerifiedWave{12000, 1, 3, 2, true, false});
  AddItem(course, Kind::Pit, 2, 12000);
  f.Play(course, 3);
  f.Frames(60, OneStep);
  EXPECT_TRUE(f.Sim().ended);
  EXPECT_TRUE(f.world->rig.run->Ended());
  EXPECT_TRUE(f.world->flow.finishing);  // the runner sinks into the pit
  EXPECT_EQ(Outcome(f), (std::vector<std::string>{"replay", "finish"}));
}

TEST(VerifiedDriverTest, TickLimitLosesTheRun) {
  DriverFixture f;
  f.Play(EmptyCourse(100'000'000));
  f.Frames(24'100, 0.05f);  // 1.5 steps a frame
  ASSERT_TRUE(f.world->rig.run->Ended());
  EXPECT_FALSE(f.world->rig.run->Won());
  EXPECT_EQ(f.Sim().tick, 36000);
  EXPECT_FALSE(f.Sim().ended);
  const std::vector<SentReplay> sent = f.Replays();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].replay.ticks, 36000);
  f.Frames(10, 0.05f);
  EXPECT_EQ(f.Sim().tick, 36000);
  EXPECT_EQ(f.Replays().size(), 1u);
}

TEST(VerifiedDriverTest, PausedWorldTakesNoStep) {
  DriverFixture f;
  f.Play(EmptyCourse());
  f.world->Pause("1");
  f.Frames(10, 0.05f);
  EXPECT_EQ(f.Sim().tick, 0);
  f.world->Pause("0");
  f.Frames(1, OneStep);
  EXPECT_EQ(f.Sim().tick, 1);
}

}  // namespace
}  // namespace qor::testing

namespace qor::testing {
namespace {

// A course knows every item it will show, so each model's pool holds as
// many as the road ever shows of it at once, and every item, passed or
// collected, goes back to its pool.
TEST(VerifiedDriverTest, PoolsHoldWhatTheCourseShowsAtOnceAndGetItAllBack) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  for (int32_t i = 0; i < 240; ++i) {
    AddItem(course, i % 3 == 0 ? Kind::Forbidden : Kind::Litter, i % 4, 20'000 + 1'500 * i);
  }
  f.Play(course, /*shield=*/1'000);
  const engine::Scene& scene = f.scene;
  const ModelTemplates& litter = f.world->rig.art->litter;
  std::vector<size_t> stocked;
  for (size_t m = 0; m < litter.size(); ++m) {
    // The most items of this model within the stretch an item lives on.
    std::vector<float> zs;
    for (const VerifiedItem& r : course.items) {
      if (r.kind == static_cast<int32_t>(Kind::Litter) && static_cast<size_t>(r.id) % litter.size() == m) {
        zs.push_back(static_cast<float>(r.z) / 1000);
      }
    }
    size_t most = 0;
    for (const float from : zs) {
      most = std::max<size_t>(most, std::count_if(zs.begin(), zs.end(), [from](float z) {
                                return z >= from && z - from <= 169;
                              }));
    }
    SCOPED_TRACE(m);
    stocked.push_back(scene.PooledCount(*litter[m]));
    EXPECT_GE(stocked.back(), most);
  }
  while (!f.Sim().ended && f.Sim().travel < 400'000) f.Frames(1, OneStep);
  for (size_t m = 0; m < litter.size(); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(scene.PooledCount(*litter[m]), stocked[m]);
  }
}

}  // namespace
}  // namespace qor::testing
