/*
 * Checks the built-in shapes for size, position, winding and normals, then the meshes shared
 * between callers. The parameterized tests build a fresh mesh for each listed shape, while the
 * last test asks for shared ones and destroys one to see it replaced.
 */
#include "engine/assets/primitive_meshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace qor::engine {
namespace {

struct PrimitiveCase {
  PrimitiveShape shape;
  glm::vec3 size;  // of the bounds
};

class PrimitiveMesh : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, HasItsSizeCentredOnTheOrigin) {
  const MeshPtr mesh = BuildPrimitiveMesh(GetParam().shape);
  const Bounds bounds = mesh->GetBounds();
  EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-5f);
  EXPECT_NEAR(bounds.Size().x, GetParam().size.x, 1e-5f);
  EXPECT_NEAR(bounds.Size().y, GetParam().size.y, 1e-5f);
  EXPECT_NEAR(bounds.Size().z, GetParam().size.z, 1e-5f);
  EXPECT_EQ(mesh->Name(), PrimitiveShapeName(GetParam().shape));
  EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
  EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount());
}

// Every face winds clockwise seen from outside, and its stored normals agree
// with its winding, so recalculated and built-in normals light it alike.
TEST_P(PrimitiveMesh, FacesPointOutward) {
  const MeshPtr mesh = BuildPrimitiveMesh(GetParam().shape);
  const auto& v = mesh->Vertices();
  const auto& t = mesh->Triangles();
  ASSERT_GT(t.size(), 0u);
  // The quad is flat and centred on the origin, so its triangle centres lie in its own plane and
  // cannot tell front from back; it needs a fixed direction. For the closed shapes, the direction
  // from the origin to the triangle's centre points outward.
  const glm::vec3 outward =
      GetParam().shape == PrimitiveShape::Quad ? glm::vec3(0, 0, -1) : glm::vec3(0);
  for (size_t i = 0; i < t.size(); i += 3) {
    const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    // A triangle without area has no direction, which would make the two checks below meaningless.
    ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
    const glm::vec3 away = GetParam().shape == PrimitiveShape::Quad ? outward : (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(face, away), 0.0f) << "triangle " << i / 3 << " faces inward";
    EXPECT_GT(glm::dot(mesh->Normals()[t[i]], face), 0.0f) << "normal of triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMesh,
                         ::testing::Values(PrimitiveCase{PrimitiveShape::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveShape::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveShape::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveShape::Quad, {1, 1, 0}}),
                         [](const auto& param) {
                           // The shape name becomes the suffix of the test name, so it must be
                           // unique and free of spaces or punctuation for GoogleTest.
                           return std::string(PrimitiveShapeName(param.param.shape));
                         });

TEST(SharedPrimitiveMesh, IsSharedUntilDestroyedThenRebuilt) {
  const MeshPtr first = SharedPrimitiveMesh(PrimitiveShape::Cube);
  EXPECT_EQ(SharedPrimitiveMesh(PrimitiveShape::Cube), first);
  EXPECT_NE(SharedPrimitiveMesh(PrimitiveShape::Sphere), first);
  first->Destroy();
  const MeshPtr second = SharedPrimitiveMesh(PrimitiveShape::Cube);
  // The first pointer still holds the destroyed mesh, so the new one cannot happen to get the same
  // address.
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->IsLive());
  // A cube needs 24 vertices, 6 faces with 4 corners each, for every face to have its own normals.
  EXPECT_EQ(second->VertexCount(), 24u);
}

}  // namespace
}  // namespace qor::engine
