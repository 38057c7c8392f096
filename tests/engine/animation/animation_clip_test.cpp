#include "engine/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <vector>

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

TEST(AnimationClip, AStraightBlendStaysNearTheArc) {
  // Keys a quarter turn apart, far wider than a clip's neighbouring keys:
  // the blend is off the arc by under a degree, and exact at the ends and
  // the middle.
  AnimationClip clip("Turn");
  clip.SetRotationCurve("Head", {{0.0f, Yaw(0)}, {1.0f, Yaw(90)}});
  for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 0.999f}) {
    const glm::quat sampled = *clip.Sample(0, t).rotation;
    EXPECT_NEAR(glm::length(sampled), 1.0f, 1e-6f) << t;
    EXPECT_NEAR(YawOf(sampled), 90.0f * t, 1.0f) << t;
  }
  EXPECT_NEAR(YawOf(*clip.Sample(0, 0.5f).rotation), 45.0f, 1e-3f);
}

// A curve sampled with the segment it was last sampled in gives exactly what
// a search from scratch gives, whichever way the time moves.
TEST(AnimationCurve, AKeptSegmentFindsWhatAFreshSearchFinds) {
  // Uneven keys, with a jump (two keys at 0.5 s).
  const PositionCurve curve({{0.0f, {0, 0, 0}},
                             {0.1f, {1, 0, 0}},
                             {0.5f, {2, 0, 0}},
                             {0.5f, {5, 0, 0}},
                             {0.7f, {3, 1, 0}},
                             {1.3f, {0, 4, 2}},
                             {2.0f, {1, 1, 1}}});
  const std::vector<std::vector<float>> walks = {
      {0.0f, 0.016f, 0.05f, 0.1f, 0.11f, 0.49f, 0.5f, 0.51f, 0.9f, 1.9f},  // frame by frame
      {1.95f, 0.02f, 1.2f, 0.3f, 0.69f, 0.05f},                            // wrapping, jumping
      {-1.0f, 0.5f, 0.5f, 3.0f, 0.5f, NAN, 0.65f, 2.0f, 1.999f},           // outside, on keys, NaN
  };
  for (const std::vector<float>& walk : walks) {
    size_t segment = 0;
    for (const float time : walk) {
      const glm::vec3 kept = curve.Sample(time, segment);
      const glm::vec3 fresh = curve.Sample(time);
      EXPECT_EQ(kept, fresh) << time;
    }
  }
  size_t wild = 1000;  // a segment from another curve is only a place to start
  EXPECT_EQ(curve.Sample(0.6f, wild), curve.Sample(0.6f));
  EXPECT_EQ(curve.Sample(0.5f), glm::vec3(5, 0, 0));  // the later key wins at a jump
  const glm::vec3 between = curve.Sample(0.6f);
  EXPECT_NEAR(between.x, 4.0f, 1e-5f);
  EXPECT_NEAR(between.y, 0.5f, 1e-5f);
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
