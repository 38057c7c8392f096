#pragma once
// A triangle mesh: vertex positions, one triangle index list, and optional
// per-vertex normals, UVs and colours. Front faces wind clockwise seen from
// the side they face (left-handed frame), so a face normal is
// cross(b - a, c - a).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/bounds.h"
#include "engine/core/color.h"

namespace qor::engine {

class Mesh : public Asset {
 public:
  explicit Mesh(std::string name = "") : Asset(std::move(name), AssetKind::Mesh) {}

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<int32_t>& Triangles() const { return triangles_; }  // three indices a face
  const std::vector<glm::vec3>& Normals() const { return normals_; }    // empty or one a vertex
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }            // empty or one a vertex
  const std::vector<Color>& Colors() const { return colors_; }          // empty or one a vertex
  const Bounds& GetBounds() const { return bounds_; }                   // mesh-local

  size_t VertexCount() const { return vertices_.size(); }
  size_t TriangleCount() const { return triangles_.size() / 3; }

  // Replaces the positions and recalculates the bounds. Per-vertex lists whose
  // length no longer matches are dropped. Throws std::out_of_range when the
  // current triangles index past the new vertex count (set the triangles
  // first to shrink a mesh, or Clear() it).
  void SetVertices(std::vector<glm::vec3> vertices);

  // Throws std::invalid_argument when the count is not a multiple of three
  // and std::out_of_range when an index is negative or not below the vertex
  // count; the mesh is unchanged then.
  void SetTriangles(std::vector<int32_t> triangles);

  // Each list is empty or holds one entry a vertex; other lengths throw
  // std::invalid_argument.
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUvs(std::vector<glm::vec2> uvs);
  void SetColors(std::vector<Color> colors);

  // SetVertices and SetTriangles copying into the lists the mesh holds, so
  // that refilling a mesh with no more than it had allocates nothing.
  void CopyVertices(const std::vector<glm::vec3>& vertices);
  void CopyTriangles(const std::vector<int32_t>& triangles);

  // Per vertex, the normalised sum of the area-weighted normals of the faces
  // that use it. A vertex that no face uses (or whose faces have no area)
  // gets (0, 1, 0), so a renderer never meets a zero-length normal.
  void RecalculateNormals();
  // The normals RecalculateNormals would set, leaving the mesh as it is.
  std::vector<glm::vec3> ComputeNormals() const;

  // The smallest box around all vertices; an empty mesh has a zero box at
  // the origin.
  void RecalculateBounds();

  // Drops every list and the bounds; the mesh stays live.
  void Clear();

  // Goes up with every change of the mesh's data (each setter, Recalculate
  // and Clear), so that a copy of it kept elsewhere, such as on the GPU,
  // can tell that it is out of date.
  uint64_t Revision() const { return revision_; }

 protected:
  void ReleaseData() override;

 private:
  void ComputeNormalsInto(std::vector<glm::vec3>& sums) const;
  void RequireTrianglesFit(size_t vertexCount) const;
  void RequireTriangles(const std::vector<int32_t>& triangles) const;
  void VerticesChanged();

  std::vector<glm::vec3> vertices_;
  std::vector<int32_t> triangles_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Color> colors_;
  Bounds bounds_;
  uint64_t revision_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;
using MeshHandle = AssetHandle<Mesh>;

}  // namespace qor::engine
