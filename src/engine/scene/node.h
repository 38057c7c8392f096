#pragma once
// A node of the scene graph: a name, an active flag, a place in the
// hierarchy, a local placement (position, rotation, scale) with its derived
// world placement, and the components that live on it. The scene owns its
// nodes, and a node owns its components; others hold NodeHandle and
// ComponentHandle.
//
// World values are derived lazily and cached: changing a node's local
// placement marks it and its descendants for recomputation, so reading world
// values in a frame costs one matrix product per changed node.

#include <array>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace qor::engine {

class Scene;

class Node {
 public:
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Scene& GetScene() const { return *scene_; }
  NodeHandle Handle() const { return NodeHandle(this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- Active flag ---------------------------------------------------------
  // A node is active in the hierarchy when it and every ancestor are active
  // itself. An inactive node's components take no part in the frame.
  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // True for nodes of a template tree (see Scene::CreateTemplate); they are
  // never part of the frame.
  bool IsTemplate() const { return inTemplate_; }

  // --- Hierarchy -----------------------------------------------------------
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  // Room for `count` children in all, so that adding them allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // Throws std::out_of_range past the last child.
  Node& Child(size_t index) const;

  // Moves the node under `parent` (null: the top level of its tree), as the
  // last child. keepWorldPlacement true keeps where the node is in the world
  // and recomputes its local values; false keeps its local values, so it
  // moves with the new parent. Throws std::invalid_argument when `parent` is
  // this node or one of its descendants, or lives in another scene.
  void SetParent(Node* parent, bool keepWorldPlacement = true);

  bool IsDescendantOf(const Node& ancestor) const;

  // The first direct child with that name, or null.
  Node* FindChild(std::string_view name) const;
  // The first node with that name among the descendants, depth first, or null.
  Node* FindDescendant(std::string_view name) const;

  // Visits this node (when includeSelf) and every descendant, depth first,
  // parents before children. The visitor must not change the hierarchy.
  void ForEachDescendant(const std::function<void(Node&)>& visit, bool includeSelf = false);

  // --- Placement -----------------------------------------------------------
  // Local values are relative to the parent; rotations are unit quaternions.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  void SetLocalPlacement(const glm::vec3& position, const glm::quat& rotation);

  glm::vec3 Position() const;    // world
  glm::quat Rotation() const;    // world
  glm::vec3 LossyScale() const;  // world scale per axis, exact without skew
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  void SetPosition(const glm::vec3& position);                              // world
  void SetRotation(const glm::quat& rotation);                              // world
  void SetPlacement(const glm::vec3& position, const glm::quat& rotation);  // world

  // Moves by `offset` in world space.
  void Translate(const glm::vec3& offset);
  // Turns by `rotation` about world axes (applied after the current one).
  void RotateWorld(const glm::quat& rotation);
  // Turns by `rotation` about the node's own axes (applied before the current one).
  void RotateLocal(const glm::quat& rotation);

  glm::vec3 Forward() const;  // world direction of local +z
  glm::vec3 Up() const;       // world direction of local +y
  glm::vec3 Right() const;    // world direction of local +x

  glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
  glm::vec3 TransformDirection(const glm::vec3& localDirection) const;  // rotation only

  // --- Components ----------------------------------------------------------
  // Creates a T on this node and returns it. T must derive from Component.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  // The first component of type T (or derived) on this node, or null.
  template <class T>
  T* GetComponent() const;

  // The first T on this node or a descendant, depth first, parents before
  // children. Inactive nodes are searched too.
  template <class T>
  T* GetComponentInChildren() const;

  // Every T on this node and its descendants, in the same order.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const;
  // Calls `visit(T&)` for each of them, in that order, without gathering
  // them in a list: for walks that run every frame. The tree must not change
  // during the walk.
  template <class T, class Visit>
  void ForEachComponentInChildren(Visit&& visit) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- Lifetime ------------------------------------------------------------
  // Asks for the node's destruction, with its descendants and components, at
  // the end of the frame; until then it still exists. Repeated calls do
  // nothing. With a delay, the destruction is asked for once that many
  // seconds of scaled time have passed.
  void Destroy();
  void Destroy(float delaySeconds);
  bool IsDestroyPending() const { return destroyPending_; }

  // Like Destroy, except that at the end of the frame the instances of
  // templates in the tree (this node included) go back to their templates'
  // pools for Scene::Acquire instead of being freed. Handles on them go stale
  // all the same. What they gained since they were made (components, child
  // nodes) is destroyed, except that a few gained components keep their
  // storage, in which the next life's AddComponent of the same type builds a
  // new one.
  void Recycle();
  // Recycle once that many seconds of scaled time have passed.
  void Recycle(float delaySeconds);

  // The template node this node was copied from by Instantiate or Acquire;
  // null for a node made otherwise.
  const Node* Source() const { return source_; }

  uint32_t HandleSlot() const { return handleSlot_; }

 private:
  friend class Scene;

  Node(Scene& scene, std::string name, bool inTemplate);

  Component& Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
  // A component of exactly that type that a pooled instance gained in an
  // earlier life, or null; see AddComponent.
  std::unique_ptr<Component> TakeSpare(const std::type_info& type);
  // Keeps a component no longer part of this node as a spare when there is
  // room; it is freed otherwise.
  void KeepSpare(std::unique_ptr<Component> component);
  // Makes `spare` what `fresh`, a new component of its type, is, in the
  // storage it holds (see Component::AssignFrom); false when its type cannot.
  static bool ReuseSpare(Component& spare, const Component& fresh);
  void MarkWorldDirty();
  void UpdateWorld() const;
  void RefreshActiveInHierarchy();
  void SetTemplateFlag(bool inTemplate);
  void EnterScene();
  void LeaveScene();

  Scene* scene_;
  const Node* source_ = nullptr;  // see Source()
  // An instance root's template root, to tell whether source_ is still there
  // (templates may live in another scene).
  NodeHandle sourceRoot_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Components this node gained in an earlier life as a pooled instance, or
  // destroyed: no longer part of it, kept so that adding one of the same
  // type again builds it in the same storage. Held in place, so that keeping
  // one never allocates.
  static constexpr size_t KeptSpares = 4;
  std::array<std::unique_ptr<Component>, KeptSpares> spares_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldDirty_ = true;

  uint32_t handleSlot_ = HandleTable::NoSlot;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool inTemplate_ = false;
  bool destroyPending_ = false;
  bool recycle_ = false;  // the pending destruction is a Recycle
};

// --- Template members ------------------------------------------------------

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::unique_ptr<Component>(new T(static_cast<const T&>(source)));
  } else {
    (void)source;
    return nullptr;
  }
}
}  // namespace detail

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "a component derives from Component");
  std::unique_ptr<Component> component;
  if constexpr (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    if (std::unique_ptr<Component> spare = TakeSpare(typeid(T))) {
      if constexpr (sizeof...(Args) == 0) {
        // A type that can take a new one's state in place keeps the
        // storage its fields hold, so its next life allocates nothing.
        const T fresh{};
        if (ReuseSpare(*spare, fresh)) component = std::move(spare);
      }
      if (!component) {
        // A new T where the old one was: nothing of the old one is left.
        T* old = static_cast<T*>(spare.release());
        old->~T();
        try {
          component.reset(::new (static_cast<void*>(old)) T(std::forward<Args>(args)...));
        } catch (...) {
          ::operator delete(static_cast<void*>(old));
          throw;
        }
      }
    }
  }
  if (!component) component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = static_cast<T&>(*component);
  Attach(std::move(component),
         std::is_copy_constructible_v<T> ? &detail::CloneComponent<T> : nullptr);
  return added;
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren() const {
  if (T* found = GetComponent<T>()) return found;
  for (const Node* child : children_) {
    if (T* found = child->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out) const {
  ForEachComponentInChildren<T>([&out](T& found) { out.push_back(&found); });
}

template <class T, class Visit>
void Node::ForEachComponentInChildren(Visit&& visit) const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) visit(*found);
  }
  for (const Node* child : children_)
    child->ForEachComponentInChildren<T>(visit);
}

}  // namespace qor::engine
