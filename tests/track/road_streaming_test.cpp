#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/components/mesh_renderer.h"
#include "support/runner_world_peer.h"
#include "track/pit_guide.h"
#include "track/track_meshes.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

TEST(RoadStreaming, StageAtCountsADistanceAtAnEndIntoTheNextStage) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":4})");
  EXPECT_EQ(RunnerWorldPeer(world).StageAt(0), 1);
  EXPECT_EQ(RunnerWorldPeer(world).StageAt(world.track.stageEnds[0] - 0.01f), 1);
  EXPECT_EQ(RunnerWorldPeer(world).StageAt(world.track.stageEnds[0]), 2);
  EXPECT_EQ(RunnerWorldPeer(world).StageAt(world.track.stageEnds[8]), 10);
  EXPECT_EQ(RunnerWorldPeer(world).StageAt(world.track.stageEnds[9] + 500), 10);
}

TEST(RoadStreaming, GroundBlendsOverTheFirst36UnitsOfAStage) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":4})");
  const auto first = RunnerWorldPeer(world).GroundAt(10, 1);
  EXPECT_EQ(first[0], world.track.roads[0]);
  EXPECT_EQ(first[1], world.track.soils[0]);

  const float start = world.track.stageEnds[0];
  const auto blend = RunnerWorldPeer(world).GroundAt(start + 6, 2);
  ASSERT_TRUE(blend[0] && blend[1]);
  EXPECT_NE(blend[0], world.track.roads[1]);
  EXPECT_EQ(blend[0]->MainColor(), world.track.roads[0]->MainColor());
  EXPECT_EQ(blend[0]->GetColor("_BlendColor"), world.track.roads[1]->MainColor());
  EXPECT_EQ(blend[1]->GetColor("_BlendColor"), world.track.soils[1]->MainColor());
  EXPECT_FLOAT_EQ(blend[1]->GetFloat("_BlendStart"), start);
  EXPECT_FLOAT_EQ(blend[1]->GetFloat("_BlendLength"), 36);
  EXPECT_EQ(RunnerWorldPeer(world).GroundAt(start + 30, 2), blend);  // one pair per stage
  const auto plain = RunnerWorldPeer(world).GroundAt(start + 36, 2);
  EXPECT_EQ(plain[0], world.track.roads[1]);
}

// The rehearsal at start-up fills the pools and leaves no trace: the same
// generator, the same road, the same look.
TEST(RoadStreaming, RehearsingTheRoadFillsThePoolsAndChangesNothingElse) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":4})");
  EXPECT_TRUE(world.pools.roadRehearsed);
  const engine::Node& section = *world.pools.sectionTemplates.section;
  // 16 sections of each of the 6 kinds of stage, less those on the road now.
  EXPECT_EQ(fixture.scene.PooledCount(section) + world.track.chunks.size(), 96u);
  const size_t nodes = fixture.scene.NodeCount();
  const std::vector<Chunk> chunks = world.track.chunks;
  const Biome look = world.track.environment.kind;
  engine::SubtractiveRandom untouched = world.track.rng;

  // Rehearsing again takes the sections from the pools (and makes those on
  // the road now) and gives them all back; a litter model's pool gets its
  // quarter more.
  const engine::Node& litter = *world.rig.art->litter.at(0);
  const size_t litterWaiting = fixture.scene.PooledCount(litter);
  RunnerWorldPeer(world).RehearseRoad();
  EXPECT_EQ(fixture.scene.PooledCount(section), 96u);
  EXPECT_EQ(fixture.scene.PooledCount(litter), litterWaiting + (litterWaiting + 3) / 4);
  EXPECT_EQ(fixture.scene.NodeCount(), nodes);
  ASSERT_EQ(world.track.chunks.size(), chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) EXPECT_EQ(world.track.chunks[i].obj, chunks[i].obj);
  EXPECT_EQ(world.track.environment.kind, look);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(world.track.rng.Next(1000), untouched.Next(1000));
}

// A pooled shoulder brings its hill mesh from its last life and the section
// built again refills it in place: along a stretch of road, a shoulder node
// seen again shows the mesh it showed before, and every hill on the road is
// the one ShoulderMesh builds for its place.
TEST(RoadStreaming, PooledShouldersRefillTheirOwnHills) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":4})");
  fixture.PastCountdown();
  fixture.QuietRoad();
  struct Life {
    engine::NodeHandle handle;  // goes stale once the node goes back to its pool
    const engine::Mesh* mesh = nullptr;
  };
  std::map<const engine::Node*, Life> shownBy;
  size_t reused = 0;
  for (int step = 0; step < 160; ++step) {
    fixture.Frames(30);
    for (const Chunk& chunk : world.track.chunks) {
      const engine::Node* section = chunk.obj.Get();
      ASSERT_NE(section, nullptr);
      // Sections lie on multiples of 6 of the run's distance; the sum of the
      // frames' steps only comes near.
      const float worldZ = 6 * std::round((section->Position().z + world.motion.travel) / 6);
      for (engine::Node* part : section->Children()) {
        if (part->Name() != "Natural shoulder") continue;
        const engine::MeshPtr& mesh = part->GetComponent<engine::MeshRenderer>()->mesh;
        ASSERT_TRUE(engine::IsLive(mesh));
        Life& life = shownBy[part];
        if (life.mesh != nullptr && !life.handle.IsLive()) {  // a later life of the node
          EXPECT_EQ(life.mesh, mesh.get()) << "at " << worldZ;
          ++reused;
        }
        life = {part, mesh.get()};
        const glm::vec3 first = mesh->Vertices().at(0);
        const int32_t side = first.x < 0 ? -1 : 1;
        const engine::MeshPtr fresh = ShoulderMesh(side, std::fabs(first.x), worldZ, 6);
        ASSERT_EQ(mesh->VertexCount(), fresh->VertexCount());
        EXPECT_EQ(mesh->Triangles(), fresh->Triangles()) << "at " << worldZ;
        for (size_t i = 0; i < fresh->VertexCount(); ++i) {
          EXPECT_NEAR(mesh->Vertices()[i].y, fresh->Vertices()[i].y, 1e-3f) << "at " << worldZ;
          EXPECT_NEAR(mesh->Vertices()[i].z, fresh->Vertices()[i].z, 1e-4f) << "at " << worldZ;
        }
      }
    }
  }
  EXPECT_GT(reused, 0u);
}

TEST(RoadStreaming, GardenWavesCutAPitWithAHiddenArrow) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":4})");
  int pits = 0;
  for (const Item& item : world.track.items) {
    if (item.kind != Kind::Pit) continue;
    ++pits;
    ASSERT_TRUE(item.root.IsLive());
    EXPECT_EQ(item.root->Name(), "Pit");
    EXPECT_EQ(item.root->Parent()->Name(), "Track section");
    EXPECT_FLOAT_EQ(item.radius, 0.68f);
    ASSERT_TRUE(item.guide.IsLive());
    EXPECT_EQ(item.guide->Name(), "Plant here arrow");
    EXPECT_EQ(item.guide->Parent(), item.root.Get());
    EXPECT_FALSE(item.guide->IsActiveSelf());
    EXPECT_NE(item.guide->GetComponent<PitGuide>(), nullptr);
    // The pit lies at a garden wave's distance in that wave's pit lane.
    const float at = item.root->Parent()->Position().z + world.motion.travel;
    bool matched = false;
    for (const WaveLayout& w : *world.track.layouts) {
      matched |= w.garden && std::fabs(w.distance - at) < 0.1f &&
                 std::fabs(LaneX(w.pit) - item.root->Position().x) < 1e-4f;
    }
    EXPECT_TRUE(matched) << at;
  }
  int gardensInReach = 0;
  for (const WaveLayout& w : *world.track.layouts)
    gardensInReach += w.garden && w.distance < 174 ? 1 : 0;
  EXPECT_EQ(pits, gardensInReach);
  EXPECT_GT(pits, 0);
}

// A pit's arrow comes from its template's pool: taken back, it is what a new
// arrow would be (no look, no camera, no renderer until it is first shown),
// and shown again it draws the shared arrow in the look it was given.
TEST(RoadStreaming, PitArrowsComeFromTheirPoolAsNew) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":4})");
  const engine::Node& source = RunnerWorldPeer(world).PitArrowTemplate();
  engine::Node& arrow = fixture.scene.Acquire(source);
  arrow.GetComponent<PitGuide>()->material =
      std::make_shared<engine::Material>("First guide", "Unlit");
  fixture.Frames(1);
  const auto* shown = arrow.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->mesh, PitGuide::Arrow());
  EXPECT_TRUE(arrow.GetComponent<PitGuide>()->GetCamera().IsLive());
  arrow.Recycle();
  fixture.Frames(1);

  engine::Node& again = fixture.scene.Acquire(source);
  EXPECT_EQ(&again, &arrow);
  const auto* guide = again.GetComponent<PitGuide>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->material, nullptr);
  EXPECT_FALSE(guide->GetCamera().IsLive());
  EXPECT_EQ(again.GetComponent<engine::MeshRenderer>(), nullptr);
  const auto paint = std::make_shared<engine::Material>("Other guide", "Unlit");
  again.GetComponent<PitGuide>()->material = paint;
  fixture.Frames(1);
  const auto* renderer = again.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, PitGuide::Arrow());
  EXPECT_EQ(renderer->GetMaterial(), paint);
  EXPECT_FALSE(renderer->castShadows);
}

}  // namespace
}  // namespace qor
