/*
 * Keeps the lists of a mesh consistent with each other while they are replaced. Each setter checks
 * its input before it touches a list, so rejected input leaves the mesh as it was, and then raises
 * the revision. Triangles are checked against the current vertices and new vertices against the
 * current triangles, so a mesh built from nothing gets its vertices first. New positions refresh
 * the bounds but not the normals.
 */
#include "engine/assets/mesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace qor::engine {
namespace {

template <class T>
void RequirePerVertex(const std::vector<T>& list, size_t vertexCount, const char* what,
                      const std::string& meshName) {
  if (!list.empty() && list.size() != vertexCount) {
    throw std::invalid_argument("mesh '" + meshName + "': " + std::to_string(list.size()) + " " +
                                what + " for " + std::to_string(vertexCount) + " vertices");
  }
}

template <class T>
void DropIfMismatched(std::vector<T>& list, size_t vertexCount) {
  if (list.size() != vertexCount) list.clear();
}

}  // namespace

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  RequireLive("SetVertices");
  RequireTrianglesFit(vertices.size());
  vertices_ = std::move(vertices);
  VerticesChanged();
}

void Mesh::CopyVertices(const std::vector<glm::vec3>& vertices) {
  RequireLive("CopyVertices");
  RequireTrianglesFit(vertices.size());
  vertices_.assign(vertices.begin(), vertices.end());
  VerticesChanged();
}

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
  RequireLive("SetTriangles");
  RequireTriangles(triangles);
  triangles_ = std::move(triangles);
  ++revision_;
}

void Mesh::CopyTriangles(const std::vector<int32_t>& triangles) {
  RequireLive("CopyTriangles");
  RequireTriangles(triangles);
  triangles_.assign(triangles.begin(), triangles.end());
  ++revision_;
}

void Mesh::RequireTrianglesFit(size_t vertexCount) const {
  for (const int32_t index : triangles_) {
    // The cast needs no test for negative values, since RequireTriangles lets none into
    // triangles_. With indices 0 to 3 in use, a vertex count of 3 throws on index 3.
    if (static_cast<size_t>(index) >= vertexCount) {
      throw std::out_of_range("mesh '" + Name() + "': triangles use vertex " +
                              std::to_string(index) + " but only " + std::to_string(vertexCount) +
                              " vertices were given");
    }
  }
}

void Mesh::RequireTriangles(const std::vector<int32_t>& triangles) const {
  if (triangles.size() % 3 != 0) {
    throw std::invalid_argument("mesh '" + Name() + "': " + std::to_string(triangles.size()) +
                                " triangle indices, expected a multiple of 3");
  }
  for (size_t i = 0; i < triangles.size(); ++i) {
    const int32_t index = triangles[i];
    // With 4 vertices, indices 0 to 3 pass, while -1 and 4 throw.
    if (index < 0 || static_cast<size_t>(index) >= vertices_.size()) {
      throw std::out_of_range("mesh '" + Name() + "': triangles[" + std::to_string(i) + "] is " +
                              std::to_string(index) + ", vertex count is " +
                              std::to_string(vertices_.size()));
    }
  }
}

void Mesh::VerticesChanged() {
  // Lists of the right length stay, although their values were made for the old positions: 4
  // vertices replaced by 4 others keep the old normals until RecalculateNormals or SetNormals
  // runs.
  DropIfMismatched(normals_, vertices_.size());
  DropIfMismatched(uvs_, vertices_.size());
  DropIfMismatched(colors_, vertices_.size());
  RecalculateBounds();
  // RecalculateBounds has already raised the revision, so new vertices raise it by two. Compare
  // revisions for a difference, not for the size of the step.
  ++revision_;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  RequireLive("SetNormals");
  RequirePerVertex(normals, vertices_.size(), "normals", Name());
  normals_ = std::move(normals);
  ++revision_;
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  RequireLive("SetUvs");
  RequirePerVertex(uvs, vertices_.size(), "UVs", Name());
  uvs_ = std::move(uvs);
  ++revision_;
}

void Mesh::SetColors(std::vector<Color> colors) {
  RequireLive("SetColors");
  RequirePerVertex(colors, vertices_.size(), "colours", Name());
  colors_ = std::move(colors);
  ++revision_;
}

void Mesh::RecalculateNormals() {
  RequireLive("RecalculateNormals");
  ComputeNormalsInto(normals_);  // into the list the mesh has, so a mesh refilled allocates nothing
  ++revision_;
}

std::vector<glm::vec3> Mesh::ComputeNormals() const {
  std::vector<glm::vec3> normals;
  ComputeNormalsInto(normals);
  return normals;
}

void Mesh::ComputeNormalsInto(std::vector<glm::vec3>& sums) const {
  // The list holds the running sums first and the results afterwards, so each entry must start at
  // zero, whatever normals it held before.
  sums.assign(vertices_.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const auto a = static_cast<size_t>(triangles_[t]);
    const auto b = static_cast<size_t>(triangles_[t + 1]);
    const auto c = static_cast<size_t>(triangles_[t + 2]);
    // The unnormalised cross product is twice the face area, which weights
    // large faces more than slivers at a shared vertex.
    const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // For a = (0, 0, 0), b = (0, 1, 0) and c = (1, 0, 0) the cross product is (0, 0, -1), of
    // length 1 for a face of area 0.5.
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (glm::vec3& normal : sums) {
    const float length = glm::length(normal);
    // A sum can also vanish when opposite faces cancel out, and dividing by its zero length would
    // give NaN.
    normal = length > 1e-12f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    ++revision_;
    return;
  }
  // Starting from a real vertex instead of the origin keeps the box tight: vertices with x from 5
  // to 7 give 5 to 7, not 0 to 7.
  glm::vec3 min = vertices_.front();
  glm::vec3 max = vertices_.front();
  for (const glm::vec3& v : vertices_) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  bounds_ = Bounds::FromMinMax(min, max);
  ++revision_;
}

void Mesh::Clear() {
  RequireLive("Clear");
  ReleaseData();
}

void Mesh::ReleaseData() {
  // Swapping with empty vectors returns the memory, which clear() would keep.
  std::vector<glm::vec3>().swap(vertices_);
  std::vector<int32_t>().swap(triangles_);
  std::vector<glm::vec3>().swap(normals_);
  std::vector<glm::vec2>().swap(uvs_);
  std::vector<Color>().swap(colors_);
  bounds_ = Bounds{};
  // The revision goes on instead of back to 0, so a copy taken earlier cannot match the emptied
  // mesh by chance.
  ++revision_;
}

}  // namespace qor::engine
