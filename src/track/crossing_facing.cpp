#include "track/crossing_facing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"

namespace qor {
namespace {

using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);

// The names of the bones that say head and hips, for FindBones, over
// `node` and its descendants depth first, parents first. The lower-case
// name goes into one text kept from call to call, so that an animal coming
// onto the road allocates nothing here.
void FindNamedBones(Node& node, Node*& head, Node*& hips) {
  thread_local std::string name;
  name.assign(node.Name());
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "bone.003") {
    head = &node;
  } else if (name == "bone.001") {
    hips = &node;
  }
  if (!head && name.find("head") != std::string::npos) head = &node;
  if (!hips && (name.find("hips") != std::string::npos || name == "spine" ||
                name.find("pelvis") != std::string::npos)) {
    hips = &node;
  }
  for (Node* child : node.Children()) FindNamedBones(*child, head, hips);
}

glm::vec3 Horizontal(const glm::vec3& v) {
  return glm::vec3(v.x, 0, v.z);
}

}  // namespace

void CrossingFacing::OnStart() {
  if (engine::Animator* animator = GetNode().GetComponentInChildren<engine::Animator>()) {
    if (animator->HasOptimizedHierarchy()) animator->RestoreHierarchy();
  }
  FindBones();
}

// Numbered bones name the head and hips exactly; otherwise the first names
// that say so, and failing a hips, the first ancestor of the head that lies
// apart from it across the ground.
void CrossingFacing::FindBones() {
  Node& root = GetNode();
  Node* head = nullptr;
  Node* hips = nullptr;
  FindNamedBones(root, head, hips);
  if (!hips && head) {
    for (Node* up = head->Parent(); up && up != &root; up = up->Parent()) {
      const glm::vec3 apart = Horizontal(up->Position() - head->Position());
      if (apart.x * apart.x + apart.z * apart.z > 0.01f) {
        hips = up;
        break;
      }
    }
    if (!hips) hips = &root;
  }
  head_ = head;
  hips_ = hips;
}

glm::vec3 CrossingFacing::ObservedForward() const {
  const Node* head = head_.Get();
  const Node* hips = hips_.Get();
  if (!head || !hips) return glm::vec3(0);
  const glm::vec3 v = Horizontal(head->Position() - hips->Position());
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  return length < 0.00001f ? glm::vec3(0) : v / length;
}

void CrossingFacing::OnAfterAnimation() {
  const Node* head = head_.Get();
  const Node* hips = hips_.Get();
  if (!head || !hips) return;
  const glm::vec3 v = Horizontal(head->Position() - hips->Position());
  if (v.x * v.x + v.z * v.z < 0.008f) return;
  const float turn = engine::SignedAngle(v, glm::vec3(direction, 0, 0), Up);
  GetNode().RotateWorld(engine::AngleAxis(turn, Up));
}

}  // namespace qor
