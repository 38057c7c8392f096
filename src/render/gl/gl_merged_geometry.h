#pragma once
// Small meshes that differ but share a material, moved into world space on
// the CPU and drawn together: one draw call where there would be one a
// mesh. The characters' limbs and the track's small props go this way; the
// shadow pass draws all its casters so. Refilled every frame.

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "render/draw_list.h"
#include "render/gl/gl_mesh_cache.h"

namespace qor::render::gl {

class MergedGeometry {
 public:
  // positionsOnly: the shadow pass needs nothing else.
  explicit MergedGeometry(bool positionsOnly);
  ~MergedGeometry();
  MergedGeometry(const MergedGeometry&) = delete;
  MergedGeometry& operator=(const MergedGeometry&) = delete;

  struct Range {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  void Clear();
  // Adds draws[first .. first + count) in world space, lit by the normals
  // `meshes` gives each (those of its faces for a mesh that has none).
  Range Add(const std::vector<MeshDraw>& draws, uint32_t first, uint32_t count, MeshCache& meshes);
  // Sends what was added to the GPU; then Draw may be called.
  void Upload();
  // Draws a range with the current program (attributes 0..3 as a mesh's).
  void Draw(const Range& range) const;

  size_t IndexCount() const { return indices_.size(); }

 private:
  bool positionsOnly_;
  std::vector<float> vertices_;
  std::vector<uint32_t> indices_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
};

}  // namespace qor::render::gl
