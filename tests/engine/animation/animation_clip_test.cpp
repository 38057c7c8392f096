#include "engine/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

namespace qor::engine {
namespace {

glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

float YawOf(const glm::quat& q) {
  return glm::degrees(glm::eulerAngles(q).y);
}

// Hips slide from x = 0 to x = 2 over one second and turn from 0 to 90 degrees.
AnimationClip Slide(bool loop) {
  AnimationClip clip("Slide", loop);
  clip.SetPositionCurve("Hips", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}});
  clip.SetRotationCurve("Hips", {{1.0f, Yaw(90)}, {0.0f, Yaw(0)}});  // given out of order
  return clip;
}

TEST(AnimationClip, SamplesBetweenKeys) {
  const AnimationClip clip = Slide(true);
  ASSERT_EQ(clip.Tracks().size(), 1u);
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
  const BoneSample half = clip.Sample(0, 0.5f);
  ASSERT_TRUE(half.position && half.rotation);
  EXPECT_NEAR(half.position->x, 1.0f, 1e-6f);
  EXPECT_NEAR(YawOf(*half.rotation), 45.0f, 1e-3f);
}

struct LoopCase {
  bool loop;
  float time;
  float x;  // expected hips x
};

class AnimationClipTime : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AnimationClipTime, LoopsOrHolds) {
  const AnimationClip clip = Slide(GetParam().loop);
  EXPECT_NEAR(clip.Sample(0, GetParam().time).position->x, GetParam().x, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Times, AnimationClipTime,
                         ::testing::Values(LoopCase{true, 1.25f, 0.5f},   // wraps
                                           LoopCase{true, 7.5f, 1.0f},    // many loops
                                           LoopCase{true, -0.25f, 1.5f},  // backwards
                                           LoopCase{true, 1.0f, 0.0f},    // the end is the start
                                           LoopCase{false, 1.5f, 2.0f},   // holds the last pose
                                           LoopCase{false, -1.0f, 0.0f},  // holds the first
                                           LoopCase{true, NAN, 0.0f}));

TEST(AnimationClip, RotationTakesTheShortArc) {
  AnimationClip clip("Turn");
  // -q is the same rotation as q; interpolating toward it must not spin round.
  clip.SetRotationCurve("Head", {{0.0f, Yaw(10)}, {1.0f, -Yaw(30)}});
  EXPECT_NEAR(YawOf(*clip.Sample(0, 0.5f).rotation), 20.0f, 1e-3f);
}

TEST(AnimationClip, CurvesOfOneBoneShareATrack) {
  AnimationClip clip("Mixed");
  clip.SetRotationCurve("Hips/Spine", {{0.0f, Yaw(0)}});
  clip.SetPositionCurve("Hips", {{0.0f, {0, 1, 0}}, {2.0f, {0, 1, 0}}});
  clip.SetPositionCurve("Hips/Spine", {{0.0f, {0, 0.2f, 0}}});
  ASSERT_EQ(clip.Tracks().size(), 2u);
  ASSERT_NE(clip.FindTrack("Hips/Spine"), nullptr);
  EXPECT_FALSE(clip.FindTrack("Hips/Spine")->position.Empty());
  EXPECT_FALSE(clip.Sample(1, 0.0f).rotation.has_value());
  EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
}

TEST(AnimationClip, ExplicitLengthOverridesTheKeys) {
  AnimationClip clip = Slide(true);
  clip.SetLength(0.5f);
  // Wraps at 0.5 s although keys run to 1 s.
  EXPECT_NEAR(clip.Sample(0, 0.75f).position->x, 0.5f, 1e-5f);
}

TEST(AnimationClip, EmptyClipAndBadTrackAreSafe) {
  const AnimationClip empty("Nothing");
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_EQ(empty.LocalTime(3.0f), 0.0f);
  EXPECT_THROW(empty.Sample(0, 0.0f), std::out_of_range);
  AnimationClip clip("Bad");
  EXPECT_THROW(clip.SetPositionCurve("Hips", {{INFINITY, {}}}), std::invalid_argument);
}

}  // namespace
}  // namespace qor::engine
