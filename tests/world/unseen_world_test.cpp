// A world played out of sight (a course maker's rehearsal) shows nothing:
// no periodic HUD, no blended look, no following camera. What lands on its
// track must be what a watched world puts there.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/components/camera.h"
#include "engine/scene/scene.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

using Placed = std::tuple<Kind, float, float>;  // kind, x, z

struct Played {
  std::vector<std::vector<Placed>> items;  // what the track holds, second by second
  float travel = 0;
  int32_t nextDraw = 0;   // the road generator's next draw after the run
  size_t huds = 0;        // HUD messages sent once the flag was set
  bool cameraMoved = false;
  bool fogChanged = false;
};

bool Same(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Some 40 s of seed 9's run, every item spent as it appears so that the
// runner meets nothing and runs on into the next stages.
Played Play(bool unseen) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start(R"({"seed":9})");
  world.flow.unseen = unseen;
  const size_t hudsBefore = fixture.MessagesOfType("hud").size();
  // Knocked off its seat: a following camera goes back to it.
  engine::Node& camera = world.rig.cam->GetNode();
  camera.SetPosition(camera.Position() + glm::vec3(0, 3, 0));
  const glm::vec3 knocked = camera.Position();
  const engine::Color fog = fixture.scene.Render().fogColor;
  Played played;
  for (int32_t second = 0; second < 40; ++second) {
    for (int32_t frame = 0; frame < 60; ++frame) {
      fixture.Frames(1);
      for (Item& item : world.track.items) item.used = true;
    }
    std::vector<Placed>& now = played.items.emplace_back();
    for (const Item& item : world.track.items) {
      if (const engine::Node* node = item.root.Get()) {
        now.emplace_back(item.kind, node->Position().x, node->Position().z);
      }
    }
  }
  played.travel = world.motion.travel;
  played.nextDraw = world.track.rng.Next(1000000);
  played.huds = fixture.MessagesOfType("hud").size() - hudsBefore;
  played.cameraMoved = camera.Position() != knocked;
  played.fogChanged = !Same(fixture.scene.Render().fogColor, fog);
  return played;
}

TEST(UnseenWorld, ShowsNothingAndSpawnsWhatAWatchedWorldSpawns) {
  const Played watched = Play(false);
  const Played unseen = Play(true);
  ASSERT_EQ(unseen.items.size(), watched.items.size());
  for (size_t second = 0; second < watched.items.size(); ++second) {
    EXPECT_EQ(unseen.items[second], watched.items[second]) << "second " << second;
  }
  EXPECT_GT(watched.travel, 324);  // into the second stage
  EXPECT_EQ(unseen.travel, watched.travel);
  EXPECT_EQ(unseen.nextDraw, watched.nextDraw);

  EXPECT_GT(watched.huds, 100u);
  EXPECT_TRUE(watched.cameraMoved);
  EXPECT_TRUE(watched.fogChanged);
  EXPECT_EQ(unseen.huds, 0u);
  EXPECT_FALSE(unseen.cameraMoved);
  EXPECT_FALSE(unseen.fogChanged);
}

}  // namespace
}  // namespace qor
