// What a frame leaves in memory and what it shades, as a phone's GPU sees
// it: the multisampled image and depth are dropped once resolved, the sun's
// depth map follows the resolution and the shadows' quality, and the
// fragment count adds up to what was drawn.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/offscreen_image.h"
#include "picture.h"
#include "render/gl/renderer.h"
#include "staged_run.h"

namespace qor::render {
namespace {

using gl::FrameStats;

constexpr int Width = 108;
constexpr int Height = 240;

class PhoneFrameTest : public testing::PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    if (IsSkipped()) return;
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    if (maker != nullptr) maker->Renderer().CountFragments(false);
  }

  // Draws the scene's frame (or `list`, when given) and reads it back.
  FrameStats Draw(const engine::Scene& scene, int width, int height,
                  std::vector<std::uint8_t>* pixels = nullptr) {
    app::OffscreenImage image(width, height);
    const FrameStats stats =
        maker->Renderer().Render(scene, width, height, nullptr, image.Framebuffer());
    if (pixels != nullptr) *pixels = image.ReadRgba();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return stats;
  }
  FrameStats Submit(const DrawList& list, int width, int height) {
    app::OffscreenImage image(width, height);
    const FrameStats stats =
        maker->Renderer().Submit(list, width, height, nullptr, image.Framebuffer());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return stats;
  }
};

// What is written out: the sun's map, the resolved image and the output;
// the multisampled colour and depth are discarded (and every discard is one
// the driver accepts).
TEST_F(PhoneFrameTest, OnlyWhatIsReadAgainIsKept) {
  testing::StagedRun run(1, 2.0f, Width, Height);
  const FrameStats stats = Draw(run.Scene(), Width, Height);
  const int samples = maker->Renderer().Samples();
  const long long pixels = static_cast<long long>(Width) * Height;
  ASSERT_GT(stats.shadowMapSide, 0) << "stage 1 has the sun's shadows";
  const long long shadowMap = static_cast<long long>(stats.shadowMapSide) * stats.shadowMapSide * 4;
  EXPECT_EQ(stats.storedBytes, shadowMap + pixels * 4 + pixels * 4);
  EXPECT_EQ(stats.discardedBytes, 2 * pixels * samples * 4);
}

TEST_F(PhoneFrameTest, TheSunsMapFollowsTheResolutionAndTheQuality) {
  struct Case {
    int width, height, quality, side;
  };
  for (const Case& c : {Case{108, 240, 2, 512}, Case{360, 800, 2, 1024}, Case{360, 800, 1, 512},
                        Case{450, 1000, 1, 512}, Case{450, 1000, 2, 1024}}) {
    testing::StagedRun run(1, 2.0f, c.width, c.height);
    run.Scene().Render().shadowQuality = c.quality;
    EXPECT_EQ(Draw(run.Scene(), c.width, c.height).shadowMapSide, c.side)
        << c.width << "x" << c.height << " at quality " << c.quality;
  }
}

// The counts of frames whose every fragment is known: the sky covers the
// picture once and the copy to the output once more; without a sky only
// the copy is left.
TEST_F(PhoneFrameTest, CountsEveryFragmentOfAKnownFrame) {
  testing::StagedRun run(1, 2.0f, Width, Height);
  Draw(run.Scene(), Width, Height);
  DrawList list = maker->Renderer().LastDrawList();
  ASSERT_NE(list.sky, nullptr);
  ASSERT_LE(list.imagePasses.size(), 1u);
  list.opaque.clear();
  list.opaqueBatches.clear();
  list.blended.clear();
  list.shadowCasters.clear();
  list.generated.clear();
  list.generatedVertices.clear();
  maker->Renderer().CountFragments(true);
  const long long pixels = static_cast<long long>(Width) * Height;
  EXPECT_EQ(Submit(list, Width, Height).fragments, 2 * pixels);
  list.sky = nullptr;
  EXPECT_EQ(Submit(list, Width, Height).fragments, pixels);
  EXPECT_EQ(Submit(list, Width / 2, Height / 2).fragments, pixels / 4)
      << "the copy is at the output's size";
}

// A real frame shades the sun's map, the sky, its surfaces (the road and
// verges at least once more over the picture, never dozens of layers) and
// the copy, and counting leaves the next pictures as they were.
TEST_F(PhoneFrameTest, CountsARealFrameAndLeavesLaterPicturesAlone) {
  testing::StagedRun run(10, 2.0f, Width, Height);
  std::vector<std::uint8_t> before, after;
  const FrameStats drawn = Draw(run.Scene(), Width, Height, &before);
  EXPECT_EQ(drawn.fragments, -1) << "not counting";
  maker->Renderer().CountFragments(true);
  const FrameStats counted = Draw(run.Scene(), Width, Height);
  maker->Renderer().CountFragments(false);
  Draw(run.Scene(), Width, Height, &after);
  EXPECT_TRUE(before == after) << "a counted frame changed the next picture";
  EXPECT_EQ(counted.drawCalls, drawn.drawCalls);
  const long long pixels = static_cast<long long>(Width) * Height;
  const long long shadowMap = static_cast<long long>(counted.shadowMapSide) * counted.shadowMapSide;
  EXPECT_GT(counted.shadowFragments, 0);
  EXPECT_LT(counted.shadowFragments, 4 * shadowMap) << "casters overlap, but not in dozens";
  const long long scene = counted.fragments - counted.shadowFragments - pixels;  // less the copy
  EXPECT_GT(scene, 2 * pixels) << "the sky, and the road and verges over it";
  EXPECT_LT(scene, 10 * pixels);
}

}  // namespace
}  // namespace qor::render
