/*
 * Checks that a recorder fed the lane and jump of every tick keeps only the ticks that matter, and
 * that the resulting replay reproduces the run. Replays are compared as JSON text, which covers
 * every written field at once. The last test closes the loop from played run to recorder to
 * re-run.
 */
#include "verified/replay_recorder.h"

#include <gtest/gtest.h>

#include <memory>

#include "verified/replay_rerun.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

std::string Text(const VerifiedReplay& replay) {
  return ToJson(replay).dump();
}

TEST(ReplayRecorder, RecordsLaneChangesAndJumpsOnly) {
  ReplayRecorder recorder;
  // Lane 2 is where a run starts, so holding it from tick 1 is no change and leaves no input.
  for (int32_t tick = 1; tick <= 5; ++tick)
    recorder.Record(tick, 2, false);
  EXPECT_EQ(Text(recorder.Replay(5)), R"({"version":1,"ticks":5,"inputs":[]})");

  ReplayRecorder holding;
  for (int32_t tick = 1; tick <= 4; ++tick)
    holding.Record(tick, 3, false);
  EXPECT_EQ(Text(holding.Replay(4)),
            R"({"version":1,"ticks":4,"inputs":[{"tick":1,"lane":3,"jump":false}]})");

  ReplayRecorder jumping;
  jumping.Record(1, 2, false);
  // The lane is unchanged here; the jump alone makes tick 2 an input.
  jumping.Record(2, 2, true);
  EXPECT_EQ(Text(jumping.Replay(2)),
            R"({"version":1,"ticks":2,"inputs":[{"tick":2,"lane":2,"jump":true}]})");
}

TEST(ReplayRecorder, LaterReplaysRepeatEarlierInputs) {
  ReplayRecorder recorder;
  recorder.Record(1, 1, false);
  // Kept as text, so recording tick 2 cannot alter what is compared below.
  const std::string first = Text(recorder.Replay(1));
  recorder.Record(2, 0, false);
  const VerifiedReplay& second = recorder.Replay(2);
  EXPECT_EQ(first, R"({"version":1,"ticks":1,"inputs":[{"tick":1,"lane":1,"jump":false}]})");
  ASSERT_EQ(second.inputs.size(), 2u);
  EXPECT_EQ(second.inputs[0].tick, 1);
  EXPECT_EQ(second.inputs[1].lane, 0);
}

// What is recorded while stepping re-runs to the same state.
TEST(ReplayRecorder, RecordedRunRerunsToTheSameState) {
  auto course = std::make_shared<VerifiedCourse>();
  course->version = 1;
  for (int32_t i = 1; i <= 10; ++i)
    course->ends.push_back(i * 5000);
  course->items.push_back(VerifiedItem{0, 0, 3, 4000, 1, 500, 0, 0});
  course->items.push_back(VerifiedItem{1, 2, 1, 9000, 2, 500, 1000, 0});
  VerifiedRun played(course, 0, 1);
  ReplayRecorder recorder;
  for (int32_t tick = 1; !played.State().ended && tick <= 400; ++tick) {
    const int32_t lane = tick < 30 ? 3 : (tick < 50 ? 1 : 2);
    const bool jump = tick == 12;
    // Ticks count from 1, and each is recorded with the same lane and jump that the step then
    // takes.
    recorder.Record(tick, lane, jump);
    played.Step(lane, jump);
  }
  // A replay holds inputs only, so course, shields and jumps must match those of the played run.
  VerifiedRun rerun(course, 0, 1);
  RerunReplay(rerun, recorder.Replay(played.State().tick));
  EXPECT_EQ(rerun.State(), played.State());
  // Guards against a run that touched nothing, where equal states would prove little.
  EXPECT_GT(played.State().score, 0);
}

}  // namespace
}  // namespace qor
