/*
 * Feeds JSON messages to a HudState and checks what it remembers. The caller passes the time with
 * each message, so the tests pick their own seconds and never wait. A new snapshot replaces the
 * last one, while rewards pile up until they expire or too many have come.
 */
#include "player/hud_state.h"

#include <gtest/gtest.h>

namespace qor::player {
namespace {

constexpr const char* Hud =
    R"({"type":"hud","name":"Green Avenue","score":12.0,"banked":40.0,"level":2,"bag":3,)"
    R"("missed":1,"shield":2,"jumps":1,"progress":0.25,"countdown":0.0,"sapling":true})";

TEST(HudState, KeepsTheLatestSnapshotFieldByField) {
  HudState state;
  EXPECT_FALSE(state.Snapshot().has_value());
  state.Receive(Hud, 1.0);
  ASSERT_TRUE(state.Snapshot().has_value());
  const HudSnapshot& hud = *state.Snapshot();
  EXPECT_EQ(hud.name, "Green Avenue");
  EXPECT_FLOAT_EQ(hud.score, 12);
  EXPECT_FLOAT_EQ(hud.banked, 40);
  EXPECT_EQ(hud.level, 2);
  EXPECT_EQ(hud.bag, 3);
  EXPECT_EQ(hud.missed, 1);
  EXPECT_EQ(hud.shield, 2);
  EXPECT_EQ(hud.jumps, 1);
  EXPECT_FLOAT_EQ(hud.progress, 0.25f);
  EXPECT_TRUE(hud.sapling);
}

TEST(HudState, RewardsFloatForAWhileThenExpire) {
  HudState state;
  state.Receive(R"({"type":"reward","points":5.0,"planting":false,"x":0.4,"y":0.7})", 2.0);
  state.Receive(R"({"type":"reward","points":50.0,"planting":true,"x":0.6,"y":0.6})", 2.5);
  ASSERT_EQ(state.Rewards().size(), 2u);
  EXPECT_FLOAT_EQ(state.Rewards()[0].x, 0.4f);
  EXPECT_TRUE(state.Rewards()[1].planting);
  // The first reward is now exactly RewardSeconds old and must be gone, so the limit itself counts
  // as expired; the second is half a second younger and stays.
  state.Expire(2.0 + HudState::RewardSeconds);
  ASSERT_EQ(state.Rewards().size(), 1u);
  EXPECT_FLOAT_EQ(state.Rewards()[0].points, 50);
}

TEST(HudState, AFlurryOfRewardsKeepsOnlyTheNewest) {
  HudState state;
  // All hundred arrive at time 0, so age cannot thin them out, only the cap on their number. The
  // last has 100 points and must be at the back, so the oldest are dropped.
  for (int i = 0; i < 100; ++i) {
    state.Receive(R"({"type":"reward","points":)" + std::to_string(i + 1) + R"(,"x":0.5,"y":0.5})",
                  0.0);
  }
  ASSERT_LE(state.Rewards().size(), 24u);
  EXPECT_FLOAT_EQ(state.Rewards().back().points, 100);
}

TEST(HudState, FinishCheckpointAndTheCountdownsEnd) {
  HudState state;
  state.Receive(R"({"type":"hud","name":"A","countdown":0.5})", 1.0);
  EXPECT_FALSE(state.CountdownEndedAt().has_value());
  // The end is the time of the first message that shows 0 after a running countdown, here 1.6, not
  // the 1.5 that 1.0 + 0.5 would predict.
  state.Receive(R"({"type":"hud","name":"A","countdown":0.0})", 1.6);
  ASSERT_TRUE(state.CountdownEndedAt().has_value());
  EXPECT_DOUBLE_EQ(*state.CountdownEndedAt(), 1.6);

  state.Receive(R"({"type":"checkpoint","score":120.0,"level":1,"win":false})", 30.0);
  EXPECT_EQ(state.CheckpointLevel(), 1);
  EXPECT_DOUBLE_EQ(state.CheckpointAt(), 30.0);

  // The checkpoint carries the same fields as a finish, yet must not count as one.
  EXPECT_FALSE(state.Finish().has_value());
  state.Receive(R"({"type":"finish","score":120.0,"level":2,"win":false})", 40.0);
  ASSERT_TRUE(state.Finish().has_value());
  EXPECT_FLOAT_EQ(state.Finish()->score, 120);
  EXPECT_EQ(state.Finish()->level, 2);
  EXPECT_FALSE(state.Finish()->win);
}

TEST(HudState, IgnoresWhatItDoesNotShowAndWhatItCannotRead) {
  HudState state;
  state.Receive(Hud, 0.0);
  for (const char* text :
       {R"({"type":"ready"})", R"({"type":"pauseRequested"})", R"({"type":"replay","replay":{}})",
        "not json", "[1,2]", "", R"({"type":7})", R"({"type":"hud","name":5,"bag":"many"})"}) {
    SCOPED_TRACE(text);
    state.Receive(text, 0.0);
  }
  // The last one is a hud with unreadable fields: they fall back to defaults.
  ASSERT_TRUE(state.Snapshot().has_value());
  // The earlier snapshot had a name and a bag of 3. Getting "" and 0 shows that unreadable fields
  // do not keep their old values.
  EXPECT_EQ(state.Snapshot()->name, "");
  EXPECT_EQ(state.Snapshot()->bag, 0);
  EXPECT_TRUE(state.Rewards().empty());
  EXPECT_FALSE(state.Finish().has_value());
}

}  // namespace
}  // namespace qor::player
