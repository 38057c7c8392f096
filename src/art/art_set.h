#pragma once
// The whole procedural art set, built once for the process on first use and
// shared by every catalogue: templates, clips, controllers and sounds. A
// catalogue is filled from it with fresh surface materials of its own.

#include <vector>

#include "art/audio_set.h"
#include "art/materials.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/audio_clip.h"
#include "engine/scene/node.h"
#include "loadout/art_library.h"

namespace qor::art {

// Indices into the run style list.
namespace run_style_index {
inline constexpr int Jog = 0;
inline constexpr int Crawl = 1;
inline constexpr int Sprint = 2;
inline constexpr int Skip = 3;
}  // namespace run_style_index

struct ArtSet {
  engine::Node* runner = nullptr;
  engine::Node* bag = nullptr;
  engine::Node* sapling = nullptr;
  engine::Node* curb = nullptr;
  engine::Node* grass = nullptr;
  engine::Node* flowers = nullptr;
  engine::Node* streetLamp = nullptr;
  engine::Node* parkLamp = nullptr;
  engine::Node* streetSign = nullptr;
  engine::Node* cityBin = nullptr;
  engine::Node* bird = nullptr;
  engine::Node* pedestrian = nullptr;
  engine::Node* thorn = nullptr;
  std::vector<engine::Node*> litter, hazards, urbanObstacles, trees, bushes, rocks, houses;
  std::vector<engine::Node*> scenery, animals, outfits, bags, companions, pedestrians;
  std::vector<engine::Node*> obstacleStyles;
  engine::Node* effectPedestal = nullptr;  // shown for effect items in the shop

  SoundEffects sounds;
  std::vector<engine::AudioClipPtr> musicTracks;
  engine::AnimatorControllerPtr animationController;     // the first run style
  std::vector<engine::AnimatorControllerPtr> runStyles;  // humanoid, by run index
  // The robot runner's clips by run index, for its carry rig.
  std::vector<engine::AnimationClipPtr> robotMotions;
  std::vector<ShopVisual> shop;
};

// The current game's art set (engine/core/game_context.h), built at its
// first use. The game's thread only.
const ArtSet& SharedArtSet();

// Points every field of `art` at the shared set, with new surface materials
// (road, soil, water, glows, shield) made for this catalogue alone, since a
// run tints them in place. Returns those materials, the sky included.
SurfaceMaterials FillCatalogue(ArtLibrary& art);

}  // namespace qor::art
