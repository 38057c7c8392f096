/*
 * Runs particle systems frame by frame and checks emission, ageing, gravity and the count limit.
 * Most tests use a burst that emits only when Emit is called; one uses a system that starts by
 * itself and emits at a steady rate. A system counts as alive while particles remain, even after
 * it has stopped playing, and by default its children count too.
 */
#include "engine/components/particle_system.h"

#include <gtest/gtest.h>

#include "../math/math_expect.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// The pooled burst: stopped, no emission, particles only from Emit.
ParticleSettings BurstSettings() {
  ParticleSettings settings;
  settings.playOnAwake = false;
  settings.looping = false;
  settings.duration = 0.6f;
  settings.startLifetime = 0.6f;
  settings.startSpeed = 3.2f;
  settings.startSize = 0.12f;
  settings.gravityModifier = 0.5f;
  settings.maxParticles = 120;
  settings.colorOverLifetime = true;
  // Colour stays white while alpha rises from 0 to 1 over the first 8 % of life and falls back to
  // 0 at the end.
  settings.lifetimeColor =
      Gradient({{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{0, 0}, {1, 0.08f}, {0, 1}});
  settings.sizeOverLifetime = true;
  // Size eases from the full start size down to 15 % of it.
  settings.lifetimeSize = Curve::EaseInOut(0, 1, 1, 0.15f);
  settings.emission = false;
  settings.shape = ParticleShape::Sphere;
  settings.shapeRadius = 0.2f;
  return settings;
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  Scene scene;
  Node& node = scene.CreateNode("burst");
  ParticleSystem& burst = node.AddComponent<ParticleSystem>(BurstSettings());
};

TEST_F(ParticleSystemTest, BusyForTheParticlesLifetimeThenIdle) {
  EXPECT_FALSE(burst.IsAlive());
  node.SetPosition({2, 1, 5});
  burst.settings.startColor = {0, 1, 0, 1};
  burst.Emit(18);
  EXPECT_TRUE(burst.IsAlive());
  EXPECT_EQ(burst.ParticleCount(), 18);
  for (const Particle& particle : burst.Particles()) {
    // No frame has run yet, so the particles are still inside the emitting sphere around the node
    // and still have their start speed.
    EXPECT_LE(glm::distance(particle.position, glm::vec3(2, 1, 5)), 0.2f + 1e-5f);
    EXPECT_NEAR(glm::length(particle.velocity), 3.2f, 1e-4f);
  }

  // 35 frames of 1/60 s: 0.583 s, still alive.
  for (int i = 0; i < 35; ++i)
    scene.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(burst.IsAlive());
  // After 35 of 36 frames a particle is at about 97 % of its life. Alpha is then near (1 - 0.972)
  // / 0.92 = 0.03, and size is close to its final 0.018.
  const Particle& late = burst.Particles().front();
  EXPECT_NEAR(late.size, 0.12f * 0.15f, 0.002f);  // shrunk near the end of its life
  EXPECT_LT(late.color.a, 0.1f);                  // and faded out
  EXPECT_EQ(late.color.g, 1.0f);                  // in the start colour

  scene.RunFrame(1.0f / 60.0f);  // 0.6 s: every particle has died
  EXPECT_FALSE(burst.IsAlive());
  EXPECT_EQ(burst.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FadesInOverTheFirstEightPercent) {
  burst.Emit(1);
  scene.RunFrame(0.024f);  // 4 % of 0.6 s
  // Halfway up the ramp, 0.04 / 0.08 = 0.5; the second frame reaches its top.
  EXPECT_NEAR(burst.Particles()[0].color.a, 0.5f, 1e-3f);
  scene.RunFrame(0.024f);
  EXPECT_NEAR(burst.Particles()[0].color.a, 1.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, FallsAtTheGravityFraction) {
  // With no start speed and no radius, gravity is the only source of velocity.
  burst.settings.startSpeed = 0.0f;
  burst.settings.shapeRadius = 0.0f;
  burst.Emit(1);
  scene.RunFrame(0.1f);
  // Half of 9.81 over 0.1 s gives -0.4905.
  EXPECT_NEAR(burst.Particles()[0].velocity.y, -0.5f * 9.81f * 0.1f, 1e-4f);
}

TEST_F(ParticleSystemTest, EmitCountsAndTheCap) {
  burst.Emit(0);
  burst.Emit(-5);
  EXPECT_FALSE(burst.IsAlive());  // n = 0 marks no system as busy
  // The request is cut to maxParticles and not refused.
  burst.Emit(500);
  EXPECT_EQ(burst.ParticleCount(), 120);
}

TEST_F(ParticleSystemTest, ChildrenCountAndStopAndClearReachThem) {
  Node& childNode = scene.CreateNode("sparks", &node);
  auto& child = childNode.AddComponent<ParticleSystem>(BurstSettings());
  child.Emit(4);
  EXPECT_TRUE(burst.IsAlive());
  // Passing false asks about this system alone, which has emitted nothing so far.
  EXPECT_FALSE(burst.IsAlive(false));
  EXPECT_EQ(burst.ParticleCount(true), 4);
  burst.Emit(3);
  // The child's 4 and the burst's own 3.
  EXPECT_EQ(burst.ParticleCount(true), 7);
  burst.Stop(true, ParticleStop::StopEmittingAndClear);
  EXPECT_FALSE(burst.IsAlive());
}

TEST_F(ParticleSystemTest, ContinuousEmissionWhilePlaying) {
  ParticleSettings settings;
  settings.looping = false;
  settings.duration = 1.0f;
  settings.startLifetime = 0.5f;
  settings.emissionRate = 20.0f;
  auto& fountain = scene.CreateNode("fountain").AddComponent<ParticleSystem>(settings);
  EXPECT_TRUE(fountain.IsPlaying());  // playOnAwake
  scene.RunFrame(0.25f);
  // 20 particles per second for 0.25 s make 5.
  EXPECT_EQ(fountain.ParticleCount(), 5);
  scene.RunFrame(0.25f);
  scene.RunFrame(0.25f);
  scene.RunFrame(0.25f);
  // Four frames of 0.25 s reach the duration of 1 s.
  EXPECT_FALSE(fountain.IsPlaying());  // one cycle, not looping
  EXPECT_TRUE(fountain.IsAlive());     // the last particles still fly
  // Particles live 0.5 s, so even one born at the very end of the cycle is gone after this frame.
  scene.RunFrame(0.5f);
  EXPECT_FALSE(fountain.IsAlive());
}

}  // namespace
}  // namespace qor::engine
