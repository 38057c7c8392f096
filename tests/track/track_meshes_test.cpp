/*
 * Checks the geometry and the lifetime of the meshes a track section is made of: road pieces with
 * and without a round hole, pits, roadside strips, shoulder hills and warning rings. The helpers
 * at the top read triangles straight from a mesh's index list, so winding, overlap and gaps are
 * measured on the result and not assumed from how it was built. Road pieces and the warning ring
 * come from the cache behind TrackMeshes(), which outlives a single test, so cache sizes are
 * compared with an earlier reading and a destroyed mesh has to be replaced on the next request.
 * Pits and shoulders are new on each direct call, while a world's pools hand out stocked shoulders
 * or refill a kept one, and both must match ShoulderMesh exactly.
 */
#include "track/track_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "track/track_mesh_cache.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float RoadWidth = 9.25f;
constexpr float SectionLength = 6;
// NaN compares unequal even to itself, so a cache lookup using plain == on the hole position would
// never find the piece without a hole.
const float NoHole = std::nanf("");
// Lane i is centred at (i - 1.5) * 2.15, so lane 0 is at -3.225 and lane 2 at 1.075.
constexpr float LaneCentres[] = {-3.225f, -1.075f, 1.075f, 3.225f};

// The index list holds three entries per triangle. With the plain quad's list 0, 1, 2, 0, 2, 3,
// corner 2 of triangle 1 reads entry 5, which is vertex 3. Nothing is range checked here, so
// callers stay below TriangleCount() and use corners 0 to 2.
glm::vec3 Corner(const engine::Mesh& mesh, size_t triangle, size_t corner) {
  return mesh.Vertices()[static_cast<size_t>(mesh.Triangles()[triangle * 3 + corner])];
}

// Twice the signed area of a triangle's shadow on the ground: positive when
// it winds clockwise seen from above, that is when it faces up.
float UpwardArea2(const engine::Mesh& mesh, size_t triangle) {
  const glm::vec3 a = Corner(mesh, triangle, 0);
  // For the plain road's first triangle the edges from a are (0, 0, 6) and (9.25, 0, 6), so y is 6
  // * 9.25 - 0 * 6 = 55.5, twice its area of 27.75.
  return glm::cross(Corner(mesh, triangle, 1) - a, Corner(mesh, triangle, 2) - a).y;
}

// How many triangles cover the ground point (x, z).
int Coverage(const engine::Mesh& mesh, float x, float z) {
  int covering = 0;
  for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
    bool inside = true;
    // The edges run corner 0 to 1, 1 to 2 and 2 back to 0. Because the test below accepts zero, a
    // point on an edge shared by two triangles counts for both, so callers must sample away from
    // edges.
    for (size_t e = 0; e < 3 && inside; ++e) {
      const glm::vec3 a = Corner(mesh, t, e);
      const glm::vec3 b = Corner(mesh, t, (e + 1) % 3);
      // Clockwise from above: the point lies to the right of every edge.
      inside = (b.z - a.z) * (x - a.x) - (b.x - a.x) * (z - a.z) >= 0;
    }
    if (inside) ++covering;
  }
  return covering;
}

// The strict comparison also rejects triangles squashed to zero area, which face nowhere.
void ExpectFacesUp(const engine::Mesh& mesh) {
  for (size_t t = 0; t < mesh.TriangleCount(); ++t)
    EXPECT_GT(UpwardArea2(mesh, t), 0) << t;
}

void ExpectUvsAreGroundPositions(const engine::Mesh& mesh) {
  // A fatal failure here leaves only this helper, not the calling test, but it keeps the loop from
  // indexing past a short UV list.
  ASSERT_EQ(mesh.Uvs().size(), mesh.VertexCount());
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    EXPECT_EQ(mesh.Uvs()[i].x, mesh.Vertices()[i].x) << i;
    EXPECT_EQ(mesh.Uvs()[i].y, mesh.Vertices()[i].z) << i;
    EXPECT_EQ(mesh.Vertices()[i].y, 0) << i;
  }
}

TEST(RoadMesh, IsCachedPerSizeAndHoleAndRebuiltOnceDestroyed) {
  const engine::MeshPtr plain = RoadMesh(RoadWidth, SectionLength, NoHole);
  // Each hole position is its own piece.
  const engine::MeshPtr left = RoadMesh(RoadWidth, SectionLength, -1.075f);
  const engine::MeshPtr right = RoadMesh(RoadWidth, SectionLength, 1.075f);
  EXPECT_NE(left, plain);
  EXPECT_NE(left, right);
  // Read after all three pieces exist, so the repeated requests below must be answered without
  // adding an entry.
  const size_t entries = TrackMeshes().roads.size();
  EXPECT_EQ(RoadMesh(RoadWidth, SectionLength, NoHole), plain);
  EXPECT_EQ(RoadMesh(RoadWidth, SectionLength, -1.075f), left);
  EXPECT_EQ(TrackMeshes().roads.size(), entries);

  // The test still holds the destroyed mesh through plain, so the rebuilt one cannot reuse its
  // address and the inequality below means something.
  plain->Destroy();
  const engine::MeshPtr rebuilt = RoadMesh(RoadWidth, SectionLength, NoHole);
  ASSERT_TRUE(engine::IsLive(rebuilt));
  EXPECT_NE(rebuilt, plain);
  EXPECT_EQ(rebuilt->VertexCount(), 4u);
  // The rebuilt piece replaced the dead one under the same key.
  EXPECT_EQ(RoadMesh(RoadWidth, SectionLength, NoHole), rebuilt);
  EXPECT_EQ(TrackMeshes().roads.size(), entries);
}

// A piece is found by its sizes' exact values: every NaN is the one piece
// with no hole, and a hole at -0 is not the one at 0.
TEST(RoadMesh, IsFoundByItsExactSizes) {
  const engine::MeshPtr plain = RoadMesh(RoadWidth, SectionLength, NoHole);
  // This NaN differs from NoHole in sign and payload, yet must lead to the same piece.
  EXPECT_EQ(RoadMesh(RoadWidth, SectionLength, -std::nanf("7")), plain);
  const engine::MeshPtr centre = RoadMesh(RoadWidth, SectionLength, 0.0f);
  // 0.0f == -0.0f is true, so the two keys can only be told apart by their sign bit, and the names
  // carry the same distinction.
  const engine::MeshPtr negative = RoadMesh(RoadWidth, SectionLength, -0.0f);
  EXPECT_NE(centre, negative);
  EXPECT_TRUE(centre->Name().ends_with("/0")) << centre->Name();
  EXPECT_TRUE(negative->Name().ends_with("/-0")) << negative->Name();
  // One float step above 6, about 0.0000005 more, is already another piece: sizes are not rounded
  // before lookup.
  EXPECT_NE(RoadMesh(RoadWidth, std::nextafter(SectionLength, 7.0f), NoHole), plain);
}

TEST(RoadMesh, PlainPieceIsOneUpwardQuad) {
  const engine::MeshPtr road = RoadMesh(RoadWidth, SectionLength, NoHole);
  ASSERT_EQ(road->VertexCount(), 4u);
  // Half of 9.25 by 6 is 4.625 by 3, which floats hold exactly, so the corners can be compared
  // without a tolerance.
  EXPECT_EQ(road->Vertices()[0], glm::vec3(-4.625f, 0, -3));
  EXPECT_EQ(road->Vertices()[1], glm::vec3(-4.625f, 0, 3));
  EXPECT_EQ(road->Vertices()[2], glm::vec3(4.625f, 0, 3));
  EXPECT_EQ(road->Vertices()[3], glm::vec3(4.625f, 0, -3));
  EXPECT_EQ(road->Triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
  ExpectFacesUp(*road);
  ExpectUvsAreGroundPositions(*road);
  for (const glm::vec3& normal : road->Normals())
    EXPECT_EQ(normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(road->GetBounds().extents, glm::vec3(4.625f, 0, 3));
}

// For each lane's pit: the road covers everything once except the round
// hole, which stays open.
TEST(RoadMesh, HoledPieceLeavesTheRoundHoleOpenAndCoversTheRestOnce) {
  for (const float hole : LaneCentres) {
    SCOPED_TRACE(hole);
    const engine::MeshPtr road = RoadMesh(RoadWidth, SectionLength, hole);
    // The counts amount to 36 quads with four vertices and two triangles each, 32 of them for the
    // sides of the hole: 144 vertices and 72 triangles.
    EXPECT_EQ(road->VertexCount(), 4u * 4 + 32 * 4);
    EXPECT_EQ(road->TriangleCount(), 4u * 2 + 32 * 2);
    ExpectFacesUp(*road);
    ExpectUvsAreGroundPositions(*road);

    // No overlaps: the pieces add up to the road less the 32-sided hole.
    double area = 0;
    for (size_t t = 0; t < road->TriangleCount(); ++t)
      area += UpwardArea2(*road, t) / 2.0;
    // A regular polygon of n corners at radius r has area n / 2 * r * r * sin(2 * Pi / n). Here
    // that is 16 * 0.5184 * 0.19509, about 1.618, leaving about 53.882 of the road's 55.5. Since
    // every triangle was found to face up, no negative area can cancel an overlap in the sum.
    const double holeArea = 0.5 * 32 * 0.72 * 0.72 * std::sin(Pi / 16);
    EXPECT_NEAR(area, RoadWidth * SectionLength - holeArea, 1e-4);

    // Off-grid samples, so that none lies on a shared edge.
    int open = 0;
    for (float x = -4.6013f; x < 4.6f; x += 0.0517f) {
      for (float z = -2.9871f; z < 3; z += 0.0493f) {
        const float r = std::hypot(x - hole, z);
        // The hole's corners lie at 0.72, but the middles of its straight sides come in to 0.72 *
        // cos(Pi / 32), about 0.7165. Samples between 0.71 and 0.73 are skipped because they may
        // fall on either side of that outline.
        if (r < 0.71f) {
          ASSERT_EQ(Coverage(*road, x, z), 0) << x << "," << z;
          ++open;
        } else if (r > 0.73f) {
          ASSERT_EQ(Coverage(*road, x, z), 1) << x << "," << z;
        }
      }
    }
    // Guards against a loop that never looked inside the hole; the sample spacing should put
    // roughly 620 points there.
    EXPECT_GT(open, 100);
  }
}

TEST(RoadMesh, UnitQuadSpansHalfAUnitEachWay) {
  const engine::MeshPtr unit = RoadMesh(1, 1, NoHole);
  EXPECT_EQ(unit->GetBounds().Min(), glm::vec3(-0.5f, 0, -0.5f));
  EXPECT_EQ(unit->GetBounds().Max(), glm::vec3(0.5f, 0, 0.5f));
}

TEST(PitMesh, IsANewFunnelFromTheRimDownToTheFloor) {
  const engine::MeshPtr pit = PitMesh();
  const engine::MeshPtr another = PitMesh();
  EXPECT_NE(pit, another);
  // Each of the 32 pieces has five vertices of its own and three triangles, giving 160 and 96. The
  // last piece starts at 31 * 5 = 155, so vertex 156 is its second rim vertex, which has to meet
  // vertex 0.
  EXPECT_EQ(pit->VertexCount(), 160u);
  EXPECT_EQ(pit->TriangleCount(), 96u);
  EXPECT_TRUE(pit->Uvs().empty());
  EXPECT_EQ(pit->Normals().size(), 160u);
  for (size_t i = 0; i < pit->VertexCount(); ++i) {
    const glm::vec3 v = pit->Vertices()[i];
    const float radius = std::hypot(v.x, v.z);
    switch (i % 5) {
      case 0:
      case 1:  // the rim, level with the road
        EXPECT_NEAR(radius, 0.72f, 1e-5f) << i;
        EXPECT_EQ(v.y, 0) << i;
        break;
      case 2:
      case 3:  // the floor's edge
        EXPECT_NEAR(radius, 0.48f, 1e-5f) << i;
        EXPECT_FLOAT_EQ(v.y, -1.1f) << i;
        break;
      default:  // the dip at the centre
        EXPECT_EQ(v, glm::vec3(0, -1.15f, 0)) << i;
    }
  }
  // The last piece closes the circle onto the first.
  EXPECT_NEAR(pit->Vertices()[156].x, pit->Vertices()[0].x, 1e-5f);
  EXPECT_NEAR(pit->Vertices()[156].z, pit->Vertices()[0].z, 1e-5f);
  EXPECT_NEAR(pit->GetBounds().Min().y, -1.15f, 1e-6f);
}

TEST(Surface, IsAUnitRoadQuadPlacedLocallyUnderItsRoot) {
  engine::Scene scene;
  engine::Node& root = scene.CreateNode("Track section");
  root.SetPosition({10, 0, 30});
  const auto material = std::make_shared<engine::Material>("Verge");

  engine::Node& strip = Surface(root, {5.5f, 0.01f, 0}, {2, 1, 6}, material);
  EXPECT_EQ(strip.Name(), "Surface");
  EXPECT_EQ(strip.Parent(), &root);
  EXPECT_EQ(strip.LocalPosition(), glm::vec3(5.5f, 0.01f, 0));
  EXPECT_EQ(strip.LocalScale(), glm::vec3(2, 1, 6));
  // The root is neither turned nor scaled, so the world position is the plain sum: 10 + 5.5 and 30
  // + 0.
  EXPECT_EQ(strip.Position(), glm::vec3(15.5f, 0.01f, 30));
  const auto* renderer = strip.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The strip shares the cached unit piece and gets its size from the node's scale alone, so
  // changing that mesh would change every strip using it.
  EXPECT_EQ(renderer->mesh, RoadMesh(1, 1, NoHole));
  EXPECT_EQ(renderer->GetMaterial(), material);
}

constexpr float ShoulderEdge = RoadWidth / 2 + 5;

TEST(ShoulderMesh, IsThreeRowsOfNineRisingAwayFromTheRoad) {
  for (const int32_t side : {1, -1}) {
    SCOPED_TRACE(side);
    const engine::MeshPtr hill = ShoulderMesh(side, ShoulderEdge, 42, SectionLength);
    ASSERT_EQ(hill->VertexCount(), 27u);
    // Three rows of nine enclose 2 * 8 cells of two triangles each.
    EXPECT_EQ(hill->TriangleCount(), 32u);
    EXPECT_TRUE(hill->Uvs().empty());
    // Mirroring x reverses a triangle's winding, so the left side needs its corners in the
    // opposite order to face up as well.
    ExpectFacesUp(*hill);
    for (int r = 0; r < 3; ++r) {
      for (int j = 0; j < 9; ++j) {
        const glm::vec3 v = hill->Vertices()[static_cast<size_t>(9 * r + j)];
        EXPECT_FLOAT_EQ(v.x, static_cast<float>(side) * (ShoulderEdge + 4.0f * j));
        EXPECT_EQ(v.z, -3.0f + 3.0f * r);
        // The ceiling climbs 0.65 per column and stops at 3: column 4 may rise 2.6, while column 5
        // would reach 3.25 and is capped.
        const float rise = std::min(0.65f * j, 3.0f);
        EXPECT_GE(v.y, -0.16f);
        EXPECT_LE(v.y, rise - 0.16f);
        if (j == 0) {
          EXPECT_EQ(v.y, -0.16f);  // the inner column lies flat under the verge
        }
      }
    }
  }
}

TEST(ShoulderMesh, SectionsMeetAndSidesMirror) {
  for (const float worldZ : {0.0f, 6.0f, 174.0f, 1206.0f}) {
    SCOPED_TRACE(worldZ);
    const engine::MeshPtr here = ShoulderMesh(1, ShoulderEdge, worldZ, SectionLength);
    const engine::MeshPtr next =
        ShoulderMesh(1, ShoulderEdge, worldZ + SectionLength, SectionLength);
    const engine::MeshPtr left = ShoulderMesh(-1, ShoulderEdge, worldZ, SectionLength);
    bool varies = false;
    for (size_t j = 0; j < 9; ++j) {
      // The last row of one section and the first of the next share a world z, such as 0 + 3 and 6
      // - 3. Their heights match exactly only if the noise follows world position; local z is left
      // out because it is 3 in one and -3 in the other.
      const glm::vec3 last = here->Vertices()[18 + j];
      const glm::vec3 first = next->Vertices()[j];
      EXPECT_EQ(last.x, first.x) << j;
      EXPECT_EQ(last.y, first.y) << j;
      varies = varies || here->Vertices()[j].y != last.y;
    }
    EXPECT_TRUE(varies) << "the noise should shape the hill along the road";
    for (size_t i = 0; i < 27; ++i) {
      EXPECT_EQ(left->Vertices()[i].x, -here->Vertices()[i].x) << i;
      EXPECT_EQ(left->Vertices()[i].y, here->Vertices()[i].y) << i;
      EXPECT_EQ(left->Vertices()[i].z, here->Vertices()[i].z) << i;
    }
  }
}

TEST(ShoulderMesh, EveryCallBuildsItsOwnMesh) {
  EXPECT_NE(ShoulderMesh(1, ShoulderEdge, 0, SectionLength),
            ShoulderMesh(1, ShoulderEdge, 0, SectionLength));
}

// A hill from the start-up stock is the one ShoulderMesh builds, to the bit,
// in its own mesh; once the stock is used up, new ones are built.
TEST(ShoulderMesh, StockedHillsAreTheHillsBuiltAnew) {
  RunnerWorld world;
  // Three stocked hills for four cases, so the last call finds the stock empty and has to build.
  world.pools.StockShoulders(3);
  const struct {
    int32_t side;
    float worldZ;
  } cases[] = {{1, 12}, {-1, 18}, {1, -6}, {-1, 4500}};
  // Holding each earlier hill keeps its address in use, so a later mesh cannot pass as different,
  // or seem the same, through reused memory.
  std::vector<engine::MeshPtr> shown;
  for (const auto& c : cases) {
    const engine::MeshPtr stocked = world.pools.StockedShoulderMesh(c.side, 9.3f, c.worldZ, 6);
    const engine::MeshPtr built = ShoulderMesh(c.side, 9.3f, c.worldZ, 6);
    EXPECT_EQ(stocked->Name(), built->Name());
    EXPECT_EQ(stocked->Vertices(), built->Vertices());
    EXPECT_EQ(stocked->Triangles(), built->Triangles());
    EXPECT_EQ(stocked->Normals(), built->Normals());
    EXPECT_TRUE(stocked->Uvs().empty() && stocked->Colors().empty());
    EXPECT_EQ(stocked->GetBounds().center, built->GetBounds().center);
    EXPECT_EQ(stocked->GetBounds().extents, built->GetBounds().extents);
    for (const engine::MeshPtr& earlier : shown) EXPECT_NE(stocked, earlier);
    shown.push_back(stocked);
  }
  EXPECT_TRUE(world.pools.shoulderStock.empty());
}

// A pooled shoulder's kept hill is refilled in place to the bit ShoulderMesh
// builds, whichever side it goes to next, in the storage it has; a shoulder
// without one (or whose one was destroyed) takes one from the stock.
TEST(ShoulderMesh, AKeptHillIsRefilledInPlaceAsTheHillBuiltAnew) {
  RunnerWorld world;
  world.pools.StockShoulders(1);
  engine::MeshPtr kept;
  const engine::Mesh* first = nullptr;
  const glm::vec3* storage = nullptr;
  // The sides both change and repeat between calls, so a refill must rewrite the triangle order as
  // well as the heights.
  const struct {
    int32_t side;
    float worldZ;
  } cases[] = {{1, 12}, {-1, 18}, {-1, 4500}, {1, -6}};
  for (const auto& c : cases) {
    // Taken before the refill, since the call changes this same mesh; with no hill yet there is
    // nothing to read.
    const uint64_t revision = kept ? kept->Revision() : 0;
    const engine::MeshPtr shown = world.pools.RefillShoulderMesh(kept, c.side, 9.3f, c.worldZ, 6);
    const engine::MeshPtr built = ShoulderMesh(c.side, 9.3f, c.worldZ, 6);
    // kept starts out null, so this holds only because the call stores the hill it takes back into
    // kept.
    EXPECT_EQ(shown, kept);
    EXPECT_EQ(shown->Name(), built->Name());
    EXPECT_EQ(shown->Vertices(), built->Vertices());
    EXPECT_EQ(shown->Triangles(), built->Triangles());
    EXPECT_EQ(shown->Normals(), built->Normals());
    EXPECT_EQ(shown->GetBounds().center, built->GetBounds().center);
    EXPECT_EQ(shown->GetBounds().extents, built->GetBounds().extents);
    if (first == nullptr) {
      first = shown.get();
      storage = shown->Vertices().data();
      EXPECT_TRUE(world.pools.shoulderStock.empty());
    } else {
      EXPECT_EQ(shown.get(), first);
      // An unchanged data pointer shows that the vertices were overwritten without a new
      // allocation.
      EXPECT_EQ(shown->Vertices().data(), storage);
      EXPECT_GT(shown->Revision(), revision);
    }
  }
  // Now kept is not null but no longer live, so a null check alone would not notice it. The single
  // stocked hill is gone too, so this call cannot be served from the stock.
  kept->Destroy();
  const engine::MeshPtr again = world.pools.RefillShoulderMesh(kept, 1, 9.3f, 0, 6);
  EXPECT_TRUE(again->IsLive());
  EXPECT_EQ(again, kept);
  EXPECT_EQ(again->Vertices(), ShoulderMesh(1, 9.3f, 0, 6)->Vertices());
}

TEST(WarningMesh, IsOneSharedFlatRingRebuiltOnceDestroyed) {
  const engine::MeshPtr ring = WarningMesh();
  EXPECT_EQ(WarningMesh(), ring);
  EXPECT_EQ(TrackMeshes().warning, ring);
  // Forty pieces of four vertices and two triangles each. The first two vertices of a piece lie on
  // the outer edge at 0.91 and the other two on the inner edge at 0.8, which clears the pit's rim
  // at 0.72.
  ASSERT_EQ(ring->VertexCount(), 160u);
  EXPECT_EQ(ring->TriangleCount(), 80u);
  ExpectFacesUp(*ring);
  for (size_t i = 0; i < ring->VertexCount(); ++i) {
    const glm::vec3 v = ring->Vertices()[i];
    EXPECT_EQ(v.y, 0) << i;
    EXPECT_NEAR(std::hypot(v.x, v.z), i % 4 < 2 ? 0.91f : 0.8f, 1e-5f) << i;
  }

  // The cache still refers to this ring, so the next request must check that it is live before
  // handing it out.
  ring->Destroy();
  const engine::MeshPtr rebuilt = WarningMesh();
  ASSERT_TRUE(engine::IsLive(rebuilt));
  EXPECT_NE(rebuilt, ring);
  EXPECT_EQ(WarningMesh(), rebuilt);
}

}  // namespace
}  // namespace qor
