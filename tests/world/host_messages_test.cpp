// What the world shows and tells the host around its messages: the finish's
// effects, where a reward sits on the screen, and the HUD's progress.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/camera.h"
#include "engine/components/particle_system.h"
#include "engine/core/json_record.h"
#include "engine/math/rotation.h"
#include "support/runner_world_peer.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

int ParticlesInBursts(const RunnerWorld& world) {
  int particles = 0;
  for (const auto& effect : world.pools.effects)
    particles += effect->ParticleCount();
  return particles;
}

struct FinishedRun {
  explicit FinishedRun(bool win) {
    fixture.Start();
    fixture.PastCountdown();
    fixture.QuietRoad();
    Item& pit = fixture.PlacePit(1, 30);
    engine::Node& guide = fixture.scene.CreateNode("Plant here arrow", &*pit.root);
    pit.guide = &guide;
    world().rig.audioSource->ClearPlayLog();
    particlesBefore = ParticlesInBursts(world());
    if (win) {
      for (int stage = 1; stage <= StageCount; ++stage)
        world().rig.run->CompleteStage();
    } else {
      world().rig.run->Lose();
    }
  }
  RunnerWorld& world() { return *fixture.world; }
  WorldFixture fixture;
  int particlesBefore = 0;
};

TEST(WorldMessages, AWonFinishStopsTheMusicPlaysTheWinAndBursts) {
  FinishedRun won(true);
  RunnerWorld& world = won.world();
  ASSERT_EQ(won.fixture.MessagesOfType("finish").size(), 1u);
  EXPECT_FALSE(world.rig.musicSource->IsPlaying());
  const std::vector<engine::AudioPlayRecord>& played = world.rig.audioSource->PlayLog();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, world.rig.art->winAudio->Name());
  EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
  EXPECT_FALSE(world.track.items.back().guide->IsActiveSelf());  // every guide goes off
  EXPECT_EQ(ParticlesInBursts(world) - won.particlesBefore, 100);
  // The runner's turn to "Idle" needs an animated runner: DefaultSceneRun.
}

TEST(WorldMessages, ALostFinishStopsTheMusicWithoutTheWin) {
  FinishedRun lost(false);
  RunnerWorld& world = lost.world();
  ASSERT_EQ(lost.fixture.MessagesOfType("finish").size(), 1u);
  EXPECT_FALSE(world.rig.musicSource->IsPlaying());
  EXPECT_TRUE(world.rig.audioSource->PlayLog().empty());
  EXPECT_FALSE(world.track.items.back().guide->IsActiveSelf());
  EXPECT_EQ(ParticlesInBursts(world), lost.particlesBefore);
}

// The reward sits where the point 1.4 above the pickup shows, with y down.
TEST(WorldMessages, ARewardSitsOnTheScreenAboveWhereItWasEarned) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  engine::Node& camera = world.rig.cam->GetNode();
  camera.SetPlacement(glm::vec3(0, 4, -8), engine::LookRotation(glm::vec3(0, 0, 1)));
  fixture.host->Clear();
  RunnerWorldPeer(world).ShowReward(5, true,
                                    glm::vec3(0, 2.6f, 10));  // shown at (0, 4, 10): straight ahead
  RunnerWorldPeer(world).ShowReward(2, false, glm::vec3(3, 5.6f, 10));  // up and to the right
  RunnerWorldPeer(world).ShowReward(0, false, glm::vec3(0, 0, 10));  // nothing gained: no message
  const std::vector<std::string> rewards = fixture.MessagesOfType("reward");
  ASSERT_EQ(rewards.size(), 2u);
  const engine::Json ahead = engine::Json::parse(rewards[0]);
  EXPECT_EQ(ahead["points"], 5.0);
  EXPECT_EQ(ahead["planting"], true);
  EXPECT_NEAR(ahead["x"].get<double>(), 0.5, 1e-5);
  EXPECT_NEAR(ahead["y"].get<double>(), 0.5, 1e-5);
  const engine::Json upRight = engine::Json::parse(rewards[1]);
  EXPECT_GT(upRight["x"].get<double>(), 0.5);
  EXPECT_LT(upRight["y"].get<double>(), 0.5);  // higher up is nearer the top, y 0
}

TEST(WorldMessages, ProgressCountsFromThePreviousStagesEnd) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  world.rig.run->CompleteStage();  // now in stage 2
  world.track.stageEnd = world.track.stageEnds[1];
  const float start = world.track.stageEnds[0];
  world.motion.travel = start + 0.25f * (world.track.stageEnds[1] - start);
  fixture.host->Clear();
  RunnerWorldPeer(world).HudNow();
  const engine::Json hud = engine::Json::parse(fixture.MessagesOfType("hud").at(0));
  EXPECT_EQ(hud["level"], 2);
  EXPECT_NEAR(hud["progress"].get<double>(), 0.25, 1e-5);

  world.track.stageEnd = 0;  // no stage end: no progress
  fixture.host->Clear();
  RunnerWorldPeer(world).HudNow();
  EXPECT_EQ(engine::Json::parse(fixture.MessagesOfType("hud").at(0))["progress"], 0.0);
}

}  // namespace
}  // namespace qor
