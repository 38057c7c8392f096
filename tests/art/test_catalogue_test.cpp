// The test catalogue has exactly the contents its header promises, so that
// world tests can rely on them.

#include "art/test_catalogue.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/human_bone.h"
#include "model_probe.h"

namespace qor::art {
namespace {

// Pins down the contents of the small catalogue that BuildTestScene puts into a fresh scene for
// each test. Counts, names and deliberately empty slots are read from the library directly, while
// the humanoid, height and animal checks work on live copies made with the model probe. Tests that
// index into these lists depend on the order as much as on the sizes.
class TestCatalogueTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  DefaultScene built = BuildTestScene(scene);
  ArtLibrary& art = *built.art;
};

TEST_F(TestCatalogueTest, HasTheFixedContents) {
  ASSERT_EQ(art.litter.size(), 3u);
  EXPECT_EQ(art.litter[0]->Name(), "Litter can");
  EXPECT_EQ(art.litter[1]->Name(), "Litter bag-flat");
  EXPECT_EQ(art.litter[2]->Name(), "Litter bottle");
  EXPECT_TRUE(art.urbanObstacles.empty());
  EXPECT_FALSE(art.thorn.IsLive());
  ASSERT_EQ(art.outfits.size(), 3u);
  // Compares the handles: the first outfit is the runner template itself, not a lookalike.
  EXPECT_TRUE(art.outfits[0] == art.runner);
  // An empty slot in the middle of the list, like the shop entry below, so code walking these
  // lists meets a model that is not live.
  EXPECT_FALSE(art.outfits[1].IsLive());
  EXPECT_FALSE(art.outfits[2]->GetComponent<engine::Animator>()->IsHuman());
  EXPECT_EQ(art.companions.size(), 13u);
  EXPECT_EQ(art.obstacleStyles.size(), 2u);
  EXPECT_EQ(art.runStyles.size(), 2u);
  EXPECT_EQ(art.musicTracks.size(), 2u);
  EXPECT_EQ(art.shop.size(), 5u);
  EXPECT_FALSE(art.shop[1].model.IsLive());
}

TEST_F(TestCatalogueTest, TemplatesLiveInTheTestsOwnScene) {
  // Compares addresses, so a template living in some other scene would fail even if its contents
  // were equal.
  EXPECT_EQ(&art.runner->GetScene(), &scene);
  EXPECT_TRUE(art.runner->IsTemplate());
  EXPECT_EQ(scene.MainCamera(), built.camera);
  EXPECT_EQ(engine::FindFirstLight(scene, engine::LightType::Directional), built.sun);
}

TEST_F(TestCatalogueTest, TheRunnerIsAFullHumanoid) {
  engine::Node& copy = testing::Copy(scene, art.runner);
  auto* animator = copy.GetComponent<engine::Animator>();
  // Fatal, so the bones are looked up only on a human animator.
  ASSERT_TRUE(animator->IsHuman());
  // Casting the index covers every bone value from 0 up to the count, so a single unmapped bone
  // fails the test.
  for (size_t b = 0; b < engine::HumanBoneCount; ++b) {
    EXPECT_NE(animator->GetBone(static_cast<engine::HumanBone>(b)), nullptr);
  }
  // States are looked up by name, and an index of 0 or more counts as found.
  for (const char* state : {"Run", "Idle", "Jump"})
    EXPECT_GE(animator->Controller()->FindState(state), 0);
}

TEST_F(TestCatalogueTest, BoxesHaveTheirStatedHeights) {
  struct HeightCase {
    ModelTemplate model;
    float height;
  };
  for (const HeightCase& c :
       {HeightCase{art.hazards[0], 0.6f}, HeightCase{art.hazards[1], 1.0f},
        HeightCase{art.rocks[0], 1.2f}, HeightCase{art.obstacleStyles[1], 0.8f}}) {
    SCOPED_TRACE(c.model->Name());
    engine::Bounds bounds;
    ASSERT_TRUE(testing::RendererBounds(testing::Copy(scene, c.model), bounds));
    // The height is the top of the box measured from y = 0, since the copy stands at the origin.
    EXPECT_NEAR(bounds.Max().y, c.height, 1e-5f);
  }
}

TEST_F(TestCatalogueTest, AnimalsCoverTheThreeHeadAndHipsRules) {
  // The order matches the animals list: animal 0 has the exact bone name, animal 1 a recognisable
  // hips name, and animal 2 neither, so its hips come from climbing up from the head.
  const char* expected[3] = {"bone.001", "named hips", "ancestor"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(art.animals[i]->Name());
    const testing::HeadAndHips found =
        testing::FindHeadAndHips(testing::Copy(scene, art.animals[i]));
    EXPECT_EQ(found.hipsRule, expected[i]);
    // All three need a head, whichever rule found the hips.
    ASSERT_NE(found.head, nullptr);
  }
}

}  // namespace
}  // namespace qor::art
