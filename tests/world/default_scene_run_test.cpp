// The world in the default scene, with the real catalogue: what depends on
// animated, humanoid runners and on the shop.

#include <gtest/gtest.h>

#include <vector>

#include "session/run_scene.h"
#include "host/capture_bridge.h"
#include "support/log_capture.h"

namespace qor {
namespace {

// Members are built in declaration order: the log first, to catch what the others write, then the
// host and its installation, so the bridge is in place before the scene is built and outlives it
// on destruction. The constructor spends one frame, so a test never sees the scene before its
// first frame.
struct DefaultRun {
  explicit DefaultRun(std::string launch)
      : host(std::move(launch)), installed(host), run(1080, 2400) {
    run.Scene().RunFrame(1.0f / 60);
  }
  RunnerWorld& world() { return run.World(); }
  testing::LogCapture log;
  host::CaptureBridge host;
  host::ScopedBridge installed;
  app::RunScene run;
};

TEST(DefaultSceneRun, HumanoidRunnerFacesForwardIdlesThenRunsAfterTheCountdown) {
  DefaultRun run(R"({"seed":7})");
  engine::Animator* animator = run.world().rig.animator.Get();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsHuman());
  EXPECT_FALSE(animator->ApplyRootMotion());
  const engine::Node* left = animator->GetBone(engine::HumanBone::LeftUpperArm);
  const engine::Node* right = animator->GetBone(engine::HumanBone::RightUpperArm);
  ASSERT_TRUE(left && right);
  EXPECT_GT(right->Position().x, left->Position().x);  // shoulders across, so it faces +z

  while (run.world().flow.transition > 0)
    run.run.Scene().RunFrame(0.05f);
  // The loop stops on the frame that ends the countdown, when the fade has only begun, so "Run" is
  // still the next state and not yet the current one.
  EXPECT_EQ(animator->NextStateInfo().name, "Run");
}

TEST(DefaultSceneRun, AWonRunTurnsTheRunnerToIdle) {
  DefaultRun run(R"({"seed":7})");
  while (run.world().flow.transition > 0)
    run.run.Scene().RunFrame(0.05f);
  run.run.Scene().RunFrame(0.5f);  // the fade to "Run" is over
  engine::Animator* animator = run.world().rig.animator.Get();
  ASSERT_TRUE(animator->CurrentStateInfo().IsName("Run"));
  // A speed other than 1, so the last check passes only if winning resets it.
  animator->SetSpeed(1.6f);
  for (int stage = 1; stage <= StageCount; ++stage)
    run.world().rig.run->CompleteStage();
  ASSERT_TRUE(run.world().rig.run->Won());
  // No frame has run since the win, so "Idle" is still the state being faded to.
  EXPECT_TRUE(animator->NextStateInfo().IsName("Idle"));
  EXPECT_EQ(animator->Speed(), 1.0f);
}

TEST(DefaultSceneRun, RunStyleReplacesTheHumanoidController) {
  DefaultRun jog(R"({"seed":7,"run":0})");
  DefaultRun sprint(R"({"seed":7,"run":2})");
  // Style 9 picks no entry of the list, so the art's own animationController is expected.
  DefaultRun beyond(R"({"seed":7,"run":9})");
  const auto& styles = jog.run.World().rig.art->runStyles;
  ASSERT_GE(styles.size(), 3u);
  EXPECT_EQ(jog.world().rig.animator->Controller(), styles[0]);
  EXPECT_EQ(sprint.world().rig.animator->Controller(), styles[2]);
  EXPECT_EQ(beyond.world().rig.animator->Controller(), beyond.world().rig.art->animationController);
}

TEST(DefaultSceneRun, EffectPreviewBurstsEveryTwentyFourFrames) {
  DefaultRun shown(R"({"preview":true,"product":"effect-2","category":"effect","variant":2})");
  // A burst shows as twelve particles more than the frame before.
  std::vector<int> burstFrames;
  int before = 0;
  for (int frame = 0; frame < 100; ++frame) {
    shown.run.Scene().RunFrame(1.0f / 60);
    int particles = 0;
    for (const auto& effect : shown.world().pools.effects)
      particles += effect->ParticleCount();
    if (particles >= before + 12) burstFrames.push_back(frame);
    // Taken every frame, so particles still alive from an earlier burst are not counted as a new
    // one.
    before = particles;
  }
  // The start-up frame shows the first; from then on one every 24 frames.
  ASSERT_GE(burstFrames.size(), 5u);
  EXPECT_EQ(burstFrames[0], 0);
  // Starts at 2 because the first gap is one short: the first burst came in the constructor's
  // frame, just before frame 0, so the list runs 0, 23, 47, 71, 95.
  for (size_t i = 2; i < burstFrames.size(); ++i) {
    EXPECT_EQ(burstFrames[i] - burstFrames[i - 1], 24) << i << " at frame " << burstFrames[i];
  }
}

}  // namespace
}  // namespace qor
