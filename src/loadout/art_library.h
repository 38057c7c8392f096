#pragma once
// The scene's art catalogue: every model template, material, audio clip and
// animation controller the game places, tints or plays, and the shop entries
// the showcase can preview. The scene fills it in; the game only reads it
// (and narrows `litter`, and swaps `road` and `soil` while building track).
// It owns nothing: the templates belong to the scene that holds them, and
// the assets are shared with whatever else uses them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"

namespace qor {

// A detached node tree that Scene::Instantiate copies. An empty or stale
// handle is a missing entry.
using ModelTemplate = engine::NodeHandle;
using ModelTemplates = std::vector<ModelTemplate>;

// One shop item's visual. The showcase matches `id` against the launch's
// product; `category` and `variant` only describe the item.
struct ShopVisual {
  std::string id;                        // product identifier, "outfit-1", "music-2"
  std::string category;                  // "outfit", "bag", "companion", "run", "effect", "music"
  int32_t variant = 0;                   // index of the item within its category
  ModelTemplate model;                   // model to show; empty: the default runner
  engine::AudioClipPtr music;            // track to play for music items; may be null
  engine::AnimatorControllerPtr motion;  // controller to animate the shown model; may be null
};

class ArtLibrary : public engine::Behaviour {
 public:
  ArtLibrary();
  ~ArtLibrary() override;

  ModelTemplate runner;                // default runner model, and the showcase's fallback
  ModelTemplate bag;                   // default bag; its local point (0, 0.66, 0) is the handle
  ModelTemplate sapling;               // potted sapling: pickups, carried, planted, dropped
  ModelTemplate curb;                  // city kerb, 6 units long along z
  ModelTemplate grass;                 // grass tuft
  ModelTemplate flowers;               // flower clump
  ModelTemplate streetLamp;            // city lamp post
  ModelTemplate parkLamp;              // park lantern
  ModelTemplate streetSign;            // city sign, its face toward -z
  ModelTemplate cityBin;               // litter bin
  ModelTemplates litter;               // collectibles; start-up drops names containing "bag-flat"
  ModelTemplates hazards;              // forbidden items, 0.5..2.5 units tall
  ModelTemplates urbanObstacles;       // rock obstacles of city stages; may be empty
  ModelTemplates trees;                // roadside trees; the first three serve parks
  ModelTemplates bushes;               // roadside undergrowth
  ModelTemplates rocks;                // rock obstacles, pit stones and roadside rocks
  ModelTemplates houses;               // city buildings; their renderers accept "_Hue"
  engine::MaterialPtr road;            // road surface; copied and tinted per stage
  engine::MaterialPtr soil;            // ground beside the road; copied and tinted per stage
  engine::MaterialPtr water;           // water surface; "_Shore" is the shoreline's x
  engine::MaterialPtr stripe;          // lane stripes
  engine::MaterialPtr glow;            // soft additive particles and shield rings
  engine::MaterialPtr danger;          // danger footprint under forbidden items
  engine::MaterialPtr pitEarth;        // pit walls
  engine::MaterialPtr plantingGuide;   // arrow over a pit
  engine::MaterialPtr pavement;        // city pavement strips
  engine::AudioClipPtr music;          // default music, looped
  engine::AudioClipPtr collectAudio;   // litter collected
  engine::AudioClipPtr plantAudio;     // sapling planted
  engine::AudioClipPtr failAudio;      // run failed
  engine::AudioClipPtr seedAudio;      // sapling picked up
  engine::AudioClipPtr winAudio;       // run won
  ModelTemplates scenery;              // roadside props; element 0 is city street furniture
  ModelTemplates animals;              // crossing and roadside animals; at least three
  ModelTemplate bird;                  // circling bird
  ModelTemplate pedestrian;            // one walker
  ModelTemplate thorn;                 // thorn variant of rock obstacles; may be empty
  engine::MaterialPtr lampGlow;        // lamp glow
  engine::MaterialPtr shieldMaterial;  // the shield sphere; transparent
  engine::AnimatorControllerPtr animationController;  // given to humanoid runners
  ModelTemplates outfits;                             // runner models by outfit index
  ModelTemplates bags;                                // bag models by bag index
  ModelTemplates companions;                          // companion models by index
  ModelTemplates pedestrians;                         // walkers beside the road
  ModelTemplates obstacleStyles;  // rock obstacle models by obstacle style; 0 unused
  std::vector<engine::AnimatorControllerPtr> runStyles;  // humanoid run styles by run index
  std::vector<engine::AudioClipPtr> musicTracks;         // music by music index
  std::vector<ShopVisual> shop;                          // showcase entries
};

}  // namespace qor
