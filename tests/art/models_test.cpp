// Models come in sizes that fit the road and each other: people about 1.75
// tall, trees and houses well above them, companions at their feet.

#include <gtest/gtest.h>

#include "art/default_scene.h"
#include "model_probe.h"

namespace qor::art {
namespace {

class ModelSizeTest : public ::testing::Test {
 protected:
  glm::vec3 Size(const ModelTemplate& model) {
    engine::Bounds bounds;
    EXPECT_TRUE(testing::RendererBounds(testing::Copy(scene, model), bounds)) << model->Name();
    return bounds.Size();
  }

  engine::Scene scene;
  DefaultScene built = BuildDefaultScene(scene);
  ArtLibrary& art = *built.art;
};

TEST_F(ModelSizeTest, SizesSuitTheRoadAndEachOther) {
  struct SizeCase {
    const char* what;
    std::vector<ModelTemplate> models;
    float minHeight, maxHeight;  // units
  };
  std::vector<ModelTemplate> humans;
  for (size_t i = 0; i < art.outfits.size(); ++i) {
    if (i != 4) humans.push_back(art.outfits[i]);
  }
  humans.insert(humans.end(), art.pedestrians.begin(), art.pedestrians.end());
  const SizeCase cases[] = {
      {"people", humans, 1.6f, 1.95f},
      {"robot", {art.outfits[4]}, 1.2f, 1.75f},
      {"trees", art.trees, 3.8f, 7.0f},
      {"houses", art.houses, 4.0f, 12.5f},
      {"street lamp", {art.streetLamp}, 4.0f, 5.0f},
      {"park lamp", {art.parkLamp}, 2.8f, 3.6f},
      {"sign", {art.streetSign}, 2.3f, 3.0f},
      {"bin", {art.cityBin}, 0.7f, 1.2f},
      {"bushes", art.bushes, 0.7f, 1.5f},
      {"grass and flowers", {art.grass, art.flowers}, 0.2f, 0.6f},
      {"sapling", {art.sapling}, 0.8f, 1.0f},
      {"companions", art.companions, 0.1f, 0.9f},  // the butterfly lies flat
      {"scenery", art.scenery, 0.6f, 2.5f},
  };
  for (const SizeCase& c : cases) {
    for (const ModelTemplate& model : c.models) {
      SCOPED_TRACE(std::string(c.what) + ": " + model->Name());
      const glm::vec3 size = Size(model);
      EXPECT_GE(size.y, c.minHeight);
      EXPECT_LE(size.y, c.maxHeight);
    }
  }
}

TEST_F(ModelSizeTest, HousesFitBesideTheRoadAndTheKerbFillsASection) {
  for (const ModelTemplate& house : art.houses) {
    // Placed 9.6 units out and turned side-on; half their depth must not
    // reach the pavement 6.75 units out.
    EXPECT_LT(Size(house).z * 0.5f, 9.625f - 6.75f) << house->Name();
  }
  EXPECT_NEAR(Size(art.curb).z, 6.0f, 0.05f);
}

TEST_F(ModelSizeTest, TheBirdSpreadsItsWings) {
  const glm::vec3 size = Size(art.bird);
  EXPECT_GT(size.x, 0.6f);
  EXPECT_GT(size.x, 2.0f * size.y);
}

}  // namespace
}  // namespace qor::art
