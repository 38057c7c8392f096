#pragma once
// A small catalogue of exactly known contents, for tests of the world that
// need a fixture they can reason about: plain boxes of known heights, one
// list left empty, entries missing, three litter models. Its templates are
// made in the test's own scene.
//
//   litter          "Litter can" (0.2 tall), "Litter bag-flat", "Litter bottle"
//   hazards         "Hazard pistol" (0.6 tall), "Hazard drum" (1.0 tall)
//   rocks           "Rock" (1.2 tall)
//   urbanObstacles  empty
//   obstacleStyles  "Style unused", "Style crate" (0.8 tall)
//   thorn           missing
//   outfits         humanoid runner, missing entry, "Test robot" (not humanoid)
//   bags            "Test bag"; companions: 13 boxes, 0 with an animator
//   animals         "Animal numbered" (bone.001, bone.003), "Animal named"
//                   (Hips, Head), "Animal long neck" (Head only)
//   runStyles       jog, crawl; musicTracks: two 0.5 s tones
//   shop            "outfit-0", "outfit-9" (no model), "music-1", "effect-1", "run-1"
// Every other template is a plain box; materials are fresh per call.

#include "art/default_scene.h"
#include "engine/scene/scene.h"
#include "loadout/art_library.h"

namespace qor::art {

void FillTestCatalogue(engine::Scene& scene, ArtLibrary& art);

// The default scene's camera, sun, sky and world node around a test catalogue.
DefaultScene BuildTestScene(engine::Scene& scene);

}  // namespace qor::art
