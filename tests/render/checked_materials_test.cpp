#include "render/checked_materials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qor::render {
namespace {

using engine::Material;
using engine::MaterialPtr;

// Many more materials alive at once than the record has room for at first,
// and a sweep among them: each is new once and known after, and those gone
// leave the record at the next sweep.
TEST(CheckedMaterials, KnowsEveryLiveMaterialOnceHoweverManyAndForgetsTheGone) {
  CheckedMaterials checked;
  std::vector<MaterialPtr> alive;
  for (int i = 0; i < 2000; ++i) {
    alive.push_back(std::make_shared<Material>("Paint " + std::to_string(i), "Standard"));
    EXPECT_FALSE(checked.Recorded(alive.back()));
  }
  EXPECT_EQ(checked.size(), 2000u);
  for (const MaterialPtr& material : alive) EXPECT_TRUE(checked.Recorded(material));

  alive.resize(100);  // the rest are gone
  for (int i = 0; i < 4000; ++i) {
    EXPECT_FALSE(checked.Recorded(std::make_shared<Material>("Passing", "Standard")));
  }
  EXPECT_LE(checked.size(), 200u);  // swept as it went: at most as many again as live
  for (const MaterialPtr& material : alive) EXPECT_TRUE(checked.Recorded(material));
}

}  // namespace
}  // namespace qor::render
