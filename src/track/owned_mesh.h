#pragma once
// Ties a mesh built for one object alone to that object's life: when the
// object is destroyed, so is the mesh its renderer shows. Shared meshes never
// carry it.

#include <typeinfo>

#include "engine/components/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"

namespace qor {

class OwnedMesh : public engine::Behaviour {
 protected:
  // Nothing of its own to reset when it comes back from a pool.
  bool AssignFrom(const engine::Component& source) override {
    return typeid(*this) == typeid(OwnedMesh) && typeid(source) == typeid(OwnedMesh);
  }

  void OnDestroy() override {
    const auto* renderer = GetNode().GetComponent<engine::MeshRenderer>();
    if (renderer != nullptr && engine::IsLive(renderer->mesh)) renderer->mesh->Destroy();
  }
};

}  // namespace qor
