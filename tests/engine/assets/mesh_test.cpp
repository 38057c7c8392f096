/*
 * Checks a mesh's computed normals and bounds, its refusal of bad input, its revision number and
 * its lifetime. Normals are computed on request from the triangles, while bounds follow the
 * vertices without a further call. Triangles and vertices limit each other, since no index may
 * point past the vertex list, so vertices are set first and triangles are dropped before the list
 * shrinks. A refused call leaves the old data and revision in place.
 */
#include "engine/assets/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace qor::engine {
namespace {

// Two triangles of the unit square on the ground, wound to face up.
MeshPtr GroundSquare() {
  auto mesh = std::make_shared<Mesh>("square");
  // Vertices go in before triangles, whose indices are checked against the vertex count.
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MeshNormals, ClockwiseFromAboveFacesUp) {
  MeshPtr mesh = GroundSquare();
  mesh->RecalculateNormals();
  ASSERT_EQ(mesh->Normals().size(), 4u);
  for (const glm::vec3& normal : mesh->Normals())
    ExpectNear(normal, {0, 1, 0});
}

TEST(MeshNormals, SharedVerticesWeighFacesByArea) {
  // A roof ridge along z: a wide face sloping gently toward -x and a narrow,
  // steep one toward +x. Weighted by area, the ridge normal is straight up;
  // an unweighted average of the two unit normals would lean toward +x.
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 1, 0}, {0, 1, 1}, {-4, 0, 0}, {1, 0, 0}});
  // The cross products of the two faces are (-1, 4, 0) and (1, 1, 0), each as long as twice its
  // face's area. Their sum at the ridge is (0, 5, 0), straight up. Vertices 2 and 3 belong to one
  // face each and keep that face's direction.
  mesh->SetTriangles({0, 2, 1, 0, 1, 3});
  mesh->RecalculateNormals();
  ExpectNear(mesh->Normals()[0], {0, 1, 0});
  ExpectNear(mesh->Normals()[1], {0, 1, 0});
  ExpectNear(mesh->Normals()[2], glm::normalize(glm::vec3(-1, 4, 0)));
  ExpectNear(mesh->Normals()[3], glm::normalize(glm::vec3(1, 1, 0)));
}

TEST(MeshNormals, UnusedAndDegenerateVerticesGetUp) {
  auto mesh = std::make_shared<Mesh>();
  // The first three points lie on one line, so their cross product is zero, and the fourth is in
  // no triangle. Neither sum can be normalized, so up stands in for it.
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 5}});
  mesh->SetTriangles({0, 1, 2});  // collinear: no area
  mesh->RecalculateNormals();
  for (const glm::vec3& normal : mesh->Normals())
    ExpectNear(normal, {0, 1, 0});
}

TEST(MeshBounds, FollowTheVertices) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-1, 2, 3}, {4, -2, 3}, {0, 0, -5}});
  ExpectNear(mesh->GetBounds().Min(), {-1, -2, -5});
  ExpectNear(mesh->GetBounds().Max(), {4, 2, 3});
  ExpectNear(mesh->GetBounds().center, {1.5f, 0, -1});

  mesh->SetTriangles({});
  mesh->SetVertices({{7, 7, 7}});
  ExpectNear(mesh->GetBounds().center, {7, 7, 7});
  // A single vertex gives bounds of zero size at that vertex, not bounds stretched to the origin.
  ExpectNear(mesh->GetBounds().extents, {0, 0, 0});

  mesh->Clear();
  EXPECT_EQ(mesh->GetBounds(), Bounds{});
}

TEST(MeshValidation, RefusesBadTrianglesAndKeepsTheOldOnes) {
  MeshPtr mesh = GroundSquare();
  // Two indices are not a whole triangle. Below, 4 is one past the last vertex, and -1 is possible
  // because indices are signed, so both ends of the range are checked.
  EXPECT_THROW(mesh->SetTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh->SetTriangles({0, 1, 4}), std::out_of_range);
  EXPECT_THROW(mesh->SetTriangles({0, -1, 2}), std::out_of_range);
  EXPECT_EQ(mesh->Triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(MeshValidation, ShrinkingBelowTheTrianglesIsRefused) {
  MeshPtr mesh = GroundSquare();
  // The square's triangles use index 3, which a list of three vertices no longer has.
  EXPECT_THROW(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}), std::out_of_range);
  EXPECT_EQ(mesh->VertexCount(), 4u);
}

TEST(MeshValidation, PerVertexListsMustMatchTheVertexCount) {
  MeshPtr mesh = GroundSquare();
  EXPECT_THROW(mesh->SetUvs({{0, 0}}), std::invalid_argument);
  EXPECT_THROW(mesh->SetColors({{1, 1, 1, 1}}), std::invalid_argument);
  EXPECT_THROW(mesh->SetNormals({{0, 1, 0}}), std::invalid_argument);
  mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // An empty list is accepted whatever the vertex count, unlike a list of the wrong length.
  mesh->SetColors({});
  EXPECT_EQ(mesh->Uvs().size(), 4u);

  // New positions of another count make the old UVs meaningless.
  mesh->SetTriangles({});
  // This works only because the triangles were emptied first; with them in place one vertex would
  // be refused, as in the test above.
  mesh->SetVertices({{0, 0, 0}});
  EXPECT_TRUE(mesh->Uvs().empty());
}

// Every change of the data moves the revision on, so a copy of the mesh
// kept elsewhere can tell it is stale; a refused change leaves it alone.
TEST(MeshRevision, EveryChangeMovesItOnAndARefusedOneDoesNot) {
  MeshPtr mesh = GroundSquare();
  // These are copies, not references, so they still hold the original data for the comparison
  // after the refused calls.
  const std::vector<glm::vec3> square = mesh->Vertices();
  const std::vector<int32_t> faces = mesh->Triangles();
  // Several entries set exactly what the mesh already holds. The revision must move on with the
  // call itself, without comparing contents; the name tells which entry failed.
  const struct {
    const char* what;
    std::function<void(Mesh&)> change;
  } changes[] = {
      {"SetVertices", [&](Mesh& m) { m.SetVertices(square); }},
      {"CopyVertices", [&](Mesh& m) { m.CopyVertices(square); }},
      {"SetTriangles", [&](Mesh& m) { m.SetTriangles(faces); }},
      {"CopyTriangles", [&](Mesh& m) { m.CopyTriangles(faces); }},
      {"SetNormals", [](Mesh& m) { m.SetNormals(std::vector<glm::vec3>(4, {0, 1, 0})); }},
      {"SetUvs", [](Mesh& m) { m.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}}); }},
      {"SetColors", [](Mesh& m) { m.SetColors(std::vector<Color>(4, Color{1, 0, 0, 1})); }},
      {"RecalculateNormals", [](Mesh& m) { m.RecalculateNormals(); }},
      {"RecalculateBounds", [](Mesh& m) { m.RecalculateBounds(); }},
  };
  for (const auto& c : changes) {
    const uint64_t before = mesh->Revision();
    c.change(*mesh);
    EXPECT_GT(mesh->Revision(), before) << c.what;
  }
  const uint64_t before = mesh->Revision();
  EXPECT_THROW(mesh->CopyTriangles({0, 1, 9}), std::out_of_range);
  EXPECT_THROW(mesh->CopyVertices({{0, 0, 0}}), std::out_of_range);
  EXPECT_THROW(mesh->SetUvs({{0, 0}}), std::invalid_argument);
  EXPECT_EQ(mesh->Revision(), before);
  EXPECT_EQ(mesh->Vertices(), square);
  EXPECT_EQ(mesh->Triangles(), faces);
  mesh->Clear();
  // Clear counts as a change as well, so a copy kept elsewhere learns that the data is gone.
  EXPECT_GT(mesh->Revision(), before);
}

// Copying in lists no longer than the mesh's own reuses their storage, and
// ends where the moving setters would.
TEST(MeshRevision, CopiedListsRefillTheStorageTheMeshHas) {
  MeshPtr moved = GroundSquare();
  MeshPtr copied = GroundSquare();
  // The addresses are taken before the copy. Four vertices replace four and three indices replace
  // six, so both fit the space already there, and an unchanged address afterwards shows that
  // nothing was reallocated.
  const glm::vec3* vertexStorage = copied->Vertices().data();
  const int32_t* triangleStorage = copied->Triangles().data();
  const std::vector<glm::vec3> raised = {{0, 1, 0}, {0, 1, 2}, {2, 1, 2}, {2, 1, 0}};
  const std::vector<int32_t> once = {0, 1, 2};
  moved->SetVertices(raised);
  moved->SetTriangles(once);
  copied->CopyVertices(raised);
  copied->CopyTriangles(once);
  EXPECT_EQ(copied->Vertices(), moved->Vertices());
  EXPECT_EQ(copied->Triangles(), moved->Triangles());
  EXPECT_EQ(copied->GetBounds().center, moved->GetBounds().center);
  EXPECT_EQ(copied->GetBounds().extents, moved->GetBounds().extents);
  EXPECT_EQ(copied->Vertices().data(), vertexStorage);
  EXPECT_EQ(copied->Triangles().data(), triangleStorage);
}

TEST(MeshLifetime, DestroyedMeshIsNotLiveAndHoldsNothing) {
  MeshPtr mesh = GroundSquare();
  MeshHandle handle = mesh;
  EXPECT_TRUE(handle.IsLive());
  mesh->Destroy();
  mesh->Destroy();  // a second destroy is harmless
  EXPECT_FALSE(mesh->IsLive());
  EXPECT_FALSE(handle.IsLive());
  // The test still owns the mesh here, so it is Destroy, not the freeing of memory, that makes the
  // handle give null.
  EXPECT_EQ(handle.Lock(), nullptr);
  EXPECT_EQ(mesh->VertexCount(), 0u);
  EXPECT_EQ(mesh->Name(), "square");
  // Even an empty list is refused after destruction, although it would store nothing.
  EXPECT_THROW(mesh->SetVertices({}), std::logic_error);
}

TEST(MeshLifetime, HandleSeesTheLastOwnerLetGo) {
  MeshHandle handle;
  EXPECT_FALSE(handle.IsLive());
  {
    MeshPtr mesh = GroundSquare();
    // The handle does not own the mesh: when the block ends, the only owner goes and the handle
    // stops being live.
    handle = mesh;
    EXPECT_EQ(handle.Lock(), mesh);
    EXPECT_TRUE(handle.Refers(mesh));
  }
  EXPECT_FALSE(handle.IsLive());
}

}  // namespace
}  // namespace qor::engine
