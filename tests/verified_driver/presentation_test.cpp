// What an ordinary run and a verified run show alike: the camera follows the
// runner to the same seat in both, and only the ordinary run's camera shakes
// after a knock.

#include "world/presentation.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "verified_driver/driver_fixture.h"

namespace qor::testing {
namespace {

enum class RunKind { Ordinary, Verified };

// Starts a run of `kind` on an empty road, past the countdown.
void StartEmpty(DriverFixture& f, RunKind kind) {
  if (kind == RunKind::Verified) {
    f.Play(EmptyCourse());
  } else {
    f.Start();
    f.PastCountdown();
    f.QuietRoad();
  }
}

glm::vec3 CameraAt(const DriverFixture& f) {
  return f.world->rig.cam->GetNode().Position();
}

class PresentationTest : public ::testing::TestWithParam<RunKind> {};

TEST_P(PresentationTest, CameraSettlesAtItsSeatBehindTheRunnersLane) {
  DriverFixture f;
  StartEmpty(f, GetParam());
  f.PressKey(engine::Key::RightArrow);
  f.Frames(180);
  const glm::vec3 seat = CameraSeatFor(LaneX(3));
  const glm::vec3 at = CameraAt(f);
  EXPECT_NEAR(f.world->rig.runner->Position().x, LaneX(3), 1e-3f);
  EXPECT_NEAR(at.x, seat.x, 1e-3f);
  EXPECT_NEAR(at.y, seat.y, 1e-4f);
  EXPECT_NEAR(at.z, seat.z, 1e-4f);
}

TEST_P(PresentationTest, OnlyTheOrdinaryCameraShakesAfterAKnock) {
  // Twice the same frames, the second time after a knock: the shake moves
  // the ordinary camera off its path and wears off; the verified camera
  // keeps its path and leaves the shake as it was.
  const auto play = [](bool knocked, float& shakeAfter) {
    DriverFixture f;
    StartEmpty(f, GetParam());
    if (knocked) f.world->flow.shake = 0.4f;
    f.Frames(6);
    shakeAfter = f.world->flow.shake;
    return CameraAt(f);
  };
  float calm = 0;
  float shaken = 0;
  const glm::vec3 still = play(false, calm);
  const glm::vec3 moved = play(true, shaken);
  if (GetParam() == RunKind::Ordinary) {
    EXPECT_NE(still, moved);
    EXPECT_NEAR(shaken, 0.4f - 6.0f / 60, 1e-5f);
  } else {
    EXPECT_EQ(still, moved);
    EXPECT_EQ(shaken, 0.4f);
  }
  EXPECT_EQ(calm, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PresentationTest,
                         ::testing::Values(RunKind::Ordinary, RunKind::Verified),
                         [](const ::testing::TestParamInfo<RunKind>& kind) {
                           return kind.param == RunKind::Ordinary ? "Ordinary" : "Verified";
                         });

}  // namespace
}  // namespace qor::testing
