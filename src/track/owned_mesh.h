#pragma once
// Ties a mesh built for one object alone to that object's life: when the
// object is destroyed, so is the mesh its renderer shows. Shared meshes never
// carry it. A pooled object may also keep a mesh of its own from one life to
// the next, refilled in place each time it is shown again, which then goes
// only when the object itself is freed.

#include <typeinfo>

#include "engine/assets/mesh.h"
#include "engine/components/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"

namespace qor {

class OwnedMesh : public engine::Behaviour {
 public:
  OwnedMesh() = default;
  // A copy keeps no mesh: the one kept belongs to the object copied.
  OwnedMesh(const OwnedMesh& other) : engine::Behaviour(other) {}
  OwnedMesh& operator=(const OwnedMesh&) = delete;
  ~OwnedMesh() override {
    if (engine::IsLive(kept)) kept->Destroy();
  }

  // The mesh this object refills in every life; null until first made.
  engine::MeshPtr kept;

 protected:
  // The kept mesh is storage for the next life, so it stays.
  bool AssignFrom(const engine::Component& source) override {
    return typeid(*this) == typeid(OwnedMesh) && typeid(source) == typeid(OwnedMesh);
  }

  void OnDestroy() override {
    const auto* renderer = GetNode().GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !engine::IsLive(renderer->mesh) || renderer->mesh == kept) return;
    renderer->mesh->Destroy();
  }
};

}  // namespace qor
