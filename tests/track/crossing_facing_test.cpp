/*
 * Checks that a crossing animal walks head first even when its model was built facing sideways.
 * Each case puts the same template in all three animal slots, spawns one animal, and runs a frame
 * so that CrossingFacing can find the head and hips and turn the model. The results are then read
 * from the component on the spawned item's root.
 */
#include "track/crossing_facing.h"

#include <gtest/gtest.h>

#include "support/runner_world_peer.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using engine::Node;
using testing::WorldFixture;

// An animal template built sideways: its head lies along local +x of its hips.
ModelTemplate SidewaysAnimal(engine::Scene& scene, const char* headName, const char* hipsName) {
  Node& root = scene.CreateTemplate("Sideways animal");
  Node& hips = scene.CreateNode(hipsName, &root);
  hips.SetLocalPosition(glm::vec3(-0.3f, 0.5f, 0));
  Node& head = scene.CreateNode(headName, &hips);
  // From hips to head is +x across the ground, a quarter turn from +z. The extra 0.3 of height
  // must not tilt the result.
  head.SetLocalPosition(glm::vec3(0.7f, 0.3f, 0));
  return &root;
}

TEST(CrossingFacing, TurnsTheHeadAheadAlongTheCrossing) {
  for (const int32_t lane : {0, 3}) {
    WorldFixture fixture;
    // All three slots are filled, so whichever animal is picked is a sideways one.
    fixture.art->animals = {SidewaysAnimal(fixture.scene, "Head", "Hips"),
                            SidewaysAnimal(fixture.scene, "Head", "Hips"),
                            SidewaysAnimal(fixture.scene, "Head", "Hips")};
    RunnerWorld& world = fixture.Start(R"({"seed":2})");
    fixture.QuietRoad();
    RunnerWorldPeer(world).SpawnAnimal(lane, 40);
    const Item& animal = world.track.items.back();
    fixture.Frames(1);
    const auto* facing = animal.root->GetComponent<CrossingFacing>();
    ASSERT_NE(facing, nullptr);
    const glm::vec3 forward = facing->ObservedForward();
    // The direction gives the sign along x, so the expected forward is a unit vector straight
    // across the road.
    EXPECT_NEAR(forward.x, animal.direction, 1e-4f) << lane;
    EXPECT_NEAR(forward.z, 0, 1e-4f) << lane;
  }
}

TEST(CrossingFacing, FindsHeadAndHipsByTheirNames) {
  struct Case {
    const char* head;
    const char* hips;
    const char* expectedHead;
    const char* expectedHips;
  };
  const Case cases[] = {
      {"Bone.003", "Bone.001", "Bone.003", "Bone.001"},
      {"HeadTop", "Pelvis", "HeadTop", "Pelvis"},
      {"head", "spine", "head", "spine"},
      // No hips: the first ancestor of the head apart from it across the ground.
      {"Head", "Body", "Head", "Body"},
  };
  for (const Case& c : cases) {
    WorldFixture fixture;
    const ModelTemplate model = SidewaysAnimal(fixture.scene, c.head, c.hips);
    fixture.art->animals = {model, model, model};
    RunnerWorld& world = fixture.Start(R"({"seed":2})");
    fixture.QuietRoad();
    RunnerWorldPeer(world).SpawnAnimal(1, 40);
    fixture.Frames(1);
    const auto* facing = world.track.items.back().root->GetComponent<CrossingFacing>();
    // Asserted first because the names below are read through these handles.
    ASSERT_TRUE(facing->Head().IsLive() && facing->Hips().IsLive()) << c.head;
    EXPECT_EQ(facing->Head()->Name(), c.expectedHead);
    EXPECT_EQ(facing->Hips()->Name(), c.expectedHips);
  }
}

}  // namespace
}  // namespace qor
