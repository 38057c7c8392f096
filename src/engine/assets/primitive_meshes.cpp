/*
 * Builds the primitive meshes from computed vertices and hands out cached ones. Each shape's build
 * function adds vertices and triangles to a MeshBuilder, whose Finish() moves the lists into a new
 * Mesh. BuildPrimitiveMesh() makes a fresh mesh on every call, while SharedPrimitiveMesh() keeps
 * one per shape in a slot of the current game and calls the former when that one is absent or
 * destroyed.
 */
#include "engine/assets/primitive_meshes.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/game_context.h"

namespace qor::engine {
namespace {

constexpr int SphereSegments = 24;  // around y
constexpr int SphereRings = 16;     // from pole to pole
constexpr int CylinderSegments = 24;

// Collects the lists of a mesh under construction.
struct MeshBuilder {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<int32_t> triangles;

  int32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<int32_t>(vertices.size() - 1);
  }

  void Triangle(int32_t a, int32_t b, int32_t c) { triangles.insert(triangles.end(), {a, b, c}); }

  // A flat square face of side 1 centred at `center`. With up = v and right
  // = cross(normal, v), the corners run clockwise seen from outside.
  void Face(glm::vec3 center, glm::vec3 normal, glm::vec3 v) {
    // Points right as seen from outside. For the quad, normal (0, 0, -1) and v (0, 1, 0) give u =
    // (1, 0, 0), so a is the lower left corner and a, b, c run up and then right. v must be a unit
    // vector at right angles to the normal, or the face is not a unit square.
    const glm::vec3 u = glm::cross(normal, v);
    const glm::vec3 hu = u * 0.5f;
    const glm::vec3 hv = v * 0.5f;
    const int32_t a = Add(center - hu - hv, normal, {0, 0});
    const int32_t b = Add(center - hu + hv, normal, {0, 1});
    const int32_t c = Add(center + hu + hv, normal, {1, 1});
    const int32_t d = Add(center + hu - hv, normal, {1, 0});
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // The positions go in first because SetTriangles checks indices against the vertex count, and
  // the normals and UVs must match that count too. The lists are moved out, so a builder serves
  // for one mesh.
  MeshPtr Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    return mesh;
  }
};

MeshPtr BuildCube() {
  MeshBuilder builder;
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 forward(0, 0, 1);
  const std::array<glm::vec3, 6> normals = {
      glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1),
      glm::vec3(0, 0, -1), glm::vec3(0, 1, 0),  glm::vec3(0, -1, 0),
  };
  for (const glm::vec3& n : normals) {
    // The top and bottom faces take forward as their v: up is parallel to their normals, so the
    // cross product would be zero and the face would collapse to a line. Each face adds four
    // vertices of its own, 24 in all, which keeps the normals flat up to the edges.
    builder.Face(n * 0.5f, n, std::abs(n.y) > 0.5f ? forward : up);
  }
  return builder.Finish("Cube");
}

MeshPtr BuildSphere() {
  MeshBuilder builder;
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i <= SphereRings; ++i) {
    const float theta = pi * static_cast<float>(i) / SphereRings;  // 0 at the bottom pole
    // Runs one step past the last segment: column 24 repeats the positions of column 0 but with u
    // = 1 instead of 0, so the texture does not run backwards across the seam. That makes 17 rows
    // of 25 vertices.
    for (int j = 0; j <= SphereSegments; ++j) {
      const float phi = 2.0f * pi * static_cast<float>(j) / SphereSegments;
      const glm::vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta),
                        std::sin(theta) * std::sin(phi));
      builder.Add(n * 0.5f, n,
                  {static_cast<float>(j) / SphereSegments, static_cast<float>(i) / SphereRings});
    }
  }
  const int32_t row = SphereSegments + 1;
  for (int32_t i = 0; i < SphereRings; ++i) {
    for (int32_t j = 0; j < SphereSegments; ++j) {
      // The corners of one patch: a and b lie on ring i, d and c above them on ring i + 1. Two
      // triangles a patch, less one at each pole patch, come to 24 * 30 = 720.
      const int32_t a = i * row + j;
      const int32_t b = a + 1;
      const int32_t d = a + row;
      const int32_t c = d + 1;
      // The pole rings collapse to a point; leave out the triangle that
      // would have no area there.
      if (i != SphereRings - 1) builder.Triangle(a, d, c);
      if (i != 0) builder.Triangle(a, c, b);
    }
  }
  return builder.Finish("Sphere");
}

MeshPtr BuildCylinder() {
  MeshBuilder builder;
  const float pi = std::numbers::pi_v<float>;
  const int32_t sideStart = 0;
  for (int j = 0; j <= CylinderSegments; ++j) {
    const float phi = 2.0f * pi * static_cast<float>(j) / CylinderSegments;
    const glm::vec3 n(std::cos(phi), 0, std::sin(phi));
    const float u = static_cast<float>(j) / CylinderSegments;
    builder.Add(n * 0.5f + glm::vec3(0, -1, 0), n, {u, 0});
    builder.Add(n * 0.5f + glm::vec3(0, 1, 0), n, {u, 1});
  }
  for (int32_t j = 0; j < CylinderSegments; ++j) {
    // The side vertices were added in pairs, bottom then top, so column j starts at 2 * j. The
    // repeated last column lets nextTop exist for the last segment without wrapping.
    const int32_t bottom = sideStart + 2 * j;
    const int32_t top = bottom + 1;
    const int32_t nextBottom = bottom + 2;
    const int32_t nextTop = bottom + 3;
    builder.Triangle(bottom, top, nextTop);
    builder.Triangle(bottom, nextTop, nextBottom);
  }
  for (const float y : {1.0f, -1.0f}) {
    const glm::vec3 n(0, y, 0);
    // The half-height is 1, so the normal serves as the cap's centre position as well. The caps
    // have their own rim vertices because the side's normals point outwards, not along y.
    const int32_t center = builder.Add(n, n, {0.5f, 0.5f});
    const int32_t rimStart = center + 1;
    for (int j = 0; j < CylinderSegments; ++j) {
      const float phi = 2.0f * pi * static_cast<float>(j) / CylinderSegments;
      const glm::vec2 ring(std::cos(phi), std::sin(phi));
      builder.Add({ring.x * 0.5f, y, ring.y * 0.5f}, n, ring * 0.5f + 0.5f);
    }
    for (int32_t j = 0; j < CylinderSegments; ++j) {
      const int32_t rim = rimStart + j;
      // The cap rim has no repeated column, so the last segment wraps: j = 23 gives rimStart
      // again.
      const int32_t next = rimStart + (j + 1) % CylinderSegments;
      // Growing phi turns from x towards z, so center, rim, next faces down; the top cap swaps the
      // two to face up.
      if (y > 0) {
        builder.Triangle(center, next, rim);
      } else {
        builder.Triangle(center, rim, next);
      }
    }
  }
  return builder.Finish("Cylinder");
}

MeshPtr BuildQuad() {
  MeshBuilder builder;
  builder.Face(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
  return builder.Finish("Quad");
}

}  // namespace

const char* PrimitiveShapeName(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Cube:
      return "Cube";
    case PrimitiveShape::Sphere:
      return "Sphere";
    case PrimitiveShape::Cylinder:
      return "Cylinder";
    case PrimitiveShape::Quad:
      return "Quad";
  }
  return "Unknown";
}

MeshPtr BuildPrimitiveMesh(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Cube:
      return BuildCube();
    case PrimitiveShape::Sphere:
      return BuildSphere();
    case PrimitiveShape::Cylinder:
      return BuildCylinder();
    case PrimitiveShape::Quad:
      return BuildQuad();
  }
  throw std::out_of_range("unknown primitive shape " + std::to_string(static_cast<int>(shape)));
}

namespace {

// The current game's primitive meshes, one per shape.
struct PrimitiveMeshes {
  std::array<MeshPtr, 4> shapes;
};

}  // namespace

MeshPtr SharedPrimitiveMesh(PrimitiveShape shape) {
  std::array<MeshPtr, 4>& cache = CurrentGame().Slot<PrimitiveMeshes>().shapes;
  const auto index = static_cast<size_t>(shape);
  // A negative enum value becomes a huge size_t, so this one comparison rejects it too.
  if (index >= cache.size()) {
    throw std::out_of_range("unknown primitive shape " + std::to_string(index));
  }
  MeshPtr& slot = cache[index];
  // Replaces the slot's pointer only; holders of a destroyed mesh keep the old object.
  if (!IsLive(slot)) slot = BuildPrimitiveMesh(shape);
  return slot;
}

}  // namespace qor::engine
