/*
 * Gives each pit's arrow its shared mesh, its material and its motion. OnStart fetches the camera
 * and sets up the renderer; after that OnAfterAnimation moves and turns the arrow. SpawnRoad has
 * to set the material before the arrow is first shown, since OnStart hands it to the renderer.
 */
#include "track/pit_guide.h"

#include <cmath>
#include <typeinfo>

#include "engine/components/mesh_renderer.h"
#include "engine/core/game_context.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor {

namespace {

// The current game's one plant-here arrow, which all its pit guides share.
struct SharedArrowMesh {
  engine::MeshPtr mesh;
};

}  // namespace

engine::MeshPtr PitGuide::Arrow() {
  // A reference into the game's slot, so assigning to it below stores the mesh for later callers.
  engine::MeshPtr& kept = engine::CurrentGame().Slot<SharedArrowMesh>().mesh;
  if (engine::IsLive(kept)) return kept;
  auto mesh = std::make_shared<engine::Mesh>("Plant here arrow");
  mesh->SetVertices({{-0.1f, 0.5f, 0},
                     {0.1f, 0.5f, 0},
                     {0.1f, 0.1f, 0},
                     {-0.1f, 0.1f, 0},
                     {-0.34f, 0.1f, 0},
                     {0.34f, 0.1f, 0},
                     {0, -0.32f, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6});
  mesh->RecalculateNormals();
  kept = std::move(mesh);
  return kept;
}

bool PitGuide::AssignFrom(const engine::Component& source) {
  // A type built on this one has fields of its own to reset.
  if (typeid(*this) != typeid(PitGuide) || typeid(source) != typeid(PitGuide)) return false;
  const auto& original = static_cast<const PitGuide&>(source);
  material = original.material;
  camera_ = original.camera_;
  return true;
}

void PitGuide::OnStart() {
  camera_ = GetScene().MainCamera();
  engine::Node& node = GetNode();
  auto* renderer = node.GetComponent<engine::MeshRenderer>();
  // Arrows stocked at start-up already carry a renderer from their first life.
  if (renderer == nullptr) renderer = &node.AddComponent<engine::MeshRenderer>();
  renderer->mesh = Arrow();
  renderer->SetMaterial(material);
  renderer->castShadows = false;
  renderer->receiveShadows = false;
}

void PitGuide::OnAfterAnimation() {
  engine::Node& node = GetNode();
  const auto time = static_cast<float>(GetScene().Clock().Time());
  // Height swings between 1.47 and 1.83 above the parent, one cycle about every 1.57 seconds.
  node.SetLocalPosition({0, 1.65f + 0.18f * std::sin(time * 4), 0});
  if (const engine::Camera* camera = camera_.Get()) {
    // Taken after the move, so the turn allows for this frame's bob.
    const glm::vec3 away = node.Position() - camera->GetNode().Position();
    node.SetRotation(engine::LookRotation(away, glm::vec3(0, 1, 0)));
  }
}

}  // namespace qor
