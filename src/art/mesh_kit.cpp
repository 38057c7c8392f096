/*
 * Builds flat-shaded meshes out of simple solids. The shape methods of MeshBuilder work out their
 * corners in a unit-sized local space and send triangles to Face, which turns them outward,
 * applies the placement matrix and appends three corners to corners_. Triangle appends its corners
 * directly. Ball and Lump take their faces from icospheres that are built once and shared. Shapes
 * pile up in corners_ in call order until Build turns them into one engine mesh with a normal for
 * each face.
 */
#include "art/mesh_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <numbers>
#include <utility>

#include "engine/core/subtractive_random.h"
#include "engine/math/rotation.h"

namespace qor::art {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// An icosahedron on the unit sphere, subdivided `detail` times, as corner
// positions and faces of three corner indices.
struct Icosphere {
  std::vector<glm::vec3> corners;
  std::vector<std::array<int, 3>> faces;
};

// Starts from 12 corners and 20 faces. A level splits each face in four, giving 42 corners and 80
// faces at detail 1, then 162 and 320 at detail 2.
Icosphere MakeIcosphere(int detail) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  Icosphere sphere;
  sphere.corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                    {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (glm::vec3& corner : sphere.corners)
    corner = glm::normalize(corner);
  sphere.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                  {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                  {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                  {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int level = 0; level < detail; ++level) {
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
      // The key is the same for (a, b) and (b, a), so two faces sharing an edge get one midpoint.
      // Separate copies would be pushed by different amounts in Lump and open cracks.
      const auto key = std::minmax(a, b);
      const auto found = midpoints.find(key);
      if (found != midpoints.end()) return found->second;
      // A plain midpoint lies inside the sphere; normalizing lifts it to the surface, which is
      // what makes finer levels rounder.
      sphere.corners.push_back(glm::normalize(sphere.corners[static_cast<size_t>(a)] +
                                              sphere.corners[static_cast<size_t>(b)]));
      const int index = static_cast<int>(sphere.corners.size() - 1);
      midpoints.emplace(key, index);
      return index;
    };
    // Collected apart, because growing sphere.faces while looping over it would invalidate the
    // loop.
    std::vector<std::array<int, 3>> finer;
    finer.reserve(sphere.faces.size() * 4);
    for (const auto& [a, b, c] : sphere.faces) {
      const int ab = midpoint(a, b);
      const int bc = midpoint(b, c);
      const int ca = midpoint(c, a);
      finer.push_back({a, ab, ca});
      finer.push_back({b, bc, ab});
      finer.push_back({c, ca, bc});
      finer.push_back({ab, bc, ca});
    }
    sphere.faces = std::move(finer);
  }
  return sphere;
}

// Shared per detail level: the art set builds many balls.
const Icosphere& SharedIcosphere(int detail) {
  static const std::array<Icosphere, 3> spheres = {MakeIcosphere(0), MakeIcosphere(1),
                                                   MakeIcosphere(2)};
  // An out-of-range detail is pulled to the nearest level: 5 gives level 2, -1 gives level 0.
  return spheres[static_cast<size_t>(std::clamp(detail, 0, 2))];
}

glm::vec3 Transform(const glm::mat4& placement, const glm::vec3& point) {
  return glm::vec3(placement * glm::vec4(point, 1.0f));
}

}  // namespace

// A point is scaled first, then rotated, then moved, since the matrix product acts from right to
// left.
glm::mat4 Place(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat4 placement = glm::translate(glm::mat4(1.0f), position);
  placement = placement * glm::mat4_cast(rotation);
  return glm::scale(placement, scale);
}

glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  return Place(position, engine::Euler(eulerDegrees), scale);
}

// The point `inside` is local, like a, b and c. When the triangle's normal faces toward it, two
// corners are swapped, so shape methods can list corners in either order.
void MeshBuilder::Face(const glm::mat4& placement, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                       const glm::vec3& inside) {
  const glm::vec3 normal = glm::cross(b - a, c - a);
  if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  glm::vec3 wa = Transform(placement, a);
  glm::vec3 wb = Transform(placement, b);
  glm::vec3 wc = Transform(placement, c);
  // A mirroring placement, such as scale (-1, 1, 1), reverses the winding and would turn the face
  // inward, so it is swapped back.
  if (glm::determinant(glm::mat3(placement)) < 0.0f) std::swap(wb, wc);
  corners_.insert(corners_.end(), {wa, wb, wc});
}

// No placement and no outward turn here: the caller's corner order decides which way the face
// looks.
void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  corners_.insert(corners_.end(), {a, b, c});
}

void MeshBuilder::Box(const glm::mat4& placement) {
  const glm::vec3 centre(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      // Four corners of the face on this side of the axis.
      glm::vec3 corner[4];
      // The other two axes in cyclic order; for axis 1 they are 2 and 0.
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      const float signs[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = side;
        corner[k][u] = signs[k][0];
        corner[k][v] = signs[k][1];
      }
      Face(placement, corner[0], corner[1], corner[2], centre);
      Face(placement, corner[0], corner[2], corner[3], centre);
    }
  }
}

void MeshBuilder::Prism(const glm::mat4& placement, int sides, float topScale) {
  sides = std::max(sides, 3);
  const glm::vec3 inside(0.0f, 0.5f, 0.0f);
  const float top = 0.5f * std::max(topScale, 0.0f);
  const glm::vec3 bottomCentre(0.0f);
  const glm::vec3 topCentre(0.0f, 1.0f, 0.0f);
  for (int i = 0; i < sides; ++i) {
    // Half a step of turn so that a four-sided prism has flat faces front and back.
    const float a0 = (static_cast<float>(i) + 0.5f) * 2.0f * Pi / static_cast<float>(sides);
    const float a1 = (static_cast<float>(i) + 1.5f) * 2.0f * Pi / static_cast<float>(sides);
    const glm::vec3 b0(0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0));
    const glm::vec3 b1(0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1));
    const glm::vec3 t0(top * std::cos(a0), 1.0f, top * std::sin(a0));
    const glm::vec3 t1(top * std::cos(a1), 1.0f, top * std::sin(a1));
    Face(placement, b0, b1, bottomCentre, inside);
    // With no top radius, the cap and one triangle of each side would have no area, so a cone's
    // side is a single triangle up to the tip.
    if (top > 0.0f) {
      Face(placement, b0, b1, t1, inside);
      Face(placement, b0, t1, t0, inside);
      Face(placement, t0, t1, topCentre, inside);
    } else {
      Face(placement, b0, b1, topCentre, inside);
    }
  }
}

void MeshBuilder::Ball(const glm::mat4& placement, int detail) {
  const Icosphere& sphere = SharedIcosphere(detail);
  for (const auto& [a, b, c] : sphere.faces) {
    Face(placement, sphere.corners[static_cast<size_t>(a)] * 0.5f,
         sphere.corners[static_cast<size_t>(b)] * 0.5f,
         sphere.corners[static_cast<size_t>(c)] * 0.5f, glm::vec3(0.0f));
  }
}

void MeshBuilder::Lump(const glm::mat4& placement, int32_t seed, float roughness, int detail) {
  const Icosphere& sphere = SharedIcosphere(detail);
  engine::SubtractiveRandom random(seed);
  std::vector<glm::vec3> corners(sphere.corners.size());
  const float spread = std::clamp(roughness, 0.0f, 0.5f);
  for (size_t i = 0; i < corners.size(); ++i) {
    // A draw of 0.75 with spread 0.2 gives a push of 1.1 and a radius of 0.55. Corners move once
    // each, before the faces are made, so neighbouring faces still meet.
    const float push = 1.0f + spread * (static_cast<float>(random.NextDouble()) * 2.0f - 1.0f);
    corners[i] = sphere.corners[i] * 0.5f * push;
  }
  for (const auto& [a, b, c] : sphere.faces) {
    Face(placement, corners[static_cast<size_t>(a)], corners[static_cast<size_t>(b)],
         corners[static_cast<size_t>(c)], glm::vec3(0.0f));
  }
}

// A unit square base with the ridge along z at height 1.
void MeshBuilder::Roof(const glm::mat4& placement) {
  const glm::vec3 inside(0.0f, 0.3f, 0.0f);
  const glm::vec3 bl(-0.5f, 0, -0.5f), br(0.5f, 0, -0.5f), fl(-0.5f, 0, 0.5f), fr(0.5f, 0, 0.5f);
  const glm::vec3 rb(0.0f, 1.0f, -0.5f), rf(0.0f, 1.0f, 0.5f);
  Face(placement, bl, fl, rf, inside);  // left slope
  Face(placement, bl, rf, rb, inside);
  Face(placement, br, fr, rf, inside);  // right slope
  Face(placement, br, rf, rb, inside);
  Face(placement, bl, br, rb, inside);  // gables
  Face(placement, fl, fr, rf, inside);
  Face(placement, bl, br, fr, inside);  // underside
  Face(placement, bl, fr, fl, inside);
}

// Lies flat around the y axis. The centre line has radius 0.5 and `tube` is the tube's own radius,
// so 0.1 spans radii 0.4 to 0.6.
void MeshBuilder::Ring(const glm::mat4& placement, int segments, int sides, float tube) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  auto point = [&](int i, int j) {
    const float u = static_cast<float>(i) * 2.0f * Pi / static_cast<float>(segments);
    const float v = static_cast<float>(j) * 2.0f * Pi / static_cast<float>(sides);
    const float r = 0.5f + tube * std::cos(v);
    return glm::vec3(r * std::cos(u), tube * std::sin(v), r * std::sin(u));
  };
  for (int i = 0; i < segments; ++i) {
    // The nearest point of the centre line is "inside" for this stretch of tube.
    const float mid = (static_cast<float>(i) + 0.5f) * 2.0f * Pi / static_cast<float>(segments);
    const glm::vec3 inside(0.5f * std::cos(mid), 0.0f, 0.5f * std::sin(mid));
    for (int j = 0; j < sides; ++j) {
      const glm::vec3 a = point(i, j), b = point(i + 1, j);
      const glm::vec3 c = point(i + 1, j + 1), d = point(i, j + 1);
      Face(placement, a, b, c, inside);
      Face(placement, a, c, d, inside);
    }
  }
}

// Leaves corners_ as it is, so more shapes can be added and built again. Triangles share no
// corners, because each corner carries its own face's normal; that keeps edges hard.
engine::MeshPtr MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  std::vector<glm::vec3> normals;
  normals.reserve(corners_.size());
  std::vector<int32_t> triangles(corners_.size());
  for (size_t i = 0; i < corners_.size(); i += 3) {
    glm::vec3 normal = glm::cross(corners_[i + 1] - corners_[i], corners_[i + 2] - corners_[i]);
    const float length = glm::length(normal);
    // A degenerate sliver still needs a usable normal.
    normal = length > 1e-12f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    normals.insert(normals.end(), {normal, normal, normal});
  }
  for (size_t i = 0; i < triangles.size(); ++i)
    triangles[i] = static_cast<int32_t>(i);
  mesh->SetVertices(corners_);
  mesh->SetTriangles(std::move(triangles));
  mesh->SetNormals(std::move(normals));
  return mesh;
}

}  // namespace qor::art
