/*
 * Builds keyframe clips for humanoids, robots and animals in code, and the animator controllers
 * that play them. Most clips go through a ClipWriter: each bone gets a function of phase, which is
 * sampled over one period into keys, and Finish hands the collected curves to a new clip. The two
 * jump clips write their keys from pose tables instead, since they do not loop. Curves are matched
 * to bones by name, so the strings here must be those of the rig. Angles are in degrees, and one
 * phase unit is one full loop.
 */
#include "art/animation_clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/animation/human_bone.h"
#include "engine/math/rotation.h"

namespace qor::art {
namespace {

using engine::AnimationClipPtr;
using engine::AnimatorControllerPtr;
using engine::HumanBone;

// Turns a phase of 0 to 1 into a full circle in radians.
constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

// The writer and the clips key their curves by string, so the enumerator is turned into its name
// here.
std::string Bone(HumanBone bone) {
  return std::string(engine::HumanBoneName(bone));
}

// A sine over phase: 0 at phase 0, 1 at 0.25, -1 at 0.75. With a whole multiple of the phase, such
// as p * 2, it ends the loop where it began, whatever the offset.
float Wave(float phase, float offset = 0.0f) {
  return std::sin(Tau * (phase + offset));
}

// 0 at the ends of the stance, 1 as the leg swings through: the knee's bend.
float Recovery(float phase) {
  // The cosine makes c 1 at phase 0 and 0 at phase 0.5. Squaring narrows the peak, so the knee is
  // sharply bent only briefly: at phase 0.25 c is 0.5 and the result 0.25.
  const float c = 0.5f + 0.5f * std::cos(Tau * phase);
  return c * c;
}

// The two sides of the body: the left leg leads at phase 0.25, the right
// half a stride later.
struct Side {
  HumanBone upperLeg, lowerLeg, foot, upperArm, lowerArm;
  // Added to the phase inside Wave; 0.5 puts the right side half a loop from the left.
  float offset;  // phase offset
  float sign;    // -1 left, +1 right (for sideways angles)
};
// The left side comes first. HumanoidJumpClip relies on this order, taking index 1 for the right
// leg.
constexpr Side Sides[2] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, HumanBone::LeftUpperArm,
     HumanBone::LeftLowerArm, 0.0f, -1.0f},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot,
     HumanBone::RightUpperArm, HumanBone::RightLowerArm, 0.5f, 1.0f},
};

}  // namespace

// --- ClipWriter --------------------------------------------------------------

ClipWriter::ClipWriter(float period, int samples)
    : period_(period), samples_(std::max(samples, 2)) {}

// Samples the function at once and does not keep it, so a caller's lambda may capture its
// arguments by reference. With 16 samples it makes 17 keys, the last of them at the full period.
void ClipWriter::Turn(const std::string& bone,
                      const std::function<glm::vec3(float phase)>& eulerDegrees) {
  std::vector<engine::RotationKey> keys;
  keys.reserve(static_cast<size_t>(samples_) + 1);
  for (int i = 0; i <= samples_; ++i) {
    // The closing key repeats the first exactly, whatever the function's rounding.
    const float phase = i == samples_ ? 0.0f : static_cast<float>(i) / static_cast<float>(samples_);
    // Time runs on to the period even where the phase has gone back to 0: for a period of 3.2 and
    // 16 samples the keys lie 0.2 apart, from 0 to 3.2.
    const float time = static_cast<float>(i) / static_cast<float>(samples_) * period_;
    keys.push_back({time, engine::Euler(eulerDegrees(phase))});
  }
  turns_.emplace_back(bone, std::move(keys));
}

// Samples as Turn does, but into a position track. The two kinds are kept in separate lists, so
// one bone, such as the hips, can have both.
void ClipWriter::Move(const std::string& bone,
                      const std::function<glm::vec3(float phase)>& position) {
  std::vector<engine::PositionKey> keys;
  keys.reserve(static_cast<size_t>(samples_) + 1);
  for (int i = 0; i <= samples_; ++i) {
    const float phase = i == samples_ ? 0.0f : static_cast<float>(i) / static_cast<float>(samples_);
    const float time = static_cast<float>(i) / static_cast<float>(samples_) * period_;
    keys.push_back({time, position(phase)});
  }
  moves_.emplace_back(bone, std::move(keys));
}

// Gives the clip the writer's period as its length, which is also the time of each curve's closing
// key.
AnimationClipPtr ClipWriter::Finish(std::string name, bool loop) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name), loop, period_);
  for (auto& [bone, keys] : turns_)
    clip->SetRotationCurve(bone, std::move(keys));
  for (auto& [bone, keys] : moves_)
    clip->SetPositionCurve(bone, std::move(keys));
  // The keys have been moved into the clip, so the emptied entries are dropped. A later Finish
  // would otherwise hand them on as empty curves.
  turns_.clear();
  moves_.clear();
  return clip;
}

// --- Humanoid ----------------------------------------------------------------

Gait JogGait() {
  // The jog is a plain Gait, so its numbers are the defaults declared with the struct and are
  // changed there.
  return {};
}

Gait SprintGait() {
  // Angles here are sizes without direction; HumanoidRunClip gives them their signs. Crouch and
  // bob are distances: together they lower the hips by 0.1 at mid-stance and by 0.05 in flight.
  Gait gait;
  gait.period = 0.54f;
  gait.thighSwing = 50.0f;
  gait.kneeMin = 24.0f;
  gait.kneeMax = 115.0f;
  gait.armSwing = 58.0f;
  gait.elbow = 92.0f;
  gait.lean = 15.0f;
  gait.crouch = 0.05f;
  gait.bob = 0.05f;
  gait.twist = 11.0f;
  gait.armSpread = 6.0f;
  return gait;
}

Gait CrawlGait() {
  Gait gait;
  gait.period = 0.62f;
  gait.thighSwing = 30.0f;
  // The knee never gets straighter than this, which with the crouch of 0.15 keeps the figure low
  // through the whole stride.
  gait.kneeMin = 55.0f;
  gait.kneeMax = 110.0f;
  gait.armSwing = 50.0f;
  gait.elbow = 50.0f;
  gait.lean = 38.0f;
  gait.crouch = 0.15f;
  gait.bob = 0.02f;
  gait.twist = 6.0f;
  gait.armSpread = 16.0f;
  return gait;
}

Gait SkipGait() {
  Gait gait;
  gait.period = 0.8f;
  gait.thighSwing = 42.0f;
  gait.kneeMin = 10.0f;
  gait.kneeMax = 105.0f;
  gait.armSwing = 62.0f;
  gait.elbow = 45.0f;
  gait.lean = 3.0f;
  // Without a crouch the hips come up to their rest height at the top of each bob, and drop 0.09
  // below it at the bottom.
  gait.crouch = 0.0f;
  gait.bob = 0.09f;
  gait.twist = 5.0f;
  gait.armSpread = 18.0f;
  return gait;
}

// Turns a gait's numbers into curves for the whole body. The lambdas hold the gait by reference,
// which is sound because the writer has called them all before this returns.
AnimationClipPtr HumanoidRunClip(std::string name, const Gait& gait) {
  ClipWriter writer(gait.period, 16);
  const float lean = gait.lean;
  writer.Move(Bone(HumanBone::Hips), [&](float p) {
    // Lowest at mid-stance (phases 0 and 0.5), highest in flight.
    const float rise = std::abs(std::sin(Tau * p));
    // The rise is taken off the bottom of the bob, so the hips never go above rest height less the
    // crouch.
    return humanoid::HipsRest + glm::vec3(0.0f, -gait.crouch - gait.bob + gait.bob * rise, 0.0f);
  });
  // The hips yaw with the stride and the spine and chest turn against them. The factors 1, -0.6
  // and -0.9 add up to -0.5 along the chain, so the shoulders turn opposite to the hips.
  writer.Turn(Bone(HumanBone::Hips),
              [&](float p) { return glm::vec3(0.0f, gait.twist * Wave(p), 2.0f * Wave(p)); });
  writer.Turn(Bone(HumanBone::Spine), [&](float p) {
    // Spine and chest share the lean as 0.6 and 0.4, which must add up to 1 for the gait's lean to
    // be the whole one. The absolute wave adds a small nod forward on each step, twice a loop.
    return glm::vec3(lean * 0.6f + 1.5f * std::abs(Wave(p)), -gait.twist * 0.6f * Wave(p), 0.0f);
  });
  writer.Turn(Bone(HumanBone::Chest), [&](float p) {
    return glm::vec3(lean * 0.4f, -gait.twist * 0.9f * Wave(p), -1.5f * Wave(p));
  });
  // The head keeps looking ahead whatever the lean.
  writer.Turn(Bone(HumanBone::Neck), [&](float) { return glm::vec3(-lean * 0.5f, 0.0f, 0.0f); });
  // With the neck's 0.5 this takes back 0.9 of the lean: for a lean of 38, 34.2 degrees. The 0.4
  // of twist brings the chain's yaw of -0.5 down to -0.1.
  writer.Turn(Bone(HumanBone::Head), [&](float p) {
    return glm::vec3(-lean * 0.4f + 2.0f * Wave(p * 2.0f), gait.twist * 0.4f * Wave(p), 0.0f);
  });
  for (const Side& side : Sides) {
    const float o = side.offset;
    // Negative turns about x swing a hanging limb forward.
    writer.Turn(Bone(side.upperLeg), [&gait, o](float p) {
      // The lean adds a constant forward share. In a sprint that is 4.5 degrees, so the thigh goes
      // from -54.5 in front to 45.5 behind.
      return glm::vec3(-gait.thighSwing * Wave(p, o) - gait.lean * 0.3f, 0.0f, 0.0f);
    });
    writer.Turn(Bone(side.lowerLeg), [&gait, o](float p) {
      // Wraps the right leg's phase back below 1. At p 0.75 it is 1.25, taken as 0.25, where
      // Recovery is 0.25; a sprinting knee is then bent 24 + 91 * 0.25 = 46.75 degrees.
      const float phase = p + o;
      return glm::vec3(
          gait.kneeMin + (gait.kneeMax - gait.kneeMin) * Recovery(phase - std::floor(phase)), 0.0f,
          0.0f);
    });
    // The foot turns the same way as its thigh, so the toes lift as the leg reaches forward and
    // point down as it trails.
    writer.Turn(Bone(side.foot),
                [o](float p) { return glm::vec3(-14.0f * Wave(p, o), 0.0f, 0.0f); });
    // Each arm swings against the leg of its side.
    writer.Turn(Bone(side.upperArm), [&gait, side, o](float p) {
      // The sign carries each arm away from the body, left and right alike.
      return glm::vec3(gait.armSwing * Wave(p, o), 0.0f, side.sign * gait.armSpread);
    });
    writer.Turn(Bone(side.lowerArm), [&gait, side, o](float p) {
      // Gait::elbow is positive, and the minus folds the forearm forward. The fold is deepest when
      // the arm is behind: a sprint's elbow goes between -80 and -104.
      return glm::vec3(-gait.elbow - 12.0f * Wave(p, o), 0.0f, -side.sign * 4.0f);
    });
  }
  return writer.Finish(std::move(name));
}

AnimationClipPtr HumanoidIdleClip() {
  ClipWriter writer(3.2f, 16);
  // The half-rate wave makes only half a turn per loop: the sideways shift grows to 0.01 at phase
  // 0.5 and is back at 0 at the end. The height stays between 0.012 below rest and rest itself.
  writer.Move(Bone(HumanBone::Hips), [](float p) {
    return humanoid::HipsRest + glm::vec3(0.01f * Wave(p * 0.5f), -0.006f + 0.006f * Wave(p), 0.0f);
  });
  writer.Turn(Bone(HumanBone::Hips),
              [](float p) { return glm::vec3(0.0f, 0.0f, 1.2f * Wave(p * 0.5f)); });
  // Breathing: the chest lifts and opens once per loop.
  writer.Turn(Bone(HumanBone::Spine),
              [](float p) { return glm::vec3(1.0f + 1.2f * Wave(p), 0.0f, 0.0f); });
  writer.Turn(Bone(HumanBone::Chest),
              [](float p) { return glm::vec3(-2.2f * Wave(p), 0.0f, -1.0f * Wave(p * 0.5f)); });
  writer.Turn(Bone(HumanBone::Head), [](float p) {
    return glm::vec3(1.5f * Wave(p), 8.0f * Wave(p * 0.5f, 0.1f), 1.5f * Wave(p * 0.5f));
  });
  for (const Side& side : Sides) {
    // The arms hang 5 to 9 degrees out from the body, and the sign mirrors them.
    writer.Turn(Bone(side.upperArm), [side](float p) {
      return glm::vec3(3.0f + 1.5f * Wave(p, 0.15f), 0.0f, side.sign * (7.0f + 2.0f * Wave(p)));
    });
    writer.Turn(Bone(side.lowerArm), [side](float p) {
      return glm::vec3(-12.0f - 2.0f * Wave(p), 0.0f, -side.sign * 3.0f);
    });
    // The thigh's yaw of 4 degrees and the foot's 6 add up to toes turned out by 10 on each side.
    writer.Turn(Bone(side.upperLeg), [side](float p) {
      return glm::vec3(-1.0f, side.sign * 4.0f, side.sign * (2.5f + 0.4f * Wave(p * 0.5f)));
    });
    writer.Turn(Bone(side.lowerLeg),
                [](float p) { return glm::vec3(3.0f + 1.0f * Wave(p), 0.0f, 0.0f); });
    writer.Turn(Bone(side.foot),
                [side](float) { return glm::vec3(-2.0f, side.sign * 6.0f, 0.0f); });
  }
  return writer.Finish("Idle Breathe");
}

// Each pose gives one key to every curve made here. The chest, the neck and the hips' rotation get
// no curve.
AnimationClipPtr HumanoidJumpClip() {
  // Key poses at fixed times; the curves ease between them.
  struct Pose {
    // A positive hipsDrop lowers the hips, so -0.05 lifts them. The angles carry their own signs,
    // unlike a Gait's: a negative thigh, arm or elbow turns forward.
    float time, hipsDrop, lean, thigh, knee, foot, arm, elbow, armSpread;
  };
  constexpr Pose Poses[] = {
      {0.0f, 0.1f, 14.0f, -28.0f, 62.0f, 0.0f, 35.0f, -40.0f, 10.0f},        // crouch
      {0.12f, -0.02f, 4.0f, 6.0f, 6.0f, 25.0f, -150.0f, -15.0f, 20.0f},      // push off, arms up
      {0.32f, -0.05f, 18.0f, -88.0f, 118.0f, 10.0f, -70.0f, -80.0f, 25.0f},  // tuck
      {0.52f, -0.05f, 16.0f, -92.0f, 122.0f, 10.0f, -60.0f, -85.0f, 28.0f},  // hold the tuck
      {0.72f, 0.0f, 8.0f, -35.0f, 35.0f, -10.0f, -55.0f, -40.0f, 35.0f},     // open for landing
      {0.85f, 0.06f, 10.0f, -18.0f, 30.0f, 0.0f, -20.0f, -35.0f, 20.0f},     // land
  };
  // The length must equal the time of the last pose; change both together. The last pose differs
  // from the first, so the clip is not made to loop.
  auto clip = std::make_shared<engine::AnimationClip>("Jump Tuck", false, 0.85f);
  std::vector<engine::PositionKey> hips;
  std::vector<engine::RotationKey> spine, head;
  // One track for each side, indexed as Sides is.
  std::vector<engine::RotationKey> thigh[2], knee[2], foot[2], arm[2], elbow[2];
  for (const Pose& pose : Poses) {
    hips.push_back({pose.time, humanoid::HipsRest - glm::vec3(0.0f, pose.hipsDrop, 0.0f)});
    spine.push_back({pose.time, engine::Euler(pose.lean, 0.0f, 0.0f)});
    // Takes back 0.6 of the lean so that the face stays up: a lean of 18 gives the head -10.8.
    head.push_back({pose.time, engine::Euler(-pose.lean * 0.6f, 0.0f, 0.0f)});
    for (int s = 0; s < 2; ++s) {
      const float sign = Sides[s].sign;
      // The right leg trails a little so that the tuck does not look mirrored.
      const float trail = s == 1 ? 0.85f : 1.0f;
      // In the tuck the left thigh is at -88 and the right at -88 * 0.85 = -74.8. The 4 degrees
      // about z keep the legs apart.
      thigh[s].push_back({pose.time, engine::Euler(pose.thigh * trail, 0.0f, sign * 4.0f)});
      knee[s].push_back({pose.time, engine::Euler(pose.knee * trail, 0.0f, 0.0f)});
      foot[s].push_back({pose.time, engine::Euler(pose.foot, 0.0f, 0.0f)});
      arm[s].push_back({pose.time, engine::Euler(pose.arm, 0.0f, sign * pose.armSpread)});
      elbow[s].push_back({pose.time, engine::Euler(pose.elbow, 0.0f, 0.0f)});
    }
  }
  clip->SetPositionCurve(Bone(HumanBone::Hips), std::move(hips));
  clip->SetRotationCurve(Bone(HumanBone::Spine), std::move(spine));
  clip->SetRotationCurve(Bone(HumanBone::Head), std::move(head));
  for (int s = 0; s < 2; ++s) {
    clip->SetRotationCurve(Bone(Sides[s].upperLeg), std::move(thigh[s]));
    clip->SetRotationCurve(Bone(Sides[s].lowerLeg), std::move(knee[s]));
    clip->SetRotationCurve(Bone(Sides[s].foot), std::move(foot[s]));
    clip->SetRotationCurve(Bone(Sides[s].upperArm), std::move(arm[s]));
    clip->SetRotationCurve(Bone(Sides[s].lowerArm), std::move(elbow[s]));
  }
  return clip;
}

// Built like the run, but with fixed numbers in place of a gait. The spine and neck get no curves.
AnimationClipPtr HumanoidWalkClip() {
  ClipWriter writer(1.1f, 16);
  writer.Move(Bone(HumanBone::Hips), [](float p) {
    return humanoid::HipsRest + glm::vec3(0.0f, -0.02f + 0.02f * std::abs(Wave(p)), 0.0f);
  });
  writer.Turn(Bone(HumanBone::Hips),
              [](float p) { return glm::vec3(0.0f, 5.0f * Wave(p), 2.0f * Wave(p)); });
  writer.Turn(Bone(HumanBone::Chest),
              [](float p) { return glm::vec3(2.0f, -6.0f * Wave(p), 0.0f); });
  writer.Turn(Bone(HumanBone::Head),
              [](float p) { return glm::vec3(1.0f * Wave(p * 2.0f), 2.0f * Wave(p), 0.0f); });
  for (const Side& side : Sides) {
    const float o = side.offset;
    writer.Turn(Bone(side.upperLeg),
                [o](float p) { return glm::vec3(-22.0f * Wave(p, o), 0.0f, 0.0f); });
    writer.Turn(Bone(side.lowerLeg), [o](float p) {
      const float phase = p + o;
      // The knee bends from 5 degrees in mid-stance to 50 as the leg swings through.
      return glm::vec3(5.0f + 45.0f * Recovery(phase - std::floor(phase)), 0.0f, 0.0f);
    });
    writer.Turn(Bone(side.foot),
                [o](float p) { return glm::vec3(-10.0f * Wave(p, o), 0.0f, 0.0f); });
    // Positive where the thigh is negative, so the arm is back while the leg of its side is
    // forward.
    writer.Turn(Bone(side.upperArm), [side, o](float p) {
      return glm::vec3(18.0f * Wave(p, o), 0.0f, side.sign * 5.0f);
    });
    writer.Turn(Bone(side.lowerArm),
                [o](float p) { return glm::vec3(-15.0f - 8.0f * Wave(p, o), 0.0f, 0.0f); });
  }
  return writer.Finish("Stroll Walk");
}

AnimatorControllerPtr RunStyleController(std::string name, AnimationClipPtr run) {
  // Built on the first call and then shared by every controller made here; only the run differs
  // between styles. A change to either clip would show in all of them.
  static const AnimationClipPtr idle = HumanoidIdleClip();
  static const AnimationClipPtr jump = HumanoidJumpClip();
  auto controller = std::make_shared<engine::AnimatorController>(std::move(name));
  controller->AddState("Idle", idle);
  controller->AddState("Run", std::move(run));
  controller->AddState("Jump", jump);
  return controller;
}

AnimatorControllerPtr WalkController() {
  auto controller = std::make_shared<engine::AnimatorController>("Walker");
  // A new clip for each call, not shared as the idle and jump above are.
  controller->AddState("Walk", HumanoidWalkClip());
  return controller;
}

// --- Robot -------------------------------------------------------------------

namespace {

// The run clips below fill this by position, so the order of the fields must not change. A hop
// above 0 switches from striding to hopping.
struct RobotStride {
  float period, legSwing, kneeBend, armSwing, bob, lean, hop;
};

AnimationClipPtr RobotStrideClip(std::string name, const RobotStride& stride) {
  ClipWriter writer(stride.period, 16);
  writer.Move("Chassis", [stride](float p) {
    // A hop is one arc per loop, a stride two small rises. Taking off the bob sets the lowest
    // point: the hop run, with hop 0.16 and bob 0.04, goes from -0.04 to 0.12 about rest, while a
    // stride never rises above it.
    const float rise =
        stride.hop > 0.0f ? std::abs(Wave(p * 0.5f)) * stride.hop : std::abs(Wave(p)) * stride.bob;
    return robot::BodyRest + glm::vec3(0.0f, rise - stride.bob, 0.0f);
  });
  writer.Turn("Chassis",
              [stride](float p) { return glm::vec3(stride.lean, 6.0f * Wave(p), 0.0f); });
  // The head takes back the whole of the chassis's lean and so stays level but for a small nod.
  writer.Turn("Head unit", [stride](float p) {
    return glm::vec3(-stride.lean + 3.0f * Wave(p * 2.0f), -4.0f * Wave(p), 0.0f);
  });
  const char* legs[2] = {"Left leg", "Right leg"};
  const char* shins[2] = {"Left shin", "Right shin"};
  const char* arms[2] = {"Left shoulder", "Right shoulder"};
  const char* forearms[2] = {"Left forearm", "Right forearm"};
  for (int s = 0; s < 2; ++s) {
    // Hopping moves both legs together; striding alternates them.
    const float o = stride.hop > 0.0f ? 0.0f : 0.5f * static_cast<float>(s);
    const float sign = s == 0 ? -1.0f : 1.0f;
    writer.Turn(legs[s], [stride, o](float p) {
      // The lean is taken off again so that the legs swing about the vertical and not about the
      // tilted chassis.
      return glm::vec3(-stride.legSwing * Wave(p, o) - stride.lean, 0.0f, 0.0f);
    });
    writer.Turn(shins[s], [stride, o](float p) {
      const float phase = p + o;
      // The shin keeps a bend of at least 8 degrees; in RobotRun it reaches 68.
      return glm::vec3(8.0f + stride.kneeBend * Recovery(phase - std::floor(phase)), 0.0f, 0.0f);
    });
    writer.Turn(arms[s], [stride, o, sign](float p) {
      return glm::vec3(stride.armSwing * Wave(p, o), 0.0f, sign * 12.0f);
    });
    writer.Turn(forearms[s], [](float) { return glm::vec3(-55.0f, 0.0f, 0.0f); });
  }
  return writer.Finish(std::move(name));
}

}  // namespace

AnimationClipPtr RobotRunClip() {
  // In field order: period, leg swing, knee bend, arm swing, bob, lean and hop.
  return RobotStrideClip("RobotRun", {0.5f, 34.0f, 60.0f, 38.0f, 0.05f, 8.0f, 0.0f});
}

AnimationClipPtr RobotGlideRunClip() {
  return RobotStrideClip("RobotGlideRun", {0.7f, 18.0f, 30.0f, 16.0f, 0.01f, 16.0f, 0.0f});
}

AnimationClipPtr RobotHopRunClip() {
  // The only stride with a hop, so both legs, and both arms, move together.
  return RobotStrideClip("RobotHopRun", {0.6f, 22.0f, 50.0f, 30.0f, 0.04f, 5.0f, 0.16f});
}

AnimationClipPtr RobotDashRunClip() {
  return RobotStrideClip("RobotDashRun", {0.38f, 46.0f, 75.0f, 52.0f, 0.06f, 14.0f, 0.0f});
}

// Only the chassis, head and arms get curves. The constant forearm curves hold the elbows bent.
AnimationClipPtr RobotIdleClip() {
  ClipWriter writer(2.4f, 12);
  writer.Move("Chassis",
              [](float p) { return robot::BodyRest + glm::vec3(0.0f, 0.01f * Wave(p), 0.0f); });
  writer.Turn("Head unit", [](float p) {
    return glm::vec3(2.0f * Wave(p), 14.0f * Wave(p * 0.5f), 3.0f * Wave(p, 0.2f));
  });
  writer.Turn("Left shoulder", [](float p) { return glm::vec3(4.0f * Wave(p), 0.0f, -10.0f); });
  writer.Turn("Right shoulder", [](float p) { return glm::vec3(-4.0f * Wave(p), 0.0f, 10.0f); });
  writer.Turn("Left forearm", [](float) { return glm::vec3(-20.0f, 0.0f, 0.0f); });
  writer.Turn("Right forearm", [](float) { return glm::vec3(-20.0f, 0.0f, 0.0f); });
  return writer.Finish("RobotIdle");
}

AnimationClipPtr RobotJumpClip() {
  auto clip = std::make_shared<engine::AnimationClip>("RobotJump", false, 0.85f);
  // The four tables are read by the same index, so each needs exactly five entries, and the last
  // time must be the clip's length.
  const float times[] = {0.0f, 0.15f, 0.4f, 0.7f, 0.85f};
  const float legs[] = {-25.0f, 10.0f, -70.0f, -30.0f, -10.0f};
  const float shins[] = {50.0f, 5.0f, 100.0f, 40.0f, 20.0f};
  const float arms[] = {30.0f, -160.0f, -120.0f, -60.0f, -10.0f};
  std::vector<engine::RotationKey> leg, shin, leftArm, rightArm;
  for (int i = 0; i < 5; ++i) {
    leg.push_back({times[i], engine::Euler(legs[i], 0.0f, 0.0f)});
    shin.push_back({times[i], engine::Euler(shins[i], 0.0f, 0.0f)});
    // The arms need a track each because their spread has opposite signs; the legs can share one.
    leftArm.push_back({times[i], engine::Euler(arms[i], 0.0f, -20.0f)});
    rightArm.push_back({times[i], engine::Euler(arms[i], 0.0f, 20.0f)});
  }
  // Passed without a move, since the right leg needs the same keys again.
  clip->SetRotationCurve("Left leg", leg);
  clip->SetRotationCurve("Right leg", leg);
  clip->SetRotationCurve("Left shin", shin);
  clip->SetRotationCurve("Right shin", shin);
  clip->SetRotationCurve("Left shoulder", std::move(leftArm));
  clip->SetRotationCurve("Right shoulder", std::move(rightArm));
  return clip;
}

AnimatorControllerPtr RobotController() {
  auto controller = std::make_shared<engine::AnimatorController>("Robot");
  controller->AddState("Idle", RobotIdleClip());
  controller->AddState("Run", RobotRunClip());
  controller->AddState("Jump", RobotJumpClip());
  return controller;
}

// Callers get the clips by position, and the dash comes before the hop although it is defined
// after it. The clips are new on each call.
std::vector<AnimationClipPtr> RobotMotions() {
  // In run style order: jog, crawl (the robot glides low instead), sprint, skip.
  return {RobotRunClip(), RobotGlideRunClip(), RobotDashRunClip(), RobotHopRunClip()};
}

// --- Animals -----------------------------------------------------------------

AnimationClipPtr QuadrupedGaitClip(std::string name, const QuadrupedGait& gait) {
  ClipWriter writer(gait.period, 12);
  writer.Move(gait.hips, [&gait](float p) {
    // A hop leaves the ground for the first half of the loop and rests for the second: the hips go
    // from -0.5 to 2 times the bob about rest. A trot rises twice, between -0.5 and 0.5 times the
    // bob.
    const float rise = gait.hop ? std::max(0.0f, Wave(p)) * 2.5f : std::abs(Wave(p));
    return gait.hipsRest + glm::vec3(0.0f, gait.bob * (rise - 0.5f), 0.0f);
  });
  writer.Turn(gait.head, [](float p) {
    return glm::vec3(5.0f * Wave(p * 2.0f, 0.1f), 4.0f * Wave(p), 0.0f);
  });
  // An empty name means that the animal has no tail to move.
  if (!gait.tail.empty()) {
    writer.Turn(gait.tail, [](float p) { return glm::vec3(-20.0f, 22.0f * Wave(p), 0.0f); });
  }
  // Trot: front left with back right, front right with back left.
  const float trot[4] = {0.0f, 0.5f, 0.5f, 0.0f};
  for (int leg = 0; leg < 4; ++leg) {
    // The leg names must come as front left, front right, back left, back right. In a hop each
    // pair moves together, with the back pair 0.15 of a loop ahead.
    const float o = gait.hop ? (leg < 2 ? 0.0f : 0.15f) : trot[leg];
    writer.Turn(gait.legs[leg],
                [&gait, o](float p) { return glm::vec3(-gait.swing * Wave(p, o), 0.0f, 0.0f); });
  }
  return writer.Finish(std::move(name));
}

AnimationClipPtr WaddleClip(std::string name, const Waddle& waddle) {
  ClipWriter writer(waddle.period, 12);
  // Rises twice a loop, once for each step, while the roll below goes once to each side.
  writer.Move(waddle.body, [&waddle](float p) {
    return waddle.bodyRest + glm::vec3(0.0f, 0.015f * std::abs(Wave(p)), 0.0f);
  });
  writer.Turn(waddle.body, [](float p) { return glm::vec3(0.0f, 4.0f * Wave(p), 9.0f * Wave(p)); });
  writer.Turn(waddle.neck,
              [](float p) { return glm::vec3(10.0f * Wave(p * 2.0f), 0.0f, -6.0f * Wave(p)); });
  // The legs are exact opposites: at phase 0.25 the left is 28 degrees forward and the right 28
  // back.
  writer.Turn(waddle.leftLeg, [](float p) { return glm::vec3(-28.0f * Wave(p), 0.0f, 0.0f); });
  writer.Turn(waddle.rightLeg, [](float p) { return glm::vec3(28.0f * Wave(p), 0.0f, 0.0f); });
  // The left name stands for both wings, so a bird must name both or neither. They open between 1
  // and 11 degrees, twice a loop.
  if (!waddle.leftWing.empty()) {
    writer.Turn(waddle.leftWing,
                [](float p) { return glm::vec3(0.0f, 0.0f, -6.0f - 5.0f * Wave(p * 2.0f)); });
    writer.Turn(waddle.rightWing,
                [](float p) { return glm::vec3(0.0f, 0.0f, 6.0f + 5.0f * Wave(p * 2.0f)); });
  }
  return writer.Finish(std::move(name));
}

AnimationClipPtr WingBeatClip(std::string name, const WingBeat& beat) {
  ClipWriter writer(beat.period, 12);
  // The offset puts the body a quarter of a loop ahead of the wings: highest at phase 0, as they
  // pass level going up, and lowest at 0.5, as they pass level going down.
  writer.Move(beat.body, [&beat](float p) {
    return beat.bodyRest + glm::vec3(0.0f, beat.rise * Wave(p, 0.25f), 0.0f);
  });
  // Wings hinge about the body's long axis (z): up is a positive turn on the
  // right, a negative one on the left.
  writer.Turn(beat.leftWing,
              [&beat](float p) { return glm::vec3(0.0f, 0.0f, -beat.amplitude * Wave(p)); });
  writer.Turn(beat.rightWing,
              [&beat](float p) { return glm::vec3(0.0f, 0.0f, beat.amplitude * Wave(p)); });
  return writer.Finish(std::move(name));
}

AnimatorControllerPtr SingleStateController(std::string name, AnimationClipPtr clip) {
  auto controller = std::make_shared<engine::AnimatorController>(std::move(name));
  // The state is called Run whatever the clip shows, be it a gait, a waddle or a wing beat.
  controller->AddState("Run", std::move(clip));
  return controller;
}

}  // namespace qor::art
