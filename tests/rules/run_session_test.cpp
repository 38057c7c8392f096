/*
 * Drives a RunSession through its operations and checks the state it reports and the events it
 * raises. Most tests call the session directly, with ReachStage moving it to a stage where an item
 * is worth a known amount and Recorded keeping the events in order. Events pile up from
 * construction on, so tests clear them before the part they judge. The ApplyVerifiedTest cases
 * instead step a VerifiedRun over a small course and copy it into the session, which raises events
 * for what changed since the last copy.
 */
#include "rules/run_session.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "verified/verified_run.h"

namespace qor {
namespace {

// A session with a recorder of the events it raises.
struct Recorded {
  RunSession session;
  std::vector<RunEvent> events;
  // The handler holds this object's address, so a Recorded has to stay where it was built.
  Recorded() {
    session.Changed.Subscribe([this](const RunEvent& e) { events.push_back(e); });
  }
};

// Each stage completed on the way raises a checkpoint and banks the score. The target must be 10
// at most and the session still running: the stage stops at 10 and an ended session ignores
// CompleteStage, so otherwise the loop would not finish.
void ReachStage(RunSession& session, int32_t stage) {
  while (session.Stage() < stage)
    session.CompleteStage();
}

TEST(RunSession, StartsWithTheRecordDefaults) {
  const RunSession session;
  EXPECT_EQ(session.Stage(), 1);
  EXPECT_EQ(session.Score(), 0);
  EXPECT_EQ(session.Banked(), 0);
  EXPECT_EQ(session.Cap(), 1000);
  EXPECT_EQ(session.Shield(), 0);
  EXPECT_EQ(session.Jumps(), 0);
  EXPECT_EQ(session.BagCount(), 0);
  EXPECT_FALSE(session.HasSapling());
  EXPECT_EQ(session.MissedPits(), 0);
  EXPECT_FALSE(session.Ended());
  EXPECT_FALSE(session.Won());
}

TEST(RunSession, ConfigureClampsPowerUpsAndRoundsTheCapDown) {
  struct Case {
    float cap;
    int32_t shield, jumps;
    float expectedCap;
    int32_t expectedShield, expectedJumps;
  };
  // The cap is held to 0 to 1000 and loses its fraction, so 999.9 gives 999 and 0.5 gives 0; a NaN
  // cap also becomes 0. Shield and jumps are each held to 0 to 3, even at the limits of int32_t.
  const Case cases[] = {
      {999.9f, 5, -2, 999, 3, 0},
      {5000, 3, 3, 1000, 3, 3},
      {-3, -1, 1, 0, 0, 1},
      {0.5f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, 0, 3},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RunSession session;
    session.Configure(c.cap, c.shield, c.jumps);
    EXPECT_EQ(session.Cap(), c.expectedCap) << c.cap;
    EXPECT_EQ(session.Shield(), c.expectedShield);
    EXPECT_EQ(session.Jumps(), c.expectedJumps);
  }
}

TEST(RunSession, LitterCreditsWholePointsAndCarriesTheFraction) {
  RunSession session;
  ReachStage(session, 5);  // 1.5 points an item
  std::vector<float> scores;
  for (int i = 0; i < 3; ++i) {
    session.CollectLitter();
    scores.push_back(session.Score());
  }
  // The exact totals are 1.5, 3 and 4.5. The half point left by the first item completes a whole
  // one with the second, hence steps of 1, 2 and 1.
  EXPECT_EQ(scores, (std::vector<float>{1, 3, 4}));
  EXPECT_EQ(session.BagCount(), 3);
}

TEST(RunSession, CapSwallowsPointsButTheBagStillCounts) {
  RunSession session;
  session.Configure(10, 0, 0);
  ReachStage(session, 5);
  for (int i = 0; i < 6; ++i)
    session.CollectLitter();  // 1.5 each
  // Six items at 1.5 make exactly 9, so no fraction is carried into stage 7 and the score sits one
  // point under the cap of 10.
  ASSERT_EQ(session.Score(), 9);
  ReachStage(session, 7);
  session.CollectLitter();
  EXPECT_EQ(session.Score(), 10);  // 9 + 2 is capped, the extra point dropped
  session.CollectLitter();
  EXPECT_EQ(session.Score(), 10);
  EXPECT_EQ(session.BagCount(), 8);

  // With a cap of 0 neither litter nor a planted sapling may lift the score.
  RunSession zeroCap;
  zeroCap.Configure(0, 0, 0);
  zeroCap.CollectLitter();
  zeroCap.CollectSapling();
  zeroCap.EnterPit();
  EXPECT_EQ(zeroCap.Score(), 0);
}

TEST(RunSession, LosingForfeitsTheUnbankedPointsAndFinishesOnce) {
  Recorded run;
  ReachStage(run.session, 3);
  run.events.clear();
  for (int i = 0; i < 25; ++i)
    run.session.CollectLitter();
  run.session.CompleteStage();  // banks 25 in stage 3
  // Drops the checkpoint just raised, so that only what losing raises is left to count.
  run.events.clear();
  for (int i = 0; i < 15; ++i)
    run.session.CollectLitter();
  ASSERT_EQ(run.session.Score(), 40);
  run.session.Lose();
  run.session.Lose();
  // Of the 40 points, the 15 collected since the checkpoint go and the banked 25 stay. The second
  // Lose neither changes the score nor raises another finish.
  EXPECT_EQ(run.session.Score(), 25);
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_EQ(run.events[0], (RunEvent{"finish", 25, 4, false}));
}

TEST(RunSession, CompletingStageTenWins) {
  Recorded run;
  ReachStage(run.session, 10);
  run.events.clear();
  for (int i = 0; i < 120; ++i)
    run.session.CollectLitter();  // 2.5 each: 300
  ASSERT_EQ(run.session.Score(), 300);
  run.session.CompleteStage();
  EXPECT_EQ(run.session.Banked(), 300);
  // There is no stage 11: the last completion ends the run and leaves the stage at 10.
  EXPECT_EQ(run.session.Stage(), 10);
  EXPECT_TRUE(run.session.Ended());
  EXPECT_TRUE(run.session.Won());
  // The checkpoint comes before the finish and does not yet say the run is won.
  EXPECT_EQ(run.events,
            (std::vector<RunEvent>{{"checkpoint", 300, 10, false}, {"finish", 300, 10, true}}));
}

TEST(RunSession, CheckpointHandlersSeeTheStageBeingCompleted) {
  RunSession session;
  std::vector<int32_t> stagesSeen;
  // The handler runs inside CompleteStage and reads the session itself, so it sees the stage
  // number before it advances: 1 and 2, although the session ends up in stage 3.
  session.Changed.Subscribe([&](const RunEvent&) { stagesSeen.push_back(session.Stage()); });
  session.CompleteStage();
  session.CompleteStage();
  EXPECT_EQ(stagesSeen, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(session.Stage(), 3);
}

// Banking and advancing must not depend on anyone listening to Changed.
TEST(RunSession, WithoutHandlersStagesStillBankAndAdvance) {
  RunSession session;
  session.CollectLitter();
  session.CompleteStage();
  EXPECT_EQ(session.Banked(), 1);
  EXPECT_EQ(session.Stage(), 2);
}

TEST(RunSession, PitsPlantCarriedSaplingsAndSwallowRunnersWithout) {
  Recorded bare;
  // With no sapling to plant, the pit ends the run at once, in stage 1 with no points.
  EXPECT_FALSE(bare.session.EnterPit());
  EXPECT_TRUE(bare.session.Ended());
  EXPECT_EQ(bare.events, (std::vector<RunEvent>{{"finish", 0, 1, false}}));

  RunSession planter;
  ReachStage(planter, 10);
  planter.CollectSapling();
  EXPECT_TRUE(planter.EnterPit());
  EXPECT_EQ(planter.Score(), 12);  // 12.5 credits 12 and carries 0.5
  EXPECT_FALSE(planter.HasSapling());
  planter.CollectSapling();
  EXPECT_TRUE(planter.EnterPit());
  // The carried 0.5 joins the second 12.5 to make 13 whole points, and 12 + 13 is 25.
  EXPECT_EQ(planter.Score(), 25);
}

TEST(RunSession, SaplingsDoNotStackAndAreLostAtPassedPits) {
  RunSession session;
  EXPECT_FALSE(session.PassPit());
  session.CollectSapling();
  session.CollectSapling();
  EXPECT_TRUE(session.HasSapling());
  // PassPit reports whether a sapling was lost. Two were collected but one pass takes all there
  // is, so the next pass returns false.
  EXPECT_TRUE(session.PassPit());
  EXPECT_FALSE(session.HasSapling());
  EXPECT_FALSE(session.PassPit());
  // Three passed pits, with and without a sapling, leave this count at 0.
  EXPECT_EQ(session.MissedPits(), 0);
}

TEST(RunSession, PowerUpsAreSpentOneAtATime) {
  RunSession session;
  session.Configure(1000, 1, 2);
  EXPECT_TRUE(session.Protect());
  EXPECT_FALSE(session.Protect());
  EXPECT_EQ(session.Shield(), 0);
  EXPECT_TRUE(session.Jump());
  EXPECT_TRUE(session.Jump());
  EXPECT_FALSE(session.Jump());
  EXPECT_EQ(session.Jumps(), 0);
}

TEST(RunSession, AfterTheEndEveryOperationIsANoOp) {
  Recorded run;
  run.session.Configure(1000, 2, 2);
  run.session.CollectSapling();
  run.session.Lose();
  // Removes the finish raised by Lose, so any event found at the end comes from a call made after
  // it.
  run.events.clear();
  EXPECT_FALSE(run.session.Protect());
  EXPECT_FALSE(run.session.Jump());
  EXPECT_FALSE(run.session.PassPit());
  EXPECT_FALSE(run.session.EnterPit());
  run.session.CollectLitter();
  run.session.CompleteStage();
  run.session.Lose();
  // Shield, jumps and sapling were all in hand, so the calls above were refused because the run
  // had ended, not for want of anything to spend.
  EXPECT_EQ(run.session.Shield(), 2);
  EXPECT_EQ(run.session.Jumps(), 2);
  EXPECT_EQ(run.session.BagCount(), 0);
  EXPECT_EQ(run.session.Stage(), 1);
  EXPECT_TRUE(run.session.HasSapling());
  EXPECT_TRUE(run.events.empty());
}

// A verified model stepped to a chosen state through a small course.
class ApplyVerifiedTest : public ::testing::Test {
 protected:
  // Moves both lists into the course and returns it as const, the form in which the model shares
  // it.
  static std::shared_ptr<const VerifiedCourse> Course(std::vector<int32_t> ends,
                                                      std::vector<VerifiedItem> items) {
    auto course = std::make_shared<VerifiedCourse>();
    course->version = 1;
    course->ends = std::move(ends);
    course->items = std::move(items);
    return course;
  }
};

TEST_F(ApplyVerifiedTest, CopiesTheModelAndRaisesAtMostOneCheckpointPerCall) {
  // Stages 1 to 3 end in steps 1 to 3; litter in step 2, a rock in step 4.
  const auto course = Course({300, 600, 1100, 10'000'000, 10'000'001, 10'000'002, 10'000'003,
                              10'000'004, 10'000'005, 10'000'006},
                             {{0, 0, 2, 850, 2, 500, 0, 0}, {1, 2, 2, 1700, 4, 500, 1000, 0}});
  // The model starts with no shield, so the rock can end the run, and with one jump, which must
  // later show up in the session. The far ends of stages 4 to 10 keep them out of reach in four
  // steps.
  VerifiedRun model(course, 0, 1);
  Recorded run;
  run.session.CollectLitter();  // the bag is the session's own

  model.Step(2, false);
  run.session.ApplyVerified(model);
  // The checkpoint carries the model's score of 0: the point the session earned from its own
  // litter has been replaced.
  EXPECT_EQ(run.events, (std::vector<RunEvent>{{"checkpoint", 0, 1, false}}));
  run.events.clear();
  model.Step(2, false);
  run.session.ApplyVerified(model);
  EXPECT_EQ(run.events, (std::vector<RunEvent>{{"checkpoint", 1, 2, false}}));
  EXPECT_EQ(run.session.Score(), 1);
  EXPECT_EQ(run.session.Stage(), 3);

  // Stage 3 completes and the rock ends the run before the next copy.
  run.events.clear();
  // Two steps without a copy between them make the next call report both a checkpoint and the
  // finish, in that order. The finish names stage 4, which had already begun.
  model.Step(2, false);
  model.Step(2, false);
  ASSERT_TRUE(model.State().ended);
  run.session.ApplyVerified(model);
  EXPECT_EQ(run.events,
            (std::vector<RunEvent>{{"checkpoint", 1, 3, false}, {"finish", 1, 4, false}}));
  EXPECT_TRUE(run.session.Ended());
  EXPECT_FALSE(run.session.Won());
  EXPECT_EQ(run.session.Stage(), 4);
  EXPECT_EQ(run.session.Jumps(), 1);
  // The model picked up litter too, as its score of 1 shows, yet the bag holds just the item
  // collected through the session.
  EXPECT_EQ(run.session.BagCount(), 1);
  EXPECT_EQ(run.session.Cap(), 1000);

  run.events.clear();
  run.session.ApplyVerified(model);  // nothing new
  EXPECT_TRUE(run.events.empty());
}

TEST_F(ApplyVerifiedTest, WonModelWinsTheSession) {
  VerifiedRun model(Course({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}), 0, 0);
  Recorded run;
  // Copying after each step lets every stage raise its own checkpoint, since one call raises at
  // most one. Ten checkpoints and the finish make the 11 events.
  while (!model.State().ended) {
    model.Step(2, false);
    run.session.ApplyVerified(model);
  }
  EXPECT_TRUE(run.session.Won());
  ASSERT_EQ(run.events.size(), 11u);
  EXPECT_EQ(run.events[9], (RunEvent{"checkpoint", 0, 10, false}));
  EXPECT_EQ(run.events[10], (RunEvent{"finish", 0, 10, true}));
}

}  // namespace
}  // namespace qor
