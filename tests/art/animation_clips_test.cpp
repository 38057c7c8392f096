// The generated clips move a humanoid the way a runner moves: legs that
// alternate and stay above the ground, a tucked jump, a breathing idle, and
// loops that close without a seam.

#include "art/animation_clips.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "art/art_set.h"
#include "engine/animation/animator.h"
#include "engine/animation/human_bone.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor::art {
namespace {

using engine::HumanBone;

// Each test gets its own scene and its own copy of the shared runner, so posing in one test leaves
// nothing behind for the next.
class HumanoidMotionTest : public ::testing::Test {
 protected:
  // A runner posed by `state` after `seconds` of playing.
  engine::Animator& Pose(const char* state, float seconds, int controllerIndex = 0) {
    animator.SetController(SharedArtSet().runStyles.at(static_cast<size_t>(controllerIndex)));
    // The state restarts on every call before time moves on, so poses do not add up: calls with
    // 0.175 and 0.525 seconds are both measured from the start of the state.
    animator.Play(state, 0.0f);
    animator.Evaluate(0.0f);
    animator.Evaluate(seconds);
    return animator;
  }
  // Reads the pose left by the last Pose call, so a value needed after another call must be stored
  // first. The bone must exist in the rig, as the pointer is not checked.
  glm::vec3 At(HumanBone bone) { return animator.GetBone(bone)->Position(); }

  // The order of these members matters: the runner is placed in the scene, and the animator is
  // looked up on the runner.
  engine::Scene scene;
  engine::Node& runner = scene.Instantiate(*SharedArtSet().runner);
  engine::Animator& animator = *runner.GetComponent<engine::Animator>();
};

TEST_F(HumanoidMotionTest, TheRunAlternatesTheLegsAndTheArmsSwingAgainstThem) {
  const float period = 0.7f;  // the jog's stride
  // A quarter of the stride is 0.175 seconds and three quarters is 0.525. They lie half a stride
  // apart, so the lead must swap sides between the two poses.
  Pose("Run", period * 0.25f);
  EXPECT_GT(At(HumanBone::LeftFoot).z - At(HumanBone::RightFoot).z, 0.3f) << "left foot leads";
  EXPECT_LT(At(HumanBone::LeftHand).z, At(HumanBone::RightHand).z) << "right hand leads";
  Pose("Run", period * 0.75f);
  EXPECT_GT(At(HumanBone::RightFoot).z - At(HumanBone::LeftFoot).z, 0.3f) << "right foot leads";
  EXPECT_GT(At(HumanBone::LeftHand).z, At(HumanBone::RightHand).z);
}

TEST_F(HumanoidMotionTest, EveryRunStyleKeepsTheFeetAboveTheGroundAndBendsTheKnees) {
  for (int style = 0; style < static_cast<int>(SharedArtSet().runStyles.size()); ++style) {
    SCOPED_TRACE(style);
    float lowest = 10.0f, highestFoot = -10.0f;
    // The samples run from 0 to 0.92 seconds, which covers more than one 0.7 second jog stride.
    for (int step = 0; step < 24; ++step) {
      Pose("Run", 0.04f * static_cast<float>(step), style);
      for (HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot}) {
        lowest = std::min(lowest, At(foot).y);
        highestFoot = std::max(highestFoot, At(foot).y);
      }
    }
    EXPECT_GT(lowest, -0.02f);
    // A foot that merely slid along the ground would pass the check above, so the swing needs its
    // own.
    EXPECT_GT(highestFoot, 0.25f) << "the swinging foot kicks up";
  }
}

TEST_F(HumanoidMotionTest, TheJumpTucksTheKneesAndHoldsItsLastPose) {
  Pose("Idle", 0.0f);
  const float standingKnee = At(HumanBone::LeftLowerLeg).y;
  Pose("Jump", 0.42f);
  EXPECT_GT(At(HumanBone::LeftLowerLeg).y, standingKnee + 0.2f) << "knees drawn up";
  EXPECT_GT(At(HumanBone::LeftFoot).y, 0.25f);
  const engine::AnimatorStateInfo info = animator.CurrentStateInfo();
  EXPECT_FALSE(info.loop);
  EXPECT_NEAR(info.length, 0.85f, 1e-5f);
  // Two seconds is well past the 0.85 second clip. If the jump looped, this would show the pose at
  // 0.3 seconds instead of the last one.
  Pose("Jump", 2.0f);
  const glm::vec3 held = At(HumanBone::LeftFoot);
  Pose("Jump", 0.85f);
  EXPECT_NEAR(glm::distance(held, At(HumanBone::LeftFoot)), 0.0f, 1e-4f);
}

TEST_F(HumanoidMotionTest, TheIdleBreathesGently) {
  Pose("Idle", 0.0f);
  const glm::quat start = animator.GetBone(HumanBone::Chest)->LocalRotation();
  Pose("Idle", 0.8f);  // a quarter of the breath
  const float moved =
      engine::AngleBetween(start, animator.GetBone(HumanBone::Chest)->LocalRotation());
  // The lower bound proves that the chest moves at all, the upper one that it moves only a little.
  EXPECT_GT(moved, 1.0f);
  EXPECT_LT(moved, 6.0f);
  EXPECT_GT(At(HumanBone::LeftFoot).y, -0.02f);
  EXPECT_LT(At(HumanBone::LeftFoot).y, 0.12f) << "feet stay planted";
}

TEST(AnimationClipsTest, LoopsCloseOnTheirFirstKey) {
  const ArtSet& set = SharedArtSet();
  std::vector<engine::AnimationClipPtr> loops = set.robotMotions;
  for (const auto& style : set.runStyles) {
    for (const auto& clip : style->Clips()) {
      // A jump does not loop, so its last key need not match its first and it is left out.
      if (clip->Loops()) loops.push_back(clip);
    }
  }
  ASSERT_GE(loops.size(), 8u);
  for (const auto& clip : loops) {
    SCOPED_TRACE(clip->Name());
    for (const engine::BoneTrack& track : clip->Tracks()) {
      // A track may hold only rotation or only position keys, and front and back need at least one
      // key.
      if (!track.rotation.Empty()) {
        EXPECT_LT(engine::AngleBetween(track.rotation.Keys().front().value,
                                       track.rotation.Keys().back().value),
                  1e-3f);
        // A matching last key is not enough: it must also sit at the clip's end, or the loop would
        // have a stretch with no key.
        EXPECT_NEAR(track.rotation.EndTime(), clip->Length(), 1e-5f);
      }
      if (!track.position.Empty()) {
        EXPECT_LT(
            glm::distance(track.position.Keys().front().value, track.position.Keys().back().value),
            1e-5f);
      }
    }
  }
}

TEST(AnimationClipsTest, TheRobotsRunningClipsEndInRun) {
  for (const auto& clip : SharedArtSet().robotMotions) {
    const std::string& name = clip->Name();
    EXPECT_EQ(name.substr(name.size() - 3), "Run") << name;
  }
  const auto controller = RobotController();
  EXPECT_EQ(controller->State(static_cast<size_t>(controller->FindState("Run"))).clip->Name(),
            "RobotRun");
}

TEST(AnimationClipsTest, ClipWriterSamplesAFunctionOverOnePeriod) {
  // Four steps over two seconds give keys at 0, 0.5, 1, 1.5 and 2 seconds, so five in all. A ramp
  // shows how the loop closes, because its value at p = 1 would differ from that at p = 0.
  ClipWriter writer(2.0f, 4);
  writer.Move("Bone", [](float p) { return glm::vec3(p, 0.0f, 0.0f); });
  const auto clip = writer.Finish("Ramp");
  const auto& keys = clip->FindTrack("Bone")->position.Keys();
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_FLOAT_EQ(keys[2].time, 1.0f);
  EXPECT_FLOAT_EQ(keys[2].value.x, 0.5f);
  EXPECT_FLOAT_EQ(keys[4].value.x, 0.0f) << "the closing key repeats the first";
  EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
}

}  // namespace
}  // namespace qor::art
