#pragma once
// Redirects references inside a copied node tree. When Scene::Instantiate
// copies a template, every copied component's RemapReferences receives one
// of these: a field that points at a node or component of the template is
// turned to the matching object of the copy; a field that points anywhere
// else (a shared asset holder, a node outside the template) is left alone.
//
//   void RemapReferences(const ReferenceRemap& remap) override {
//     remap(bag);        // NodeHandle
//     remap(animator);   // ComponentHandle<Animator>
//     remap(bones);      // std::vector<NodeHandle>
//   }

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace qor::engine {

class Node;

class ReferenceRemap {
 public:
  // The copy of `source` when it lies in the copied tree, else null.
  Node* MapNode(const Node* source) const;
  Component* MapComponent(const Component* source) const;

  void operator()(NodeHandle& reference) const {
    if (Node* copy = MapNode(reference.Get())) reference = NodeHandle(copy);
  }
  void operator()(Node*& reference) const {
    if (Node* copy = MapNode(reference)) reference = copy;
  }
  template <class T>
  void operator()(ComponentHandle<T>& reference) const {
    if (Component* copy = MapComponent(reference.Get())) {
      reference = ComponentHandle<T>(static_cast<T*>(copy));
    }
  }
  template <class T>
    requires std::is_base_of_v<Component, T>
  void operator()(T*& reference) const {
    if (Component* copy = MapComponent(reference)) reference = static_cast<T*>(copy);
  }
  template <class Reference>
  void operator()(std::vector<Reference>& references) const {
    for (Reference& reference : references) (*this)(reference);
  }

 private:
  friend class Scene;

  // Sorted by source pointer, for lookup by binary search.
  std::vector<std::pair<const Node*, Node*>> nodes_;
  std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace qor::engine
