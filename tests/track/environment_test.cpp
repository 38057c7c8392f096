/*
 * Checks the sky, fog and ambient look of a stage and the pool of particle bursts. RunnerWorldPeer
 * calls the world's single steps directly, so most values can be compared with a formula without
 * running frames. The look is set at once when a stage begins and is afterwards blended toward the
 * stage's colours by elapsed time.
 */
#include <gtest/gtest.h>

#include "engine/components/light.h"
#include "support/runner_world_peer.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using testing::WorldFixture;

TEST(Environment, StageBeginSetsTheLookAtOnce) {
  WorldFixture fixture;
  fixture.Start();
  const engine::RenderSettings& render = fixture.scene.Render();
  const StageEnvironment city = StageEnvironment::For(1);
  // No frame has run since Start, so these colours come from the stage's beginning and not from
  // blending.
  EXPECT_EQ(render.skyMaterial->GetColor("_Top"), city.skyTop);
  EXPECT_EQ(render.skyMaterial->GetColor("_Bottom"), city.skyBottom);
  EXPECT_EQ(render.fogColor, city.skyBottom);
  EXPECT_EQ(fixture.world->rig.cam->backgroundColor, city.skyBottom);
  EXPECT_FLOAT_EQ(render.ambientSky.r, city.skyTop.r * 0.25f + 0.32f);
  // Alpha goes through the same scale and offset as the colour channels and is not clamped: 1 *
  // 0.2 + 1 = 1.2.
  EXPECT_FLOAT_EQ(render.ambientGround.a, 1 * 0.2f + 1.0f);
  EXPECT_EQ(fixture.world->rig.environmentSun->color, city.sun);
  EXPECT_FLOAT_EQ(fixture.art->water->GetFloat("_Shore"), 9.625f);
}

TEST(Environment, FogReachesFartherInFasterStages) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  struct Case {
    int32_t stage;
    float start, end;
  };
  // In each case the fog starts at 0.32 of its end, for example 48 * 0.32 = 15.36.
  const Case cases[] = {
      {1, 15.36f, 48}, {4, 15.36f, 48}, {5, 16.544f, 51.7f}, {10, 43.776f, 136.8f}};
  for (const Case& c : cases) {
    world.track.plan = StagePlan::For(c.stage);
    RunnerWorldPeer(world).UpdateFog();
    EXPECT_TRUE(fixture.scene.Render().fog);
    EXPECT_NEAR(fixture.scene.Render().fogEnd, c.end, 1e-4f) << c.stage;
    EXPECT_NEAR(fixture.scene.Render().fogStart, c.start, 1e-4f) << c.stage;
  }
}

TEST(Environment, BlendMovesTowardTheStageAndStandsStillWithoutTime) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  engine::RenderSettings& render = fixture.scene.Render();
  render.fogColor = engine::Color{0, 0, 0, 0};
  RunnerWorldPeer(world).BlendEnvironment(0);
  EXPECT_EQ(render.fogColor, (engine::Color{0, 0, 0, 0}));

  const engine::Color target = StageEnvironment::For(1).skyBottom;
  RunnerWorldPeer(world).BlendEnvironment(0.05f);
  // The fog started from zero, so one step leaves this fraction of the target, about 0.022.
  const float f = 1 - std::exp(-0.45f * 0.05f);
  EXPECT_NEAR(render.fogColor.r, target.r * f, 1e-6f);

  // A settled look stays settled.
  for (int i = 0; i < 2000; ++i)
    RunnerWorldPeer(world).BlendEnvironment(0.05f);
  // 2000 steps make 100 seconds, by which time the rest is too small to matter. The exact
  // comparison below requires that a further step changes no bit.
  const engine::Color settled = render.fogColor;
  RunnerWorldPeer(world).BlendEnvironment(0.05f);
  EXPECT_EQ(render.fogColor, settled);
}

TEST(Environment, BlendFollowsTimeNotFrameRate) {
  // Steps of 1/n second each leave exp(-0.45 / n) of the gap, which multiplies up to exp(-0.45)
  // for every n. A plain 0.45 * dt blend would leave about 0.634 at 20 frames a second and 0.637
  // at 60, outside the tolerance.
  auto fogAfterOneSecond = [](int framesPerSecond) {
    WorldFixture fixture;
    RunnerWorld& world = fixture.Start();
    fixture.scene.Render().fogColor = engine::Color{0, 0, 0, 0};
    for (int i = 0; i < framesPerSecond; ++i) {
      RunnerWorldPeer(world).BlendEnvironment(1.0f / static_cast<float>(framesPerSecond));
    }
    return fixture.scene.Render().fogColor.r;
  };
  const float target = StageEnvironment::For(1).skyBottom.r;
  const float expected = target * (1 - std::exp(-0.45f));
  EXPECT_NEAR(fogAfterOneSecond(60), expected, 1e-4f);
  EXPECT_NEAR(fogAfterOneSecond(20), expected, 1e-4f);
}

TEST(ParticleBursts, AnIdlePoolOfEightFiresUntilEveryOneIsBusy) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.Frames(60);  // the start-up bursts, if any, have died
  RunnerWorldPeer(world).Burst(glm::vec3(0), engine::Color{1, 0, 0, 1}, 0);
  int busy = 0;
  for (const auto& effect : world.pools.effects)
    busy += effect->IsAlive(true) ? 1 : 0;
  EXPECT_EQ(busy, 0);  // a burst of nothing marks no system busy

  // One burst more than the pool holds, each at its own x from 0 to 8, so a position tells which
  // burst a system took.
  for (int i = 0; i < 9; ++i)
    RunnerWorldPeer(world).Burst(glm::vec3(static_cast<float>(i), 0, 0), engine::Color{1, 0, 0, 1},
                                 5);
  busy = 0;
  for (const auto& effect : world.pools.effects) {
    busy += effect->IsAlive(true) ? 1 : 0;
    EXPECT_EQ(effect->GetNode().Name(), "Reusable pickup burst");
  }
  EXPECT_EQ(busy, 8);
  // The last system got the eighth burst, at x 7. Had the ninth taken over a busy system, one of
  // them would have moved to 8.
  EXPECT_EQ(world.pools.effects.back()->GetNode().Position().x, 7);  // the ninth found none idle
  fixture.Frames(40);                                          // 0.67 s
  for (const auto& effect : world.pools.effects)
    EXPECT_FALSE(effect->IsAlive(true));
}

}  // namespace
}  // namespace qor
