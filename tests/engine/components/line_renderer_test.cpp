/*
 * Checks how a line's points are placed by its node or taken as world positions, and how looping
 * changes the segment count.
 */
#include "engine/components/line_renderer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "../math/math_expect.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

TEST(LineRenderer, LocalPointsMoveWithTheNodeAndLoopsClose) {
  Scene scene;
  Node& ring = scene.CreateNode("ring");
  ring.SetLocalPosition({0, 1, 0});
  ring.SetLocalRotation(Euler(0, 0, 90));
  auto& line = ring.AddComponent<LineRenderer>();
  line.points = {{0.72f, 0, 0}, {0, 0, 0.72f}, {-0.72f, 0, 0}};
  line.loop = true;
  // Three points make two segments, and the loop adds a closing one.
  EXPECT_EQ(line.SegmentCount(), 3u);
  // The turn takes (0.72, 0, 0) to (0, 0.72, 0), and the node's height adds 1.
  EXPECT_TRUE(VecNear(line.WorldPoint(0), {0, 1.72f, 0}));  // x turned onto y
  EXPECT_THROW(line.WorldPoint(3), std::out_of_range);
  line.useWorldSpace = true;
  EXPECT_TRUE(VecNear(line.WorldPoint(0), {0.72f, 0, 0}));
  line.loop = false;
  EXPECT_EQ(line.SegmentCount(), 2u);
}

}  // namespace
}  // namespace qor::engine
