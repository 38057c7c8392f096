#pragma once
// The extract step: walks the scene once per frame and fills a DrawList with
// what the main camera sees. It culls boxes against the view volume and the
// fog's end, sorts opaque draws by material and mesh and merges repeats into
// instanced batches, orders blended draws far to near, and turns particles
// and line strips into camera-facing geometry. Plain C++: no GPU involved.

#include <string>
#include <unordered_set>

#include "engine/scene/scene.h"
#include "render/draw_list.h"

namespace qor::render {

// At most this many point lights light a frame: the nearest that reach the view.
inline constexpr size_t MaxPointLights = 8;

class Extractor {
 public:
  // Fills `out` (cleared first) from the scene's main camera and display.
  void Extract(const engine::Scene& scene, DrawList& out);

 private:
  void NoteMaterial(const engine::Material& material);

  // Materials already checked for a shader or property the renderer does not
  // know, and the names already logged, so that each is named once.
  std::unordered_set<const engine::Material*> vetted_;
  std::unordered_set<std::string> named_;
};

// The pass a material is drawn in.
Pass PassOf(const engine::Material& material);

}  // namespace qor::render
