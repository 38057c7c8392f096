// The sun's depth map follows the render resolution and the shadows' quality.

#include "render/shadow_map_size.h"

#include <gtest/gtest.h>

namespace qor::render {
namespace {

TEST(ShadowMapSizeTest, FollowsTheRenderSideAndTheQuality) {
  struct Case {
    int renderSide, quality, side;
  };
  for (const Case& c : {
           Case{2000, 2, 2048},  // the phone's 900x2000: the map it always had
           Case{1422, 2, 1536},  // the telemetry's floor, 640 wide
           Case{1200, 2, 1280},
           Case{800, 2, 1024},
           Case{2000, 1, 1024},
           Case{2000, 0, 512},
           Case{1422, 0, 512},   // never below the least that still shows a shadow
           Case{4800, 2, 2048},  // nor above the most
           Case{2048, 2, 2048},
           Case{2049, 2, 2048},
           Case{1, 2, 512},
           Case{2000, 7, 2048},  // a quality out of range counts as the nearest
           Case{2000, -1, 512},
       }) {
    EXPECT_EQ(ShadowMapSide(c.renderSide, c.quality), c.side)
        << c.renderSide << " pixels at quality " << c.quality;
  }
}

}  // namespace
}  // namespace qor::render
