#include "track/crossing_facing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"

namespace qor {
namespace {

using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);

bool SameLetter(char a, char lower) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == lower;
}

// Whether `name` is `lower` in any case.
bool NameIs(std::string_view name, std::string_view lower) {
  return std::equal(name.begin(), name.end(), lower.begin(), lower.end(), SameLetter);
}

// Whether `name` holds `lower` in any case.
bool NameHolds(std::string_view name, std::string_view lower) {
  return std::search(name.begin(), name.end(), lower.begin(), lower.end(), SameLetter) !=
         name.end();
}

// The names of the bones that say head and hips, for FindBones, over
// `node` and its descendants depth first, parents first. Names are read in
// place, so that an animal coming onto the road allocates nothing here.
void FindNamedBones(Node& node, Node*& head, Node*& hips) {
  const std::string_view name = node.Name();
  if (NameIs(name, "bone.003")) {
    head = &node;
  } else if (NameIs(name, "bone.001")) {
    hips = &node;
  }
  if (!head && NameHolds(name, "head")) head = &node;
  if (!hips && (NameHolds(name, "hips") || NameIs(name, "spine") || NameHolds(name, "pelvis"))) {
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
