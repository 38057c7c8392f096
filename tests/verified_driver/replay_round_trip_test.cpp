// The round trip a host makes: the game plays a course under scripted input
// and sends its final replay; re-running that replay from the course alone
// reaches the state the game reported.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subtractive_random.h"
#include "support/verified_fixtures.h"
#include "verified/replay_rerun.h"
#include "verified_driver/driver_fixture.h"

namespace qor::testing {
namespace {

enum class Ending { Won, Hazard, Pit, Left };

struct Finish {
  float score = 0;
  int32_t level = 0;
  bool win = false;
};

struct Played {
  SentReplay replay;  // the last replay sent
  Finish finish;
  VerifiedState game;  // the game's simulation at the end
  Ending ending = Ending::Left;
  int32_t jumpsUsed = 0;
  int32_t shieldsUsed = 0;
};

// Plays `course` to its end; `script` acts before each frame and returns its
// frame time, or a negative value to leave the run.
Played Play(const VerifiedCourse& course, int32_t shield, int32_t jumps,
            const std::function<float(DriverFixture&, int32_t)>& script) {
  DriverFixture f;
  f.Play(course, shield, jumps);
  bool left = false;
  for (int32_t frame = 0; frame < 80'000 && !f.world->rig.run->Ended(); ++frame) {
    const float dt = script(f, frame);
    if (dt < 0) {
      f.world->Leave("");
      left = true;
      break;
    }
    f.Frames(1, dt);
  }
  Played played;
  const std::vector<SentReplay> sent = f.Replays();
  EXPECT_FALSE(sent.empty());
  if (!sent.empty()) played.replay = sent.back();
  const std::vector<std::string> finishes = f.MessagesOfType("finish");
  EXPECT_EQ(finishes.size(), 1u);
  if (!finishes.empty()) {
    const engine::Json json = engine::Json::parse(finishes.back());
    played.finish = {json.at("score").get<float>(), json.at("level").get<int32_t>(),
                     json.at("win").get<bool>()};
  }
  // The final replay goes out before the finish, and nothing after it.
  const std::vector<std::string> types = f.MessageTypes();
  size_t lastReplay = 0;
  size_t finish = 0;
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i] == "replay") lastReplay = i;
    if (types[i] == "finish") finish = i;
  }
  EXPECT_LT(lastReplay, finish);
  played.game = f.Sim();
  played.jumpsUsed = jumps - played.game.jumps;
  played.shieldsUsed = shield - played.game.shield;
  if (left) {
    played.ending = Ending::Left;
  } else if (played.game.completed == 10) {
    played.ending = Ending::Won;
  } else {
    // Lost: on a pit when the item the last step touched was one.
    played.ending = Ending::Hazard;
    VerifiedRun rerun(std::make_shared<const VerifiedCourse>(course), shield, jumps);
    RerunReplay(rerun, played.replay.replay,
                [&](const VerifiedRun& run, const std::vector<int32_t>& hits) {
                  if (run.State().ended && !hits.empty() &&
                      course.items.at(static_cast<size_t>(hits.back())).kind == 4) {
                    played.ending = Ending::Pit;
                  }
                });
  }
  return played;
}

// Re-runs the game's final replay and compares it with what the game said.
void ExpectSameOnRerun(const VerifiedCourse& course, int32_t shield, int32_t jumps,
                       const Played& played) {
  VerifiedRun rerun(std::make_shared<const VerifiedCourse>(course), shield, jumps);
  RerunReplay(rerun, played.replay.replay);
  const VerifiedState& state = rerun.State();
  EXPECT_EQ(state.tick, played.replay.replay.ticks);
  EXPECT_EQ(static_cast<float>(state.banked), played.finish.score);
  EXPECT_EQ(state.stage, played.finish.level);
  EXPECT_EQ(state.ended && state.completed == 10, played.finish.win);
  EXPECT_EQ(state, played.game);
}

// Follows a planner's replay exactly, one step per frame.
std::function<float(DriverFixture&, int32_t)> Follow(const VerifiedReplay& plan) {
  return [&plan, next = size_t{0}](DriverFixture& f, int32_t) mutable {
    const int32_t tick = f.Sim().tick + 1;
    if (next < plan.inputs.size() && plan.inputs[next].tick == tick) {
      f.world->motion.targetLane = plan.inputs[next].lane;
      if (plan.inputs[next].jump) f.world->Jump("");
      ++next;
    }
    return OneStep;
  };
}

// Arrow keys and jumps at random frames, at uneven frame times.
std::function<float(DriverFixture&, int32_t)> Wander(int32_t seed, int32_t leaveAt = -1) {
  auto random = std::make_shared<engine::SubtractiveRandom>(seed);
  return [random, leaveAt](DriverFixture& f, int32_t frame) {
    if (frame == leaveAt) return -1.0f;
    constexpr float Times[] = {1.0f / 60, 1.0f / 30, 0.05f, 0.02f, 0.045f};
    const int32_t roll = random->Next(100);
    if (roll < 6) f.input.PressKey(engine::Key::LeftArrow);
    if (roll >= 6 && roll < 12) f.input.PressKey(engine::Key::RightArrow);
    if (roll == 50) f.world->Jump("");
    return Times[random->Next(5)];
  };
}

CourseShape Shape(int32_t seed) {
  CourseShape shape;
  shape.seed = seed;
  shape.stageLength = 30000;
  shape.lastStageLength = 30000;
  return shape;
}

TEST(ReplayRoundTripTest, PlannedRunsOfTwentySeeds) {
  int32_t won = 0;
  int32_t jumped = 0;
  for (int32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    const VerifiedCourse course = MakeCourse(Shape(seed));
    const int32_t shield = seed % 3;
    const int32_t jumps = seed % 4;
    const VerifiedReplay plan =
        PlanReplay(std::make_shared<const VerifiedCourse>(course), shield, jumps, 36000);
    const Played played = Play(course, shield, jumps, Follow(plan));
    // The game recorded exactly what was played.
    EXPECT_EQ(played.replay.replay.ticks, plan.ticks);
    ASSERT_EQ(played.replay.replay.inputs.size(), plan.inputs.size());
    for (size_t i = 0; i < plan.inputs.size(); ++i) {
      EXPECT_EQ(played.replay.replay.inputs[i].tick, plan.inputs[i].tick);
      EXPECT_EQ(played.replay.replay.inputs[i].lane, plan.inputs[i].lane);
      EXPECT_EQ(played.replay.replay.inputs[i].jump, plan.inputs[i].jump);
    }
    ExpectSameOnRerun(course, shield, jumps, played);
    won += played.ending == Ending::Won ? 1 : 0;
    jumped += played.jumpsUsed > 0 || played.shieldsUsed > 0 ? 1 : 0;
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(jumped, 0);
}

TEST(ReplayRoundTripTest, WanderingRunsAtUnevenFrameTimes) {
  int32_t hazard = 0;
  for (int32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    const VerifiedCourse course = MakeCourse(Shape(seed));
    const Played played = Play(course, 1, 2, Wander(seed));
    ExpectSameOnRerun(course, 1, 2, played);
    hazard += played.ending == Ending::Hazard ? 1 : 0;
  }
  EXPECT_GT(hazard, 0);
}

TEST(ReplayRoundTripTest, RunLeftByTheHost) {
  const VerifiedCourse course = MakeCourse(Shape(4));
  const Played played = Play(course, 5, 5, Wander(4, 120));
  EXPECT_EQ(played.ending, Ending::Left);
  EXPECT_FALSE(played.finish.win);
  ExpectSameOnRerun(course, 5, 5, played);
}

TEST(ReplayRoundTripTest, RunLostInAPit) {
  VerifiedCourse course = EmptyCourse(60000);
  course.waves.push_back(VerifiedWave{18000, 1, 1, 3, true, false});
  AddItem(course, Kind::Litter, 3, 6000);
  AddItem(course, Kind::Pit, 3, 18000);
  const Played played = Play(course, 2, 0, [](DriverFixture& f, int32_t frame) {
    if (frame == 3) f.input.PressKey(engine::Key::RightArrow);
    return frame % 2 == 0 ? 0.05f : 1.0f / 60;
  });
  EXPECT_EQ(played.ending, Ending::Pit);
  EXPECT_EQ(played.game.shield, 2);  // shields do not help in a pit
  ExpectSameOnRerun(course, 2, 0, played);
}

}  // namespace
}  // namespace qor::testing
