#pragma once
// What a behaviour may ask of a humanoid animator during the IK pass: a
// target for each of the four limb goals, a bend hint for each limb, a
// look-at target, and the body placement. The animator gathers these each
// frame after sampling its clips and applies them before the after-animation
// step (see Animator's IK pass).

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qor::engine {

// The end of a limb chain: foot or hand.
enum class IkGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr size_t IkGoalCount = 4;

// The middle joint of a limb chain: knee or elbow.
enum class IkHint { LeftKnee, RightKnee, LeftElbow, RightElbow };
inline constexpr size_t IkHintCount = 4;

// One limb goal as asked for this frame. Weights run 0 (the animation)
// to 1 (the target); values outside are clamped when solved.
struct IkGoalRequest {
  glm::vec3 position{0.0f};                    // world
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world
  float positionWeight = 0.0f;
  float rotationWeight = 0.0f;
};

// One bend hint: the world point the limb's middle joint bends toward.
struct IkHintRequest {
  glm::vec3 position{0.0f};
  float weight = 0.0f;
};

// The look-at weights, each 0..1: `weight` scales the whole turn; `body`
// is the share the chest takes and `head` the share the head takes; `eyes`
// would turn eye bones, which our rigs do not have; `clamp` limits the turn
// away from the animated facing (0: up to 180 degrees, 0.5: up to 90,
// 1: none).
struct LookAtWeights {
  float weight = 0.0f;
  float body = 0.0f;
  float head = 1.0f;
  float eyes = 0.0f;
  float clamp = 0.5f;
};

struct LookAtRequest {
  glm::vec3 position{0.0f};  // world
  LookAtWeights weights;
};

}  // namespace qor::engine
