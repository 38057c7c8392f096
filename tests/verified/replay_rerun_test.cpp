/*
 * Steps a VerifiedRun through RerunReplay on a hand-made course and watches the state through the
 * callback, which runs once after each step taken. One test covers how inputs are applied, the
 * other where stepping stops.
 */
#include "verified/replay_rerun.h"

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

std::shared_ptr<const VerifiedCourse> OpenRoad() {
  auto course = std::make_shared<VerifiedCourse>();
  course->version = 1;
  for (int32_t i = 1; i <= StageCount; ++i)
    course->ends.push_back(i * 100'000'000);
  return course;
}

TEST(RerunReplay, InputsSetTheLaneFromTheirTickOnAndJumpOnlyThere) {
  VerifiedRun run(OpenRoad(), 0, 2);
  VerifiedReplay replay;
  replay.ticks = 40;
  replay.inputs = {{3, 0, false}, {5, 0, true}, {35, 3, false}};
  std::vector<int32_t> xs;
  std::vector<int32_t> jumpIndices;
  RerunReplay(run, replay, [&](const VerifiedRun& model, const std::vector<int32_t>&) {
    xs.push_back(model.State().x);
    jumpIndices.push_back(model.State().jumpIndex);
  });
  ASSERT_EQ(xs.size(), 40u);
  EXPECT_EQ(xs[0], 1075);        // steps 1 and 2 hold lane 2
  EXPECT_EQ(xs[2], 1075 - 273);  // step 3 heads for lane 0
  EXPECT_EQ(jumpIndices[3], -1);
  EXPECT_EQ(jumpIndices[4], 1);     // the jump of step 5
  // The jump of step 5 lands at step 30, so a request still held then would spend the second jump
  // at step 31.
  EXPECT_EQ(run.State().jumps, 1);  // only one jump was asked for
  EXPECT_GT(xs[39], xs[33]);        // heading for lane 3 again
  EXPECT_EQ(run.State().tick, 40);
}

TEST(RerunReplay, StopsAtTheEndOfTheRun) {
  auto course = std::make_shared<VerifiedCourse>(*OpenRoad());
  // At 350 a step the runner is at 3150 after step 9, within 450 of this rock, and has no shield
  // to absorb it.
  course->items.push_back(VerifiedItem{0, 2, 2, 3500, 1, 500, 1000, 0});
  VerifiedRun run(course, 0, 0);
  VerifiedReplay replay;
  replay.ticks = 500;
  int steps = 0;
  RerunReplay(run, replay, [&](const VerifiedRun&, const std::vector<int32_t>&) { ++steps; });
  EXPECT_TRUE(run.State().ended);
  EXPECT_EQ(steps, run.State().tick);
  EXPECT_LT(steps, 20);
}

}  // namespace
}  // namespace qor
