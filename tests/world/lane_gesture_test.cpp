/*
 * Drives one touch at a time through LaneGesture and checks which lane steps and jumps come out. A
 * touch starts with Begin, is fed by Move for x and Up for y, and finishes with End or Cancel. The
 * gesture remembers what the touch has already done, so a jump rules out later lane steps, a lane
 * step rules out a later jump, and either threshold scales with the screen width.
 */
#include "world/lane_gesture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qor {
namespace {

constexpr float Width = 1080;

// Moves the pointer through `xs` and returns the lane steps made.
std::vector<int32_t> Swipe(LaneGesture& gesture, std::vector<float> xs, float width = Width) {
  std::vector<int32_t> steps;
  for (const float x : xs) {
    if (const int32_t step = gesture.Move(x, width)) steps.push_back(step);
  }
  return steps;
}

TEST(LaneGesture, FirstStepNeedsAFractionOfTheWidthWithAPixelFloor) {
  struct Case {
    float width;
    float moved;
    int32_t step;
  };
  // At 1080 the threshold lies between 70 and 71 pixels, about 0.065 of the width. At 300 that
  // share is about 19.5, so the floor of 20 decides.
  const Case cases[] = {
      {1080, 71, +1}, {1080, 70, 0}, {1080, -71, -1}, {300, 20, +1}, {300, 19.5f, 0},
  };
  for (const Case& c : cases) {
    LaneGesture gesture;
    gesture.Begin(500, 1000, 0);
    EXPECT_EQ(gesture.Move(500 + c.moved, c.width), c.step) << c.width << " " << c.moved;
  }
}

TEST(LaneGesture, LongSwipeStepsOnceAndEachReversalStepsBack) {
  LaneGesture gesture;
  gesture.Begin(200, 1000, 0);
  // 260 is only 60 from the start; 300 is 100 away and steps. 400 and 500 add no step but carry
  // the turning point along.
  EXPECT_EQ(Swipe(gesture, {260, 300, 400, 500}), (std::vector<int32_t>{+1}));
  // Back by 81 from the turning point at 500 is not enough; 82 is.
  EXPECT_EQ(Swipe(gesture, {460, 419}), (std::vector<int32_t>{}));
  EXPECT_EQ(Swipe(gesture, {418}), (std::vector<int32_t>{-1}));
  EXPECT_EQ(Swipe(gesture, {300, 200, 100}), (std::vector<int32_t>{}));
  // The turning point followed the finger down to 100, so 190 is 90 back and passes the 82 needed.
  EXPECT_EQ(Swipe(gesture, {190}), (std::vector<int32_t>{+1}));
  EXPECT_EQ(Swipe(gesture, {190}), (std::vector<int32_t>{}));  // no movement
}

TEST(LaneGesture, UpwardSwipeJumpsOnceAndThenChangesNoLane) {
  LaneGesture gesture;
  gesture.Begin(500, 1000, 0);
  // y grows upward here, and the jump needs a tenth of the width: 108 pixels from 1000.
  EXPECT_FALSE(gesture.Up(1107, Width));
  EXPECT_TRUE(gesture.Up(1108, Width));
  EXPECT_FALSE(gesture.Up(1300, Width));
  EXPECT_TRUE(Swipe(gesture, {700, 900, 100}).empty());

  // On a narrow screen the 35-pixel floor rules, not a tenth of the width.
  LaneGesture narrow;
  narrow.Begin(100, 100, 0);
  EXPECT_FALSE(narrow.Up(134, 300));
  EXPECT_TRUE(narrow.Up(135, 300));
}

TEST(LaneGesture, LaneStepBlocksALaterJump) {
  LaneGesture gesture;
  gesture.Begin(500, 1000, 0);
  EXPECT_EQ(gesture.Move(600, Width), +1);
  EXPECT_FALSE(gesture.Up(1500, Width));
}

TEST(LaneGesture, ShortStillTouchIsATapTowardItsHalfOfTheScreen) {
  struct Case {
    float x;
    float seconds;
    float drift;
    int32_t step;
  };
  // 540 is exactly half of 1080 and counts as right. A touch of 0.4 s is too long for a tap, and a
  // drift of 75 pixels is still allowed.
  const Case cases[] = {
      {100, 0.2f, 0, -1}, {600, 0.2f, 0, +1}, {540, 0.2f, 0, +1},
      {100, 0.4f, 0, 0},  {100, 0.2f, 76, 0}, {100, 0.2f, 75, -1},
  };
  for (const Case& c : cases) {
    LaneGesture gesture;
    gesture.Begin(c.x, 1000, 5);
    EXPECT_EQ(gesture.End(c.x, 1000 + c.drift, Width, 5 + c.seconds), c.step) << c.x;
    // Tracking ends with the touch even when no step came of it.
    EXPECT_FALSE(gesture.Tracking());
  }
}

TEST(LaneGesture, SmallMoveThenReleaseIsJudgedByTheReleasePoint) {
  LaneGesture gesture;
  gesture.Begin(530, 1000, 0);
  EXPECT_EQ(gesture.Move(560, Width), 0);
  // The touch began left of 540 but ends right of it, so the step goes right.
  EXPECT_EQ(gesture.End(560, 1000, Width, 0.1f), +1);
}

TEST(LaneGesture, CancelledOrUnstartedTouchDoesNothing) {
  LaneGesture gesture;
  EXPECT_EQ(gesture.Move(900, Width), 0);
  EXPECT_FALSE(gesture.Up(5000, Width));
  EXPECT_EQ(gesture.End(100, 0, Width, 0), 0);
  gesture.Begin(100, 100, 0);
  gesture.Cancel();
  EXPECT_EQ(gesture.Move(900, Width), 0);
  EXPECT_EQ(gesture.End(100, 100, Width, 0.1f), 0);
}

TEST(LaneGesture, SwipeAfterATapDoesNotCountAsATap) {
  LaneGesture gesture;
  gesture.Begin(500, 1000, 0);
  EXPECT_EQ(gesture.Move(100, Width), -1);
  // Short and released on the left, yet it gives no second step because the swipe already made
  // one.
  EXPECT_EQ(gesture.End(100, 1000, Width, 0.1f), 0);
}

}  // namespace
}  // namespace qor
