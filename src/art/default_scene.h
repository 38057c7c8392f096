#pragma once
// The scene the game starts in: the main camera with its colour grade, the
// sun (the one directional light), the sky, the art catalogue, and the empty
// node that will carry the runner world.

#include "engine/assets/material.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "loadout/art_library.h"

namespace qor::art {

struct DefaultScene {
  engine::Camera* camera = nullptr;  // on "Main Camera", marked main
  engine::Light* sun = nullptr;      // on "Sun", directional
  engine::MaterialPtr sky;           // the scene's sky: "_Top" and "_Bottom"
  engine::MaterialPtr colorGrade;    // the camera's grading pass (its QorColorGrade's material)
  ArtLibrary* art = nullptr;         // on "Art library", filled
  engine::Node* world = nullptr;     // "Runner world", empty
};

// Adds the default scene's objects to `scene` (normally an empty one).
DefaultScene BuildDefaultScene(engine::Scene& scene);

}  // namespace qor::art
