#include "track/sapling_beacon.h"

#include <cmath>
#include <glm/vec3.hpp>

#include "engine/components/mesh_renderer.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor {

void SaplingBeacon::OnStart() {
  engine::Node& sapling = GetNode();
  height_ = sapling.Position().y;

  // Copies, so that the glow stays on this sapling and off the shared
  // model's materials.
  std::vector<engine::MeshRenderer*> renderers;
  sapling.GetComponentsInChildren(renderers);
  for (engine::MeshRenderer* renderer : renderers) {
    const engine::MaterialPtr original = renderer->GetMaterial();
    if (!engine::IsLive(original)) continue;
    engine::MaterialPtr copy = original->Copy();
    if (copy->HasColor(engine::Material::MainColorName)) {
      copy->SetMainColor(engine::Color{0.25f, 1, 0.08f, 1});
    }
    copy->EnableKeyword("_EMISSION");
    copy->SetColor("_EmissionColor", engine::Color{0.12f, 0.8f, 0.02f, 1});
    renderer->materials.front() = copy;
    materials_.push_back(std::move(copy));
  }
}

void SaplingBeacon::OnFrame() {
  engine::Node& sapling = GetNode();
  const auto time = static_cast<float>(GetScene().Clock().Time());
  glm::vec3 position = sapling.Position();
  position.y = height_ + 0.2f + 0.16f * std::sin(time * 3.8f);
  sapling.SetPosition(position);
  sapling.RotateLocal(engine::Euler(0, GetScene().Clock().DeltaTime() * 25, 0));
}

void SaplingBeacon::OnDestroy() {
  for (const engine::MaterialPtr& copy : materials_) {
    if (engine::IsLive(copy)) copy->Destroy();
  }
}

}  // namespace qor
