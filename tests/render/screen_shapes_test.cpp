// The road on screens of every shape: a window narrower than a tall phone
// still shows all four lanes as the phone does, its view widening upward
// and downward instead of losing the outer lanes.

#include "picture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/components/camera.h"
#include "staged_run.h"

namespace qor::render {
namespace {

using testing::Picture;
using testing::PixelOf;

using ScreenShapesTest = testing::PictureFixture;

// Both outer lanes where the runner meets what comes (10 units ahead).
constexpr float OuterLanes[] = {-3.225f, 3.225f};
constexpr float Ahead = 10.0f;

TEST_F(ScreenShapesTest, EveryLaneIsInViewAtAnyAspectAsOnATallPhone) {
  struct Shape {
    int width, height;
  };
  const auto name = [](const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
  };
  // The phone's picture of the outer lanes, to compare the others with.
  testing::StagedRun phone(1, 0.5f, 540, 1200);
  EXPECT_EQ(phone.Scene().MainCamera()->DrawnFieldOfView(), 58.0f) << "drawn as it always was";
  const Picture tall = maker->Render(phone.Scene(), 540, 1200);
  std::vector<engine::Color> expected;
  for (const float x : OuterLanes) {
    const glm::vec3 lane = PixelOf(phone.Scene(), tall, {x, 0.0f, Ahead});
    expected.push_back(tall.MeanAround(static_cast<int>(lane.x), static_cast<int>(lane.y), 0));
  }

  for (const Shape& shape : {Shape{320, 1200}, Shape{160, 1200}, Shape{90, 900}, Shape{1200, 540}}) {
    SCOPED_TRACE(name(shape));
    testing::StagedRun run(1, 0.5f, shape.width, shape.height);
    const Picture picture = maker->Render(run.Scene(), shape.width, shape.height);
    testing::Keep(picture, "shape-" + name(shape));
    for (size_t i = 0; i < std::size(OuterLanes); ++i) {
      const glm::vec3 lane = PixelOf(run.Scene(), picture, {OuterLanes[i], 0.0f, Ahead});
      ASSERT_GE(lane.x, 0.0f) << OuterLanes[i];
      ASSERT_LT(lane.x, static_cast<float>(picture.width)) << OuterLanes[i];
      const engine::Color seen =
          picture.MeanAround(static_cast<int>(lane.x), static_cast<int>(lane.y), 0);
      EXPECT_LT(testing::Distance(seen, expected[i]), 0.06f) << OuterLanes[i];
    }
  }
}

}  // namespace
}  // namespace qor::render
