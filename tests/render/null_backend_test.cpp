// What reaches a backend through the seam: a staged frame's draw list, with
// its material values already resolved, into the null backend.

#include "render/null_backend.h"

#include <gtest/gtest.h>

#include "render/extract.h"
#include "staged_run.h"

namespace qor::render {
namespace {

TEST(NullBackend, CountsTheFramesAndTheCallsADrawingBackendWouldMake) {
  testing::StagedRun staged(1, 2.0f);
  Extractor extractor;
  DrawList list;
  extractor.Extract(staged.Scene(), list);
  ASSERT_TRUE(list.hasCamera);

  NullBackend backend;
  OverlayAtlas atlas{1, 1, {255}, 1};
  Overlay overlay;
  overlay.atlas = &atlas;
  overlay.quads.resize(3);
  backend.Submit(list, {7, 540, 1200}, &overlay);
  backend.Submit(list, {0, 270, 600}, nullptr);
  EXPECT_EQ(backend.Frames(), 2u);
  EXPECT_EQ(backend.LastTarget().width, 270);
  EXPECT_EQ(backend.LastOverlayQuads(), 0u);
  EXPECT_EQ(backend.Stats().drawCalls, static_cast<int>(DrawCallCount(list)));
  EXPECT_GT(backend.Stats().drawCalls, 20);
}

// The values a backend reads are the materials' own: the sky's two colours,
// the grade's, a lit surface's colour.
TEST(NullBackend, TheDrawListCarriesTheMaterialsValues) {
  testing::StagedRun staged(1, 2.0f);
  Extractor extractor;
  DrawList list;
  extractor.Extract(staged.Scene(), list);
  ASSERT_NE(list.sky, nullptr);
  EXPECT_EQ(list.skyTop, list.sky->GetColor("_Top"));
  EXPECT_EQ(list.skyBottom, list.sky->GetColor("_Bottom"));
  ASSERT_EQ(list.imagePasses.size(), 1u);
  EXPECT_TRUE(list.imagePasses[0].grade);
  ASSERT_FALSE(list.opaque.empty());
  size_t checked = 0;
  for (const MeshDraw& draw : list.opaque) {
    if (draw.overrides != nullptr) continue;
    const auto color = draw.material->Properties().FindColor(engine::Material::MainColorName);
    if (!color) continue;
    EXPECT_EQ(draw.values.color, *color);
    ++checked;
  }
  EXPECT_GT(checked, 10u);
}

}  // namespace
}  // namespace qor::render
