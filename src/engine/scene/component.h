#pragma once
// The base of everything that lives on a node: renderers, lights, the camera,
// audio sources, particle systems, bodies, animators and behaviours. A
// component belongs to exactly one node, which owns it; others keep a
// ComponentHandle on it.
//
// A component is copied (for Instantiate) with its copy constructor: a type
// that is not copy-constructible cannot be part of a template. Its fields
// that point at nodes or components inside the copied tree are redirected to
// the copy by RemapReferences, which the type overrides to list them.

#include <cstdint>
#include <memory>

#include "engine/scene/handles.h"

namespace qor::engine {

class Node;
class Scene;
class ReferenceRemap;

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  // The node carrying the component. A component is attached from the
  // moment AddComponent returns it; a free-standing one has no node.
  bool IsAttached() const { return node_ != nullptr; }
  Node& GetNode() const { return *node_; }
  Scene& GetScene() const;

  // A disabled component keeps its state but takes no part in the frame: a
  // behaviour gets no callbacks, a renderer is not drawn, a light gives none.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Asks for the component's removal at the end of the frame; until then it
  // still exists. A second call does nothing.
  void Destroy();
  bool IsDestroyPending() const { return destroyPending_; }

  // False for a type without a copy constructor, which cannot be part of a
  // tree that is instantiated.
  bool IsCopyable() const { return cloner_ != nullptr; }

  // The handle's slot; NoSlot before the component is attached.
  uint32_t HandleSlot() const { return handleSlot_; }

 protected:
  Component() = default;
  // A copy starts unattached and enabled like its source; the node that
  // receives it attaches it.
  Component(const Component& other) : enabled_(other.enabled_) {}

  // Called when the node enters the running scene (created there, copied into
  // it, or moved from a template into it) and when it leaves (destroyed or
  // moved back into a template). Engine components register with the scene's
  // systems here.
  virtual void OnEnterScene() {}
  virtual void OnLeaveScene() {}

  // Redirects the fields that point inside a copied tree; see ReferenceRemap.
  // The default has none.
  virtual void RemapReferences(const ReferenceRemap& remap) { (void)remap; }

  // Makes this component what its copy constructor would make of `source`
  // (a component of the same type), reusing the storage it holds, and
  // returns true; Scene::Acquire calls it on an instance coming back from
  // its pool. The default returns false, and the component is replaced by a
  // new copy instead.
  virtual bool AssignFrom(const Component& source) {
    (void)source;
    return false;
  }

 private:
  friend class Node;
  friend class Scene;

  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  Node* node_ = nullptr;
  uint32_t handleSlot_ = HandleTable::NoSlot;
  Cloner cloner_ = nullptr;  // set by Node::AddComponent<T>; null: not copyable
  bool enabled_ = true;
  bool inScene_ = false;  // between OnEnterScene and OnLeaveScene
  bool destroyPending_ = false;
};

}  // namespace qor::engine
