/*
 * Gathers transformed meshes in two CPU arrays and draws slices of them from one vertex array. A
 * frame runs Clear, then Add for each group, whose returned Range marks its slice of the indices,
 * then Upload once, then Draw with those ranges; a Clear makes earlier ranges meaningless. The
 * vertex layout is fixed at construction: bare positions, or the layout the mesh cache describes
 * for its own vertices.
 */
#include "render/gl/gl_merged_geometry.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "render/gl/gl_mesh_cache.h"
#include "render/gl/gl_abandon.h"

namespace qor::render::gl {

MergedGeometry::MergedGeometry(bool positionsOnly) : positionsOnly_(positionsOnly) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this index buffer binding, which is why Upload and Draw need not bind
  // the index buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  if (positionsOnly_) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  } else {
    DescribeMeshVertices();
  }
  glBindVertexArray(0);
}

MergedGeometry::~MergedGeometry() {
  if (Abandoned()) return;
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void MergedGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
}

MergedGeometry::Range MergedGeometry::Add(const std::vector<MeshDraw>& draws, uint32_t first,
                                          uint32_t count, MeshCache& meshes) {
  Range range;
  range.firstIndex = static_cast<uint32_t>(indices_.size());
  const size_t floats = positionsOnly_ ? 3 : MeshVertexFloats;
  for (uint32_t d = first; d < first + count; ++d) {
    const MeshDraw& draw = draws[d];
    const engine::Mesh& mesh = **draw.mesh;
    // Indices in a mesh count from its own first vertex, so they are shifted by the vertices
    // already stored: after 24 of them, index 0 becomes 24.
    const auto base = static_cast<uint32_t>(vertices_.size() / floats);
    const glm::mat4& m = draw.world;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale; with
    // x doubled, (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const size_t n = mesh.VertexCount();
    const std::vector<glm::vec3>* normals = positionsOnly_ ? nullptr : &meshes.Normals(*draw.mesh);
    // An array whose length differs from the vertex count is not read; zero UVs and white stand
    // in.
    const bool hasUvs = mesh.Uvs().size() == n;
    const bool hasColors = mesh.Colors().size() == n;
    for (size_t i = 0; i < n; ++i) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.Vertices()[i], 1.0f));
      if (positionsOnly_) {
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
        continue;
      }
      glm::vec3 normal = normalMatrix * (*normals)[i];
      const float length = glm::length(normal);
      // A normal too short to divide by becomes straight up.
      normal = length > 1e-12f ? normal / length : glm::vec3(0, 1, 0);
      const glm::vec2 uv = hasUvs ? mesh.Uvs()[i] : glm::vec2(0.0f);
      const engine::Color c = hasColors ? mesh.Colors()[i] : engine::Color{1, 1, 1, 1};
      vertices_.insert(vertices_.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y,
                                         c.r, c.g, c.b, c.a});
    }
    for (const int32_t index : mesh.Triangles())
      indices_.push_back(base + static_cast<uint32_t>(index));
  }
  range.indexCount = static_cast<uint32_t>(indices_.size()) - range.firstIndex;
  return range;
}

void MergedGeometry::Upload() {
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
               vertices_.empty() ? nullptr : vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
               indices_.empty() ? nullptr : indices_.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void MergedGeometry::Draw(const Range& range) const {
  if (range.indexCount == 0) return;
  glBindVertexArray(vertexArray_);
  // The offset is in bytes: firstIndex 36 starts at byte 144.
  glDrawElements(
      GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<size_t>(range.firstIndex) * sizeof(uint32_t)));
}

}  // namespace qor::render::gl
