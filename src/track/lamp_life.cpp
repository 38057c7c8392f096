#include "track/lamp_life.h"

#include <optional>
#include <vector>

#include "engine/assets/bounds.h"
#include "engine/components/mesh_renderer.h"
#include "engine/core/game_context.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

// Lamps farther behind or ahead than this are not lit: the point lights of
// the whole road would cost more than they show.
constexpr float LitFromZ = -6;
constexpr float LitToZ = 25;

// The box around the world bounds of every renderer of `node` and below, in
// GetComponentsInChildren's order.
void GatherBounds(const engine::Node& node, std::optional<engine::Bounds>& box) {
  node.ForEachComponentInChildren<engine::MeshRenderer>(
      [&box](const engine::MeshRenderer& renderer) {
        const engine::Bounds bounds = renderer.WorldBounds();
        // Seeded from the first renderer, so the box isn't stretched to include the world origin.
        if (!box) box = bounds;
        box->Encapsulate(bounds);
      });
}

}  // namespace

namespace {

// The current game's one lamp glow quad, which all its lamps share.
struct SharedQuadMesh {
  engine::MeshPtr mesh;
};

}  // namespace

engine::MeshPtr LampLife::Quad() {
  engine::MeshPtr& kept = engine::CurrentGame().Slot<SharedQuadMesh>().mesh;
  if (engine::IsLive(kept)) return kept;
  auto mesh = std::make_shared<engine::Mesh>("Warm lamp glow");
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  mesh->SetColors(std::vector<engine::Color>(4, engine::Color{1, 1, 1, 1}));
  mesh->SetUvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateNormals();
  kept = std::move(mesh);
  return kept;
}

void LampLife::OnStart() {
  engine::Node& lamp = GetNode();
  view_ = GetScene().MainCamera();

  std::optional<engine::Bounds> box;
  // Gathered before the glow joins the lamp, so its own quad can't enlarge the box.
  GatherBounds(lamp, box);
  // With no renderer there is nothing to place the glow on; its handle stays empty and the
  // per-frame step returns early.
  if (!box) return;

  const engine::Node* part = glowPart.Get();
  engine::Node& glow =
      part != nullptr ? GetScene().Acquire(*part, &lamp) : GetScene().CreateNode("Warm lamp glow");
  if (part != nullptr) {
    // Where a new glow moved under the lamp from the origin would be.
    glow.SetPlacement(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    glow.SetParent(&lamp, true);
  }
  // Just under the top: a lamp reaching y = 4 gets its glow at 3.75.
  glow.SetPosition({box->center.x, box->Max().y - 0.25f, box->center.z});
  glow.SetLocalScale(glm::vec3(0.38f));
  engine::MeshRenderer* quad = glow.GetComponent<engine::MeshRenderer>();
  if (quad == nullptr) {
    glow.AddComponent<engine::MeshRenderer>(Quad(), glowMaterial);
  } else {
    quad->mesh = Quad();
    // Without a material of its own, the glow keeps the one its template came with.
    if (glowMaterial) quad->materials.assign(1, glowMaterial);
  }
  glow_ = &glow;

  // A pooled glow may already carry a light; reusing it avoids adding a second.
  engine::Light* pooledBulb = glow.GetComponent<engine::Light>();
  engine::Light& bulb = pooledBulb != nullptr
                            ? *pooledBulb
                            : glow.AddComponent<engine::Light>(engine::LightType::Point);
  bulb.range = 5;
  bulb.intensity = 1.4f;
  bulb.color = engine::Color{1, 0.8f, 0.42f, 1};
  bulb.shadows = engine::LightShadows::None;
  bulb.perVertex = true;
  bulb_ = &bulb;
}

void LampLife::OnAfterAnimation() {
  engine::Node* glow = glow_.Get();
  engine::Camera* view = view_.Get();
  if (glow == nullptr || view == nullptr) return;
  // Taking the camera's rotation keeps the quad parallel to the view plane.
  glow->SetRotation(view->GetNode().Rotation());
  if (engine::Light* bulb = bulb_.Get()) {
    const float z = glow->Position().z;
    // Both limits are exclusive, and only the light is switched off; the quad keeps drawing.
    bulb->SetEnabled(z > LitFromZ && z < LitToZ);
  }
}

}  // namespace qor
