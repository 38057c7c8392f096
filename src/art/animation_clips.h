#pragma once
// The generated animation clips of the art set and the controllers built
// from them: the humanoid run styles with their idle and jump, the walkers'
// stroll, the robot's motions, and the gaits and wing beats of animals.
// Loops are sampled from smooth periodic functions, so a cycle closes
// without a seam.

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace qor::art {

// Samples bone motions given as functions of the phase (0..1 over one
// period) into keyframes.
class ClipWriter {
 public:
  // `samples` keys per period, plus a closing key equal to the first.
  ClipWriter(float period, int samples);

  // Local rotation as Euler angles in degrees (z first, then x, then y).
  void Turn(const std::string& bone, const std::function<glm::vec3(float phase)>& eulerDegrees);
  // Local position.
  void Move(const std::string& bone, const std::function<glm::vec3(float phase)>& position);

  engine::AnimationClipPtr Finish(std::string name, bool loop = true);

 private:
  float period_;
  int samples_;
  std::vector<std::pair<std::string, std::vector<engine::RotationKey>>> turns_;
  std::vector<std::pair<std::string, std::vector<engine::PositionKey>>> moves_;
};

// The humanoid skeleton every person of the art set shares, so that one set
// of clips fits them all. Local offsets of each bone from its parent, units.
namespace humanoid {
inline constexpr glm::vec3 HipsRest{0.0f, 0.95f, 0.0f};         // from the model root
inline constexpr glm::vec3 SpineOffset{0.0f, 0.1f, 0.0f};       // from the hips
inline constexpr glm::vec3 ChestOffset{0.0f, 0.17f, 0.0f};      // from the spine
inline constexpr glm::vec3 NeckOffset{0.0f, 0.21f, 0.0f};       // from the chest
inline constexpr glm::vec3 HeadOffset{0.0f, 0.09f, 0.0f};       // from the neck
inline constexpr glm::vec3 ShoulderOffset{0.19f, 0.17f, 0.0f};  // right upper arm from the chest
inline constexpr glm::vec3 ElbowOffset{0.0f, -0.27f, 0.0f};     // lower arm from the upper arm
inline constexpr glm::vec3 WristOffset{0.0f, -0.25f, 0.0f};     // hand from the lower arm
inline constexpr glm::vec3 HipJointOffset{0.1f, -0.06f, 0.0f};  // right upper leg from the hips
inline constexpr glm::vec3 KneeOffset{0.0f, -0.41f, 0.0f};      // lower leg from the upper leg
inline constexpr glm::vec3 AnkleOffset{0.0f, -0.4f, 0.0f};      // foot from the lower leg
inline constexpr glm::vec3 ToesOffset{0.0f, -0.05f, 0.13f};     // toes from the foot
}  // namespace humanoid

// How a humanoid run moves; angles in degrees, lengths in units.
struct Gait {
  float period = 0.7f;       // seconds per stride (two steps)
  float thighSwing = 36.0f;  // forward and back from hanging
  float kneeMin = 20.0f;     // bend in the stance
  float kneeMax = 92.0f;     // bend as the leg swings through
  float armSwing = 40.0f;    // forward and back
  float elbow = 80.0f;       // mean bend
  float lean = 8.0f;         // forward tilt of the spine
  float crouch = 0.03f;      // hips below standing height
  float bob = 0.04f;         // rise of the hips over a step
  float twist = 9.0f;        // hips turn; the chest turns back by more
  float armSpread = 9.0f;    // arms held away from the body
};

Gait JogGait();
Gait SprintGait();
Gait CrawlGait();  // low and bent forward; the crawl pose takes over from it
Gait SkipGait();

engine::AnimationClipPtr HumanoidRunClip(std::string name, const Gait& gait);
engine::AnimationClipPtr HumanoidIdleClip();  // breathing, 3.2 s loop
engine::AnimationClipPtr HumanoidJumpClip();  // crouch, tuck and land over 0.85 s, held
engine::AnimationClipPtr HumanoidWalkClip();  // an unhurried stroll

// A run style: the states "Idle" (the default), "Run" playing `run`, and "Jump".
engine::AnimatorControllerPtr RunStyleController(std::string name, engine::AnimationClipPtr run);
// The walkers' controller: one state, "Walk".
engine::AnimatorControllerPtr WalkController();

// The robot's rig: bones it moves and their rest offsets.
namespace robot {
inline constexpr glm::vec3 BodyRest{0.0f, 0.62f, 0.0f};        // "Chassis" from the model root
inline constexpr glm::vec3 NeckOffset{0.0f, 0.5f, 0.0f};       // "Head unit" from the chassis
inline constexpr glm::vec3 ShoulderOffset{0.3f, 0.45f, 0.0f};  // "Right shoulder" from the chassis
inline constexpr glm::vec3 ForearmOffset{0.0f, -0.28f, 0.0f};  // forearm from the shoulder
inline constexpr glm::vec3 ClawOffset{0.0f, -0.26f, 0.0f};     // claw from the forearm
inline constexpr glm::vec3 HipOffset{0.13f, -0.08f, 0.0f};     // "Right leg" from the chassis
inline constexpr glm::vec3 KneeOffset{0.0f, -0.27f, 0.0f};     // shin from the leg
}  // namespace robot

// The robot's clips; the running ones have names ending in "Run".
engine::AnimationClipPtr RobotRunClip();       // "RobotRun": a bouncy trot
engine::AnimationClipPtr RobotGlideRunClip();  // "RobotGlideRun": low and smooth
engine::AnimationClipPtr RobotDashRunClip();   // "RobotDashRun": long fast strides
engine::AnimationClipPtr RobotHopRunClip();    // "RobotHopRun": two-footed hops
engine::AnimationClipPtr RobotIdleClip();      // "RobotIdle"
engine::AnimationClipPtr RobotJumpClip();      // "RobotJump"
// States "Idle", "Run" ("RobotRun") and "Jump".
engine::AnimatorControllerPtr RobotController();
// One clip per run style for the robot's carry rig, by run index.
std::vector<engine::AnimationClipPtr> RobotMotions();

// A four-legged gait: legs swing in diagonal pairs (a trot) or all
// together (a hop); the hips bob and the head nods.
struct QuadrupedGait {
  std::string hips, head, tail;  // bone names; tail may be empty
  std::string legs[4];           // front left, front right, back left, back right
  glm::vec3 hipsRest{0.0f};      // the hips' rest offset
  float period = 0.5f;           // seconds per stride
  float swing = 28.0f;           // leg swing, degrees
  float bob = 0.03f;             // units
  bool hop = false;              // all legs together (a bunny's hop)
};
engine::AnimationClipPtr QuadrupedGaitClip(std::string name, const QuadrupedGait& gait);

// A two-legged waddle (geese, ducklings, owls): legs step, the body rocks,
// the neck bobs.
struct Waddle {
  std::string body, neck, leftLeg, rightLeg, leftWing, rightWing;
  glm::vec3 bodyRest{0.0f};
  float period = 0.6f;
};
engine::AnimationClipPtr WaddleClip(std::string name, const Waddle& waddle);

// Wing beats of a flier: wings flap about the body's long axis, the body
// rises a little on each down stroke.
struct WingBeat {
  std::string body, leftWing, rightWing;
  glm::vec3 bodyRest{0.0f};
  float period = 0.35f;
  float amplitude = 55.0f;  // degrees up and down
  float rise = 0.03f;       // units
};
engine::AnimationClipPtr WingBeatClip(std::string name, const WingBeat& beat);

// A controller with one state, "Run", playing `clip`: enough for companions,
// animals and birds, whose animators only ever play their default state.
engine::AnimatorControllerPtr SingleStateController(std::string name,
                                                    engine::AnimationClipPtr clip);

}  // namespace qor::art
