/*
 * Spawns items into a started world whose road has been cleared, then reads the result from
 * world.track.items: kind, radius, lane, facing and the parts hung on each item. RunnerWorldPeer
 * lets a test call a single spawning step, so most tests check one step without playing a run. A
 * new item lands at the back of the list, which is why the checks read back() straight after the
 * call. The seed test goes the other way: it plays the whole run scene and folds the items seen in
 * each frame into one hash, so a change in the order of random draws shows up there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/components/mesh_renderer.h"
#include "engine/math/angles.h"
#include "host/capture_bridge.h"
#include "session/run_scene.h"
#include "support/runner_world_peer.h"
#include "track/crossing_facing.h"
#include "track/sapling_beacon.h"
#include "track/track_meshes.h"
#include "world/contact_geometry.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

// A started world with nothing spawned on its road.
struct QuietWorld {
  // Start lays a road that already carries items, so QuietRoad has to come after it. Only then do
  // the item counts and indices in the tests refer to what the test itself spawned.
  explicit QuietWorld(const std::string& launch = R"({"seed":11})") {
    fixture.Start(launch);
    fixture.QuietRoad();
  }
  RunnerWorld& world() { return *fixture.world; }
  WorldFixture fixture;
};

// These values agree with x - direction * 2.8 * distance / max(speed, 1), held at 6.2 on the far
// side. For 40 units at speed 12 the offset is 2.8 * 40 / 12 = 9.333, and -3.225 + 9.333 = 6.108.
// At distance 0 the offset is gone and the animal stands exactly in its lane.
TEST(ItemSpawning, CrossingXWalksAcrossAndStaysNearTheRoad) {
  EXPECT_FLOAT_EQ(contact::CrossingX(-3.225f, -1, 60, 12), 6.2f);  // -3.225 + 14 clamped
  EXPECT_NEAR(contact::CrossingX(-3.225f, -1, 40, 12), 6.108f, 1e-3f);
  EXPECT_FLOAT_EQ(contact::CrossingX(1.075f, 1, 0, 12), 1.075f);
  // Without the floor of 1, a speed of 0.5 would double the offset to -5.6.
  EXPECT_FLOAT_EQ(contact::CrossingX(0, 1, 1, 0.5f), -2.8f);  // a speed below 1 counts as 1
}

TEST(ItemSpawning, AnimalsCrossTowardTheirSideFacingTheirPath) {
  QuietWorld quiet;
  RunnerWorld& world = quiet.world();
  for (const int32_t lane : {0, 1, 2, 3})
    RunnerWorldPeer(world).SpawnAnimal(lane, 30);
  ASSERT_EQ(world.track.items.size(), 4u);
  // One animal per lane, in lane order, so the index doubles as the lane: the two left lanes (0
  // and 1) cross toward negative x, the two right ones toward positive x.
  for (size_t i = 0; i < 4; ++i) {
    const Item& animal = world.track.items[i];
    EXPECT_EQ(animal.kind, Kind::Animal);
    EXPECT_FLOAT_EQ(animal.radius, 0.48f);
    EXPECT_EQ(animal.direction, i < 2 ? -1.0f : 1.0f);
    EXPECT_FLOAT_EQ(animal.crossingX, LaneX(static_cast<int32_t>(i)));
    EXPECT_FLOAT_EQ(animal.root->Position().y, 0.02f);
    const auto* facing = animal.root->GetComponent<CrossingFacing>();
    ASSERT_NE(facing, nullptr);
    EXPECT_EQ(facing->direction, animal.direction);
    // Created looking along its crossing.
    EXPECT_NEAR(animal.root->Forward().x, animal.direction, 1e-5f);
  }
}

TEST(ItemSpawning, ForbiddenItemsAreMarkedEarlyAndPistolsTurned) {
  QuietWorld quiet;
  RunnerWorld& world = quiet.world();
  // This template has no art behind it; the name is all that sets it apart from the other
  // forbidden items spawned here.
  engine::Node& pistol = quiet.fixture.scene.CreateTemplate("Water PISTOL");
  RunnerWorldPeer(world).SpawnItem(&pistol, Kind::Forbidden, glm::vec3(1, 0.03f, 20), 0.55f);
  const engine::Node& item = *world.track.items.back().root;
  const engine::Node* ring = item.FindChild("Danger footprint");
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(ring->Position().y, 0.005f);
  EXPECT_NEAR(ring->Up().y, 1, 1e-5f);  // flat, whatever the item's turn
  EXPECT_NE(ring->GetComponent<engine::MeshRenderer>(), nullptr);
  // The turn is measured about the up axis from straight ahead (+z), so the item is swung 65
  // degrees to the negative side while its ring stays level.
  EXPECT_NEAR(engine::SignedAngle(glm::vec3(0, 0, 1), item.Forward(), glm::vec3(0, 1, 0)), -65,
              1e-3f);

  // Whether a ring is added depends on the plan in force at the moment of the spawn. Putting in
  // the plan of stage 3 affects the next item only, and that one gets no ring.
  world.track.plan = StagePlan::For(3);
  RunnerWorldPeer(world).SpawnItem(quiet.fixture.art->hazards.front(), Kind::Forbidden,
                                   glm::vec3(1, 0.03f, 20), 0.55f);
  EXPECT_EQ(world.track.items.back().root->FindChild("Danger footprint"), nullptr);
}

// The ring comes from its template's pool: an item recycled gives its ring
// back, and the next forbidden item's ring is that node again, shown and
// placed as a new one would be.
TEST(ItemSpawning, DangerRingsComeFromTheirPool) {
  QuietWorld quiet;
  RunnerWorld& world = quiet.world();
  engine::Node& can = quiet.fixture.scene.CreateTemplate("Spray can");
  engine::Node& bigCan = quiet.fixture.scene.CreateTemplate("Big spray can");
  // The doubled scale is here for the ring: as a child of this item it needs a local scale of 0.5
  // to keep its size, since 2 * 0.5 = 1.
  bigCan.SetLocalScale(glm::vec3(2));
  RunnerWorldPeer(world).SpawnItem(&can, Kind::Forbidden, glm::vec3(1, 0.03f, 20), 0.55f);
  engine::Node& first = *world.track.items.back().root;
  const engine::Node* ring = first.FindChild("Danger footprint");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->Source(), world.pools.dangerRing.Get());
  // Recycling leaves the list entry behind, so the entry is popped by hand before the frame runs.
  // The frame then lets the ring get back to its pool, ready for the second spawn.
  first.Recycle();
  world.track.items.pop_back();
  quiet.fixture.Frames(1);

  RunnerWorldPeer(world).SpawnItem(&bigCan, Kind::Forbidden, glm::vec3(-1, 0.03f, 30), 0.55f);
  const engine::Node& second = *world.track.items.back().root;
  const engine::Node* again = second.FindChild("Danger footprint");
  ASSERT_NE(again, nullptr);
  // The same address proves reuse. The checks after it make sure nothing of the first life stays:
  // place, scale, mesh and material must all fit the second item.
  EXPECT_EQ(again, ring);
  EXPECT_FLOAT_EQ(again->LocalScale().x, 0.5f);
  // The ring follows its item in x and z but has its own height, 0.005 against the item's 0.03.
  EXPECT_FLOAT_EQ(again->Position().x, -1);
  EXPECT_FLOAT_EQ(again->Position().y, 0.005f);
  EXPECT_FLOAT_EQ(again->Position().z, 30);
  const auto* renderer = again->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, WarningMesh());
  ASSERT_EQ(renderer->materials.size(), 1u);
  EXPECT_EQ(renderer->materials[0], quiet.fixture.art->danger);
}

// The model passed to SpawnItem is only a default for rocks. The node's name tells which model was
// really used.
TEST(ItemSpawning, RocksTakeTheCityObstaclesOrTheLaunchStyle) {
  QuietWorld city;
  city.fixture.art->urbanObstacles = {city.fixture.art->hazards.front()};
  RunnerWorldPeer(city.world())
      .SpawnItem(city.fixture.art->rocks.front(), Kind::Rock, glm::vec3(0, 0.03f, 10), 0.83f);
  EXPECT_EQ(city.world().track.items.back().root->Name(), "battery");

  // The launch value is an index counted from 0: with the boulder at 0 and the sapling at 1,
  // obstacle 1 gives the sapling.
  QuietWorld styled(R"({"seed":11,"obstacle":1})");
  styled.fixture.art->obstacleStyles = {styled.fixture.art->rocks.front(),
                                        styled.fixture.art->sapling};
  RunnerWorldPeer(styled.world())
      .SpawnItem(styled.fixture.art->rocks.front(), Kind::Rock, glm::vec3(0, 0.03f, 10), 0.83f);
  EXPECT_EQ(styled.world().track.items.back().root->Name(), "Sapling");

  // An index past the end of the styles must not be looked up; the rock comes out as the boulder.
  QuietWorld beyond(R"({"seed":11,"obstacle":5})");
  RunnerWorldPeer(beyond.world())
      .SpawnItem(beyond.fixture.art->rocks.front(), Kind::Rock, glm::vec3(0, 0.03f, 10), 0.83f);
  EXPECT_EQ(beyond.world().track.items.back().root->Name(), "boulder");
}

TEST(ItemSpawning, SaplingsGlowAndGuidesShowWhileOneIsCarried) {
  QuietWorld quiet;
  RunnerWorld& world = quiet.world();
  RunnerWorldPeer(world).SpawnItem(quiet.fixture.art->sapling, Kind::Sapling,
                                   glm::vec3(0, 0.02f, 10), 0.48f);
  EXPECT_NE(world.track.items.back().root->GetComponent<SaplingBeacon>(), nullptr);

  // The reference points into the item list, so nothing may be spawned while it is in use: a
  // growing vector would move its elements.
  Item& pit = quiet.fixture.PlacePit(2, 30);
  engine::Node& arrow = quiet.fixture.scene.CreateNode("Plant here arrow", &*pit.root);
  // Hidden by hand first, so the check after the first refresh shows that the refresh leaves it
  // hidden while no sapling is carried.
  arrow.SetActive(false);
  pit.guide = &arrow;
  RunnerWorldPeer(world).RefreshGuides();
  EXPECT_FALSE(arrow.IsActiveSelf());
  world.rig.run->CollectSapling();
  RunnerWorldPeer(world).RefreshGuides();
  EXPECT_TRUE(arrow.IsActiveSelf());
  // Moving the section carries the pit with it. A sapling is still carried here, so distance alone
  // hides the arrow.
  pit.root->Parent()->SetPosition(glm::vec3(0, 0, 65));
  RunnerWorldPeer(world).RefreshGuides();
  EXPECT_FALSE(arrow.IsActiveSelf());
}

TEST(ItemSpawning, TrapPickupPutsAForbiddenItemInItsLane) {
  QuietWorld quiet;
  RunnerWorld& world = quiet.world();
  // One pickup lies 50 units ahead and is a trap; the other lies 5 units behind the runner. Both
  // are handled in one call, which is why the index ends at 2.
  world.track.pickups = {Pickup{world.motion.travel + 50, 1, 0, true}, Pickup{world.motion.travel - 5, 2, 0, false}};
  world.track.pickupIndex = 0;
  RunnerWorldPeer(world).SpawnPickups();
  // The litter is listed before the forbidden item, and the checks below rely on that order.
  ASSERT_EQ(world.track.items.size(), 2u);
  EXPECT_EQ(world.track.items[0].kind, Kind::Litter);
  EXPECT_FLOAT_EQ(world.track.items[0].root->Position().x, LaneX(2));
  EXPECT_FLOAT_EQ(world.track.items[0].radius, 0.43f);
  EXPECT_EQ(world.track.items[1].kind, Kind::Forbidden);
  EXPECT_FLOAT_EQ(world.track.items[1].root->Position().x, LaneX(1));
  EXPECT_FLOAT_EQ(world.track.items[1].radius, 0.55f);
  EXPECT_EQ(world.track.pickupIndex, 2);  // the one behind was passed over
}

// What a seed spawns at the start of a run and over its first stages, in
// the default scene: the order of draws from the world's generator, shared by
// waves, litter and road sections, decides it.
std::string SpawnDigest(int32_t seed) {
  // Locals are destroyed in reverse order, so the bridge and the log capture declared here outlast
  // the scene that runs on them.
  host::CaptureBridge host("{\"seed\":" + std::to_string(seed) + ",\"shield\":3}");
  host::ScopedBridge installed(host);
  testing::LogCapture log;
  app::RunScene run(1080, 2400);
  run.Scene().RunFrame(1.0f / 60);
  RunnerWorld& world = run.World();
  uint64_t hash = 1469598103934665603ull;
  // Multiplying after each xor makes the hash depend on the order of the values as well as on the
  // values.
  auto mix = [&hash](int64_t value) {
    hash ^= static_cast<uint64_t>(value);
    hash *= 1099511628211ull;
  };
  for (int frame = 0; frame < 400; ++frame) {
    for (const Item& item : world.track.items) {
      // An entry can outlive its node, so the handle is checked before the position is read.
      if (!item.root.IsLive()) continue;
      const glm::vec3 p = item.root->Position();
      mix(static_cast<int64_t>(item.kind));
      mix(std::lround((p.x) * 100));
      // Adding the distance travelled turns the position relative to the runner into a place along
      // the run, so a standing item gives the same value, to a hundredth, in every frame.
      mix(std::lround((p.z + world.motion.travel) * 100));
    }
    // The items of the last frame are hashed before this check. A run that never ends stops after
    // 400 steps of 0.05, or 20 seconds.
    if (world.rig.run->Ended()) break;
    world.Jump("");
    run.Scene().RunFrame(0.05f);
  }
  // Sixteen hex digits and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

TEST(ItemSpawning, WhatASeedSpawnsIsPinned) {
  // The first two checks give the pinned strings their meaning: a seed must repeat itself, and two
  // seeds must differ. A deliberate change to what is drawn, or to the order of draws, means new
  // strings below.
  EXPECT_EQ(SpawnDigest(1), SpawnDigest(1));
  EXPECT_NE(SpawnDigest(1), SpawnDigest(2));
  EXPECT_EQ(SpawnDigest(1), "6f552ade2135aa25");
  EXPECT_EQ(SpawnDigest(2), "29496f73472aa2fc");
}

}  // namespace
}  // namespace qor
