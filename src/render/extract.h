#pragma once
// The extract step: walks the scene once per frame and fills a DrawList with
// what the main camera sees. It culls boxes against the view volume and the
// fog's end, sorts opaque draws by material and mesh and merges repeats into
// instanced batches, orders blended draws far to near, and turns particles
// and line strips into camera-facing geometry. Plain C++: no GPU involved.

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/scene/scene.h"
#include "render/draw_list.h"
#include "render/checked_materials.h"

namespace qor::render {

// At most this many point lights light a frame: the nearest that reach the view.
inline constexpr size_t MaxPointLights = 8;

// Meshes of at most this many vertices, repeated at most MergeMaxCopies
// times, are merged with the other small meshes of their material rather
// than instanced: the characters' limbs, litter, signs.
inline constexpr size_t MergeMaxVertices = 400;
inline constexpr uint32_t MergeMaxCopies = 4;

// How far a caster's shadow is followed from it toward the ground: a tall
// house at a low sun throws one about this long.
inline constexpr float ShadowLength = 30.0f;

class Extractor {
 public:
  // Fills `out` (cleared first) from the scene's main camera and display.
  void Extract(const engine::Scene& scene, DrawList& out);

  // Materials the check below remembers: those still alive, and at most as
  // many again (or 64) that have gone since.
  size_t VettedMaterials() const { return vetted_.size(); }

 private:
  void NoteMaterial(const engine::MaterialPtr& material);
  void MergeSmallMeshes(DrawList& out);

  std::vector<MeshDraw> scratchDraws_;
  std::vector<Batch> scratchBatches_;

  // Materials already checked for a shader or property the renderer does not
  // know, and the names already logged, so that each is named once.
  CheckedMaterials vetted_;
  std::unordered_set<std::string> named_;
};

// The pass a material is drawn in.
Pass PassOf(const engine::Material& material);

// The sphere round the view from the near plane to `reach` units ahead.
ShadowVolume ShadowVolumeOf(const CameraView& camera, float reach);

}  // namespace qor::render
