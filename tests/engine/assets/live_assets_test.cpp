// The engine counts the live assets of each kind: made and neither destroyed
// nor freed, so that a long run can show it gives back what it makes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"

namespace qor::engine {
namespace {

TEST(LiveAssets, CountMadeAssetsUntilDestroyedOrFreed) {
  const size_t meshes = LiveAssetCount(AssetKind::Mesh);
  const size_t materials = LiveAssetCount(AssetKind::Material);
  const size_t clips = LiveAssetCount(AssetKind::AudioClip);
  {
    auto mesh = std::make_shared<Mesh>("m");
    auto kept = std::make_shared<Mesh>("kept");
    auto material = std::make_shared<Material>("a");
    auto copy = material->Copy();
    auto clip = std::make_shared<AudioClip>("c", std::vector<float>(4, 0.0f));
    EXPECT_EQ(LiveAssetCount(AssetKind::Mesh), meshes + 2);
    EXPECT_EQ(LiveAssetCount(AssetKind::Material), materials + 2);
    EXPECT_EQ(LiveAssetCount(AssetKind::AudioClip), clips + 1);

    mesh->Destroy();
    mesh->Destroy();  // a second destruction changes nothing
    EXPECT_EQ(LiveAssetCount(AssetKind::Mesh), meshes + 1);
    material->Destroy();
    EXPECT_EQ(LiveAssetCount(AssetKind::Material), materials + 1);
  }
  // Freed, destroyed or not, every one is gone.
  EXPECT_EQ(LiveAssetCount(AssetKind::Mesh), meshes);
  EXPECT_EQ(LiveAssetCount(AssetKind::Material), materials);
  EXPECT_EQ(LiveAssetCount(AssetKind::AudioClip), clips);
}

TEST(LiveAssets, AClipRefusedByItsConstructorIsNotCounted) {
  const size_t clips = LiveAssetCount(AssetKind::AudioClip);
  EXPECT_THROW(AudioClip("odd", std::vector<float>(3, 0.0f), 44100, 2), std::invalid_argument);
  EXPECT_EQ(LiveAssetCount(AssetKind::AudioClip), clips);
}

}  // namespace
}  // namespace qor::engine
