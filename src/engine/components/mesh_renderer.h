#pragma once
// Draws a mesh with a list of materials (one per submesh; the engine's meshes
// have one, so the first is the one that counts). Per-renderer property
// overrides take precedence over the materials' own values for this renderer
// alone, without copying the materials.

#include <vector>

#include "engine/assets/bounds.h"
#include "engine/assets/material.h"
#include "engine/assets/material_properties.h"
#include "engine/assets/mesh.h"
#include "engine/scene/component.h"

namespace qor::engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);

  MeshPtr mesh;                         // what is drawn; shared, may be null or destroyed
  std::vector<MaterialPtr> materials;   // shared; entries may be null
  MaterialProperties propertyOverrides;  // values for this renderer only
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material, or null.
  MaterialPtr GetMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  // Makes `material` the only material.
  void SetMaterial(MaterialPtr material);

  // The box around the mesh's bounds carried through the node's world
  // placement. Without a live mesh: an empty box at the node's position.
  Bounds WorldBounds() const;

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;
  bool AssignFrom(const Component& source) override;
};

}  // namespace qor::engine
