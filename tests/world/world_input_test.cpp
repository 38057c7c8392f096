#include <gtest/gtest.h>

#include <vector>

#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

// A run past its countdown on a screen `width` pixels wide.
struct RunningWorld {
  explicit RunningWorld(int width) {
    fixture.scene.GetDisplay().SetNativeSize(width, width * 2);
    fixture.Start();
    fixture.PastCountdown();
    fixture.QuietRoad();
  }
  RunnerWorld& world() { return *fixture.world; }
  void Touch(glm::vec2 at) {
    fixture.input.PointerDown(at);
    fixture.Frames(1);
  }
  void Drag(glm::vec2 to) {
    fixture.input.PointerMove(to);
    fixture.Frames(1);
  }
  void Release(glm::vec2 at) {
    fixture.input.PointerUp(at);
    fixture.Frames(1);
  }
  WorldFixture fixture;
};

TEST(WorldInput, SwipesStepOneLaneOnEveryScreenWidth) {
  for (const int width : {300, 720, 1080, 1440}) {
    RunningWorld run(width);
    const float w = static_cast<float>(width);
    run.Touch(glm::vec2(0.5f * w, 200));
    run.Drag(glm::vec2(0.5f * w + 0.3f * w, 200));  // right, far
    EXPECT_EQ(run.world().motion.targetLane, 3) << width;
    run.Drag(glm::vec2(0.5f * w - 0.3f * w, 200));  // all the way back
    EXPECT_EQ(run.world().motion.targetLane, 2) << width;
    run.Release(glm::vec2(0.2f * w, 200));
    EXPECT_EQ(run.world().motion.targetLane, 2) << width;  // a swipe is not also a tap
  }
}

// Swipes toward either edge of the road step lane by lane and then stay in
// the edge lane, as the arrow keys do.
TEST(WorldInput, SwipesStopAtTheRoadsEdges) {
  struct Case {
    float toward;                // +1 right, -1 left
    std::vector<int32_t> lanes;  // the target lane after each swipe from lane 2
  };
  for (const Case& c : {Case{+1, {3, 3, 3}}, Case{-1, {1, 0, 0, 0}}}) {
    RunningWorld run(1080);
    for (size_t i = 0; i < c.lanes.size(); ++i) {
      run.Touch(glm::vec2(540, 200));
      run.Drag(glm::vec2(540 + c.toward * 300, 200));
      // Judged while the finger is still down, before the release's own step.
      EXPECT_EQ(run.world().motion.targetLane, c.lanes[i]) << c.toward << " swipe " << i;
      EXPECT_FLOAT_EQ(run.world().motion.targetX, LaneX(c.lanes[i])) << c.toward << " swipe " << i;
      run.Release(glm::vec2(540 + c.toward * 300, 200));
      EXPECT_EQ(run.world().motion.targetLane, c.lanes[i]) << c.toward << " swipe " << i;
    }
  }
}

TEST(WorldInput, TapStepsTowardTheTappedHalf) {
  RunningWorld run(1080);
  run.Touch(glm::vec2(100, 500));
  run.Release(glm::vec2(100, 500));
  EXPECT_EQ(run.world().motion.targetLane, 1);
  run.Touch(glm::vec2(900, 500));
  run.Release(glm::vec2(900, 500));
  EXPECT_EQ(run.world().motion.targetLane, 2);
}

// Telemetry renders a 1080-wide screen at 900, while touches arrive in the
// screen's own pixels: thresholds and the tap's middle line follow the
// screen the finger is on.
TEST(WorldInput, GesturesAreJudgedOnTheScreenTheFingerIsOn) {
  RunningWorld tap(1080);
  ASSERT_EQ(tap.fixture.scene.GetDisplay().ScreenWidth(), 900);
  tap.Touch(glm::vec2(500, 500));
  tap.Release(glm::vec2(500, 500));
  EXPECT_EQ(tap.world().motion.targetLane, 1);  // 500 lies left of the middle, 540

  RunningWorld swipe(1080);
  swipe.Touch(glm::vec2(500, 500));
  swipe.Drag(glm::vec2(560, 500));  // 60 pixels: below 0.065 x 1080 = 70.2
  EXPECT_EQ(swipe.world().motion.targetLane, 2);
  swipe.Drag(glm::vec2(571, 500));
  EXPECT_EQ(swipe.world().motion.targetLane, 3);

  RunningWorld jump(1080);
  jump.world().rig.run->Configure(1000, 0, 1);
  jump.Touch(glm::vec2(500, 300));
  jump.Drag(glm::vec2(500, 400));  // 100 up: below 0.1 x 1080
  EXPECT_EQ(jump.world().rig.run->Jumps(), 1);
  jump.Drag(glm::vec2(500, 410));
  EXPECT_EQ(jump.world().rig.run->Jumps(), 0);
}

TEST(WorldInput, UpwardSwipeJumpsOncePerJumpAndOnlyWhileActive) {
  WorldFixture counting;
  counting.Start(R"({"jump":3})");
  counting.world->Jump("");
  EXPECT_EQ(counting.world->rig.run->Jumps(), 3);  // the countdown is running

  RunningWorld run(1080);
  run.world().rig.run->Configure(1000, 0, 2);
  run.Touch(glm::vec2(500, 300));
  run.Drag(glm::vec2(520, 500));
  EXPECT_FLOAT_EQ(run.world().motion.jumpClock, 0.85f - 1.0f / 60);
  EXPECT_EQ(run.world().rig.run->Jumps(), 1);
  EXPECT_EQ(run.world().motion.targetLane, 2);  // a finger going up and sideways jumps only
  run.Release(glm::vec2(520, 500));
  run.Touch(glm::vec2(500, 300));
  run.Drag(glm::vec2(500, 500));  // a second jump swipe while in the air
  EXPECT_EQ(run.world().rig.run->Jumps(), 1);
}

TEST(WorldInput, PauseCancelsATouchUnderWay) {
  RunningWorld run(1080);
  run.Touch(glm::vec2(500, 300));
  run.world().Pause("1");
  run.world().Pause("0");
  run.Drag(glm::vec2(900, 300));
  EXPECT_EQ(run.world().motion.targetLane, 2);
}

}  // namespace
}  // namespace qor
