/*
 * Implements a scene node: its place in the tree, its cached world placement, its components and
 * its requests to go away. Local position, rotation and scale are the stored truth; their setters
 * only mark world values dirty, and a later read rebuilds them from the parent down. World-space
 * setters convert through the parent into those local values. Outside a template, a node's
 * components are entered into the scene and taken out again as the node moves. Destroying and
 * recycling are only queued with the scene here, which does the work.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace qor::engine {

namespace detail {

void ThrowStaleHandle(const char* what) {
  throw std::logic_error(std::string("stale ") + what + " handle: the object no longer exists");
}

HandleBase MakeHandleBase(const Node* node) {
  // A parked node has given its slot back, so it gets an empty handle just as null does.
  if (node == nullptr || node->HandleSlot() == HandleTable::NoSlot) return {};
  return HandleBase(node->GetScene().Handles(), node->HandleSlot());
}

HandleBase MakeHandleBase(const Component* component) {
  // The slot is tested before the scene is asked for: a component kept as a spare has neither slot
  // nor node.
  if (component == nullptr || component->HandleSlot() == HandleTable::NoSlot) return {};
  return HandleBase(component->GetScene().Handles(), component->HandleSlot());
}

}  // namespace detail

Node::Node(Scene& scene, std::string name, bool inTemplate)
    : scene_(&scene), name_(std::move(name)), inTemplate_(inTemplate) {
  // Template nodes take a slot too, so a handle on a template works, as the scene's pools need.
  handleSlot_ = scene.handles_->Acquire(this);
}

// Components go with the node that owns them. Children are plain pointers and are not freed here;
// the scene must detach or free them first.
Node::~Node() = default;

// --- Active flag -------------------------------------------------------------

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

// Reads the parent's cached result, so the parent must be up to date before its children; the
// recursion from the top keeps that order.
void Node::RefreshActiveInHierarchy() {
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (Node* child : children_) child->RefreshActiveInHierarchy();
}

// --- Hierarchy ---------------------------------------------------------------

Node& Node::Child(size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("child " + std::to_string(index) + " of \"" + name_ + "\", which has " +
                            std::to_string(children_.size()));
  }
  return *children_[index];
}

// The walk starts at the parent, so a node does not count as its own descendant; SetParent tests
// that case separately.
bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* node = parent_; node != nullptr; node = node->parent_) {
    if (node == &ancestor) return true;
  }
  return false;
}

void Node::SetParent(Node* parent, bool keepWorldPlacement) {
  if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
    throw std::invalid_argument("cannot put \"" + name_ + "\" under itself or its own descendant");
  }
  if (parent != nullptr && parent->scene_ != scene_) {
    throw std::invalid_argument("cannot put \"" + name_ + "\" under a node of another scene");
  }
  if (parent == parent_) return;

  // World values depend on the parent, so they are read before the links change.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();

  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  } else {
    scene_->DropRoot(*this);
  }
  parent_ = parent;
  // Moving to the top level keeps the current flag: a node taken out of a template becomes a
  // template root, not a live node.
  const bool inTemplate = parent != nullptr ? parent->inTemplate_ : inTemplate_;
  if (parent != nullptr) {
    parent->children_.push_back(this);
  } else {
    scene_->AdoptRoot(*this);
  }

  MarkWorldDirty();
  RefreshActiveInHierarchy();
  if (inTemplate != inTemplate_) {
    // The subtree leaves before it is flagged as a template, and is unflagged before it enters, so
    // the flag changes only while it is out of the scene.
    if (inTemplate) LeaveScene();
    SetTemplateFlag(inTemplate);
    if (!inTemplate) EnterScene();
  }

  if (keepWorldPlacement) {
    SetPlacement(worldPosition, worldRotation);
    glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
      // A parent squashed flat on an axis leaves nothing to divide by; the
      // child keeps its own value there.
      if (std::abs(parentScale[axis]) < 1e-12f) parentScale[axis] = 1.0f;
    }
    // Axis by axis: a world scale of 2 under a parent scale of 4 becomes a local scale of 0.5.
    SetLocalScale(worldScale / parentScale);
  }
}

void Node::SetTemplateFlag(bool inTemplate) {
  inTemplate_ = inTemplate;
  for (Node* child : children_) child->SetTemplateFlag(inTemplate);
}

Node* Node::FindChild(std::string_view name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

// Depth first, so a match below the first child is found before the second child itself.
Node* Node::FindDescendant(std::string_view name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
    if (Node* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// `visit` runs before the node's children are walked, so it may add children to the node it is
// given, but must not change the child list of a node above it in the walk.
void Node::ForEachDescendant(const std::function<void(Node&)>& visit, bool includeSelf) {
  if (includeSelf) visit(*this);
  for (Node* child : children_) child->ForEachDescendant(visit, true);
}

// --- Placement ---------------------------------------------------------------

void Node::MarkWorldDirty() {
  // A dirty node's descendants are all dirty (world values are refreshed
  // from the top down), so the walk can stop at the first dirty one.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Node* child : children_) {
    if (!child->worldDirty_) child->MarkWorldDirty();
  }
}

void Node::UpdateWorld() const {
  if (!worldDirty_) return;
  // Translation times rotation times scale, written out: the rotation's
  // columns scaled, the position beside them.
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  // Adding 0.0f turns a negative zero into a positive one and changes no other value.
  glm::mat4 local(glm::vec4(turn[0] * localScale_.x, 0.0f),
                  glm::vec4(turn[1] * localScale_.y, 0.0f),
                  glm::vec4(turn[2] * localScale_.z, 0.0f), glm::vec4(localPosition_ + 0.0f, 1.0f));
  if (parent_ != nullptr) {
    // The parent is made clean first. A clean node therefore has no dirty ancestor, which is what
    // lets MarkWorldDirty stop early.
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    // Normalized again so that rounding does not build up down a deep tree.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Node::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  MarkWorldDirty();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkWorldDirty();
}

void Node::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  MarkWorldDirty();
}

void Node::SetLocalPlacement(const glm::vec3& position, const glm::quat& rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  MarkWorldDirty();
}

glm::vec3 Node::Position() const {
  // A top-level node's world position is its local one, as UpdateWorld
  // would write it: a moved root read before anything below it needs its
  // matrix costs no matrix.
  if (parent_ == nullptr && worldDirty_) return localPosition_ + 0.0f;
  UpdateWorld();
  return glm::vec3(localToWorld_[3]);
}

glm::quat Node::Rotation() const {
  if (parent_ == nullptr) return localRotation_;
  UpdateWorld();
  return worldRotation_;
}

glm::vec3 Node::LossyScale() const {
  UpdateWorld();
  // Undo the world rotation; what remains on the diagonal is the scale,
  // exact unless a rotated parent skews it.
  const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(worldRotation_)) * glm::mat3(localToWorld_);
  // For example, a child turned 90 degrees about z under an unrotated parent scaled (2, 1, 1)
  // reads (1, 2, 1): the stretch falls on the child's own y axis.
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

const glm::mat4& Node::LocalToWorld() const {
  UpdateWorld();
  return localToWorld_;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Node::SetPosition(const glm::vec3& position) {
  if (parent_ == nullptr) {
    SetLocalPosition(position);
  } else {
    SetLocalPosition(parent_->InverseTransformPoint(position));
  }
}

void Node::SetRotation(const glm::quat& rotation) {
  if (parent_ == nullptr) {
    SetLocalRotation(rotation);
  } else {
    // The parent's inverse goes on the left, so that parent rotation times local rotation gives
    // back the rotation asked for.
    SetLocalRotation(glm::inverse(parent_->Rotation()) * rotation);
  }
}

void Node::SetPlacement(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Node::Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }

// Multiplying on the left turns about the world axes; RotateLocal multiplies on the right and
// turns about the node's own.
void Node::RotateWorld(const glm::quat& rotation) { SetRotation(rotation * Rotation()); }

void Node::RotateLocal(const glm::quat& rotation) { SetLocalRotation(localRotation_ * rotation); }

glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

glm::vec3 Node::TransformPoint(const glm::vec3& localPoint) const {
  return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& worldPoint) const {
  return glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Node::TransformDirection(const glm::vec3& localDirection) const {
  // Rotation only: unlike TransformPoint, scale and position have no effect, so the length is
  // kept.
  return Rotation() * localDirection;
}

// --- Components --------------------------------------------------------------

Component& Node::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
  Component& attached = *component;
  attached.node_ = this;
  attached.cloner_ = cloner;
  // The table stores a void pointer that ComponentHandle casts back to Component, so it must be
  // stored as exactly that type.
  attached.handleSlot_ = scene_->handles_->Acquire(static_cast<Component*>(&attached));
  components_.push_back(std::move(component));
  // Entering comes last, once the component has its node, its slot and its place in the list.
  if (!inTemplate_) scene_->EnterScene(attached);
  return attached;
}

std::unique_ptr<Component> Node::TakeSpare(const std::type_info& type) {
  for (std::unique_ptr<Component>& spare : spares_) {
    if (spare == nullptr) continue;
    const Component& held = *spare;
    // The exact type must match, not a base. Moving the spare out leaves a null entry that
    // KeepSpare can fill.
    if (typeid(held) == type) return std::move(spare);
  }
  return nullptr;
}

// The caller must have released the handle slot already, since its index is forgotten here. With
// no empty entry left, the component is freed on return.
void Node::KeepSpare(std::unique_ptr<Component> component) {
  component->node_ = nullptr;
  component->handleSlot_ = HandleTable::NoSlot;
  for (std::unique_ptr<Component>& spare : spares_) {
    if (spare == nullptr) {
      spare = std::move(component);
      return;
    }
  }
}

bool Node::ReuseSpare(Component& spare, const Component& fresh) {
  // On false the flags are left alone, and ResetFromSource clones the original instead.
  if (!spare.AssignFrom(fresh)) return false;
  spare.enabled_ = fresh.enabled_;
  spare.inScene_ = false;
  spare.destroyPending_ = false;
  // A behaviour's start and destroy marks belong to its last life; left set, they would carry over
  // into the next.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&spare)) {
    behaviour->started_ = false;
    behaviour->destroyCalled_ = false;
  }
  return true;
}

void Node::EnterScene() {
  for (const auto& component : components_) scene_->EnterScene(*component);
  for (Node* child : children_) child->EnterScene();
}

void Node::LeaveScene() {
  for (const auto& component : components_) scene_->LeaveScene(*component);
  for (Node* child : children_) child->LeaveScene();
}

// --- Lifetime ----------------------------------------------------------------

void Node::Destroy() {
  // The first request decides: Recycle after Destroy does nothing, and Destroy after Recycle still
  // recycles.
  if (destroyPending_) return;
  destroyPending_ = true;
  scene_->QueueDestroy(*this);
}

void Node::Recycle() {
  if (destroyPending_) return;
  destroyPending_ = true;
  recycle_ = true;
  scene_->QueueDestroy(*this);
}

void Node::Destroy(float delaySeconds) {
  // Written as a negation so that NaN, like zero and negative delays, acts at once.
  if (!(delaySeconds > 0.0f)) {
    Destroy();
    return;
  }
  // The pending flag is not set yet, so an immediate Destroy or Recycle can still come first
  // during the delay.
  scene_->QueueDelayedDestroy(*this, delaySeconds, false);
}

void Node::Recycle(float delaySeconds) {
  if (!(delaySeconds > 0.0f)) {
    Recycle();
    return;
  }
  scene_->QueueDelayedDestroy(*this, delaySeconds, true);
}

}  // namespace qor::engine
