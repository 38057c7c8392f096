#include "engine/animation/two_bone_chain.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"

namespace qor::engine {

void AimTwoBoneChain(Node* upper, Node* lower, Node* end, const glm::vec3& target,
                     const glm::vec3& bend) {
  if (upper == nullptr || lower == nullptr || end == nullptr) return;
  const glm::vec3 root = upper->Position();
  const float upperLength = glm::distance(root, lower->Position());
  const float lowerLength = glm::distance(lower->Position(), end->Position());
  if (upperLength < 0.001f || lowerLength < 0.001f) return;

  const glm::vec3 toTarget = target - root;
  const glm::vec3 dir = NormalizedOrZero(toTarget);
  const float reach =
      std::clamp(glm::length(toTarget), std::abs(upperLength - lowerLength) + 0.001f,
                 upperLength + lowerLength - 0.001f);
  const glm::vec3 hint = NormalizedOrZero(glm::cross(glm::cross(dir, bend), dir));

  // The middle joint by the law of cosines, in the plane of dir and hint.
  const float cosine =
      std::clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                     (2 * upperLength * reach),
                 -1.0f, 1.0f);
  const float sine = std::sqrt(1 - cosine * cosine);
  const glm::vec3 middle = root + dir * (upperLength * cosine) + hint * (upperLength * sine);
  upper->SetRotation(FromToRotation(lower->Position() - root, middle - root) * upper->Rotation());

  // The end is aimed at the real target, not at the clamped reach, so an
  // unreachable target leaves the chain stretched toward it.
  const glm::vec3 joint = lower->Position();
  lower->SetRotation(FromToRotation(end->Position() - joint, target - joint) * lower->Rotation());
}

}  // namespace qor::engine
