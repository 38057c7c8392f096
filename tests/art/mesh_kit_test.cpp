// The mesh kit's shapes are closed, face outward (even when mirrored) and
// land where their placement puts them.

#include "art/mesh_kit.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace qor::art {
namespace {

// Every face's normal points away from `inside`.
void ExpectOutward(const engine::Mesh& mesh, const glm::vec3& inside) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  // Three consecutive indices make one face, hence the step of 3 and the division in the failure
  // message.
  for (size_t i = 0; i < t.size(); i += 3) {
    const glm::vec3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
                    c = v[static_cast<size_t>(t[i + 2])];
    // The cross product is left unnormalised because only its sign matters below. A face with no
    // area gives zero and fails the strict comparison.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    // Compares the winding's normal with the direction from the inner point to the face's centre.
    // This proves outward facing only for convex shapes, so rings have a test of their own.
    ASSERT_GT(glm::dot(normal, (a + b + c) / 3.0f - inside), 0.0f) << "face " << i / 3;
    ASSERT_NEAR(glm::length(mesh.Normals()[static_cast<size_t>(t[i])]), 1.0f, 1e-4f);
  }
}

TEST(MeshKitTest, ConvexShapesFaceOutwardUnderAnyPlacement) {
  struct ShapeCase {
    const char* name;
    void (*add)(MeshBuilder&, const glm::mat4&);
    // Must lie strictly within the shape. The box is centred on its origin, while the prism stands
    // on it and reaches up to y = 1, hence the raised points for the standing shapes.
    glm::vec3 inside;  // in the shape's unit space
  };
  const ShapeCase shapes[] = {
      {"box", [](MeshBuilder& b, const glm::mat4& p) { b.Box(p); }, {0, 0, 0}},
      {"prism", [](MeshBuilder& b, const glm::mat4& p) { b.Prism(p, 7, 0.6f); }, {0, 0.5f, 0}},
      {"cone", [](MeshBuilder& b, const glm::mat4& p) { b.Prism(p, 5, 0.0f); }, {0, 0.3f, 0}},
      {"ball", [](MeshBuilder& b, const glm::mat4& p) { b.Ball(p, 1); }, {0, 0, 0}},
      {"lump", [](MeshBuilder& b, const glm::mat4& p) { b.Lump(p, 5, 0.3f); }, {0, 0, 0}},
      {"roof", [](MeshBuilder& b, const glm::mat4& p) { b.Roof(p); }, {0, 0.3f, 0}},
  };
  // The last placement has scales 0.3, -0.8 and 0.3, whose product is negative. That mirrors the
  // shape and reverses the winding of its triangles, so the builder has to turn them back for the
  // faces to point outward.
  const glm::mat4 placements[] = {
      Place(glm::vec3(0.0f)), Place({1.0f, 2.0f, -3.0f}, {30.0f, 45.0f, 10.0f}, {2.0f, 0.5f, 1.5f}),
      Place({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f), {0.3f, -0.8f, 0.3f}),  // hangs down, mirrored
  };
  for (const ShapeCase& shape : shapes) {
    for (const glm::mat4& placement : placements) {
      SCOPED_TRACE(shape.name);
      MeshBuilder builder;
      shape.add(builder, placement);
      const auto mesh = builder.Build(shape.name);
      // A closed solid needs at least four triangles.
      ASSERT_GT(mesh->TriangleCount(), 3u);
      // The fourth component of 1 makes the translation apply, so the inner point moves along with
      // the shape.
      ExpectOutward(*mesh, glm::vec3(placement * glm::vec4(shape.inside, 1.0f)));
    }
  }
}

TEST(MeshKitTest, ShapesLandWherePlaced) {
  MeshBuilder builder;
  // The box is centred at y = 0.5 with height 1, so it fills 0 to 1, and its depth of 4 reaches z
  // = 2. The prism starts at y = 1 and is 2 tall, which puts the top of the stack at 3.
  builder.Box(Place({1.0f, 0.5f, 0.0f}, glm::vec3(0.0f), {2.0f, 1.0f, 4.0f}));
  builder.Prism(Place({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f), {0.5f, 2.0f, 0.5f}), 8);
  const auto mesh = builder.Build("stack");
  // The box gives 12 triangles and the prism four for each of its 8 sides, 44 together.
  EXPECT_EQ(builder.TriangleCount(), 12u + 8u * 4u);
  EXPECT_NEAR(mesh->GetBounds().Min().y, 0.0f, 1e-5f);
  EXPECT_NEAR(mesh->GetBounds().Max().y, 3.0f, 1e-5f);
  EXPECT_NEAR(mesh->GetBounds().Max().z, 2.0f, 1e-5f);
}

TEST(MeshKitTest, LumpsAreTheSameForTheSameSeed) {
  MeshBuilder a, b, c;
  a.Lump(Place(glm::vec3(0.0f)), 9, 0.3f);
  b.Lump(Place(glm::vec3(0.0f)), 9, 0.3f);
  c.Lump(Place(glm::vec3(0.0f)), 10, 0.3f);
  // Vertices are compared exactly, without a tolerance: the same seed must repeat every
  // coordinate.
  EXPECT_EQ(a.Build("a")->Vertices(), b.Build("b")->Vertices());
  EXPECT_NE(a.Build("a")->Vertices(), c.Build("c")->Vertices());
}

TEST(MeshKitTest, RingsFaceAwayFromTheirCentreLine) {
  MeshBuilder builder;
  builder.Ring(Place(glm::vec3(0.0f)), 12, 6, 0.1f);
  const auto mesh = builder.Build("ring");
  const auto& v = mesh->Vertices();
  // Takes each three consecutive vertices as one face, which relies on faces not sharing vertices.
  for (size_t i = 0; i < v.size(); i += 3) {
    const glm::vec3 centre = (v[i] + v[i + 1] + v[i + 2]) / 3.0f;
    // The nearest point on the circle of radius 0.5 in the plane y = 0. A face centre at (0.6,
    // 0.05, 0) gives (0.5, 0, 0), so its normal must lean towards (0.1, 0.05, 0).
    const glm::vec3 onLine = 0.5f * glm::normalize(glm::vec3(centre.x, 0.0f, centre.z));
    EXPECT_GT(glm::dot(mesh->Normals()[i], centre - onLine), 0.0f);
  }
}

TEST(MeshKitTest, AnEmptyBuilderGivesAnEmptyMesh) {
  const auto mesh = MeshBuilder().Build("empty");
  // Building without shapes still yields a usable mesh object instead of null.
  EXPECT_EQ(mesh->VertexCount(), 0u);
  EXPECT_TRUE(mesh->IsLive());
}

}  // namespace
}  // namespace qor::art
