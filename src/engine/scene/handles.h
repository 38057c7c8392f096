#pragma once
// Weak handles on scene objects. Code that keeps a node or component it does
// not own holds one of these: it tells whether the object still exists, and
// yields it only while it does. A stale handle is detected by its slot's
// generation, never dereferenced.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/handle_table.h"

namespace qor::engine {

class Node;
class Component;

namespace detail {

// What handles share: the table, the slot index and the generation the slot
// had when the handle was made.
class HandleBase {
 public:
  HandleBase() = default;
  HandleBase(std::shared_ptr<const HandleTable> table, uint32_t index)
      : table_(std::move(table)), index_(index), generation_(table_ ? table_->Generation(index) : 0) {}

  void* FindObject() const { return table_ ? table_->Find(index_, generation_) : nullptr; }

  void Reset() { *this = HandleBase(); }

  friend bool operator==(const HandleBase& a, const HandleBase& b) {
    return a.table_ == b.table_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  std::shared_ptr<const HandleTable> table_;
  uint32_t index_ = HandleTable::NoSlot;
  uint32_t generation_ = 0;
};

[[noreturn]] void ThrowStaleHandle(const char* what);

// The handle of an attached object; an empty one for null or an object not
// (yet) in a scene.
HandleBase MakeHandleBase(const Node* node);
HandleBase MakeHandleBase(const Component* component);

}  // namespace detail

// A weak handle on a node. Empty by default.
class NodeHandle {
 public:
  NodeHandle() = default;
  NodeHandle(const Node* node)  // NOLINT: implicit by design; null gives an empty handle
      : base_(detail::MakeHandleBase(node)) {}

  // The node while it exists (destruction still pending counts), else null.
  Node* Get() const { return static_cast<Node*>(base_.FindObject()); }
  bool IsLive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsLive(); }

  // Throws std::logic_error when the node is gone.
  Node& operator*() const { return Checked(); }
  Node* operator->() const { return &Checked(); }

  void Reset() { base_.Reset(); }

  friend bool operator==(const NodeHandle&, const NodeHandle&) = default;

 private:
  Node& Checked() const {
    Node* node = Get();
    if (node == nullptr) detail::ThrowStaleHandle("node");
    return *node;
  }

  detail::HandleBase base_;
};

// A weak handle on a component of type T (or a type derived from it).
template <class T>
class ComponentHandle {
  static_assert(std::is_base_of_v<Component, T> || std::is_same_v<Component, T>);

 public:
  ComponentHandle() = default;
  ComponentHandle(const T* component)  // NOLINT: implicit by design; null gives an empty handle
      : base_(detail::MakeHandleBase(static_cast<const Component*>(component))) {}

  template <class U>
    requires std::is_base_of_v<T, U>
  ComponentHandle(const ComponentHandle<U>& other)  // NOLINT: upcast like a pointer
      : base_(other.Base()) {}

  // A handle on the same object as `other` when it is a T, else an empty one.
  template <class U>
  static ComponentHandle DynamicFrom(const ComponentHandle<U>& other) {
    return ComponentHandle(dynamic_cast<const T*>(other.Get()));
  }

  // The component while it exists (destruction still pending counts), else null.
  T* Get() const { return static_cast<T*>(static_cast<Component*>(base_.FindObject())); }
  bool IsLive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsLive(); }

  // Throws std::logic_error when the component is gone.
  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  void Reset() { base_.Reset(); }

  const detail::HandleBase& Base() const { return base_; }

  friend bool operator==(const ComponentHandle&, const ComponentHandle&) = default;

 private:
  T& Checked() const {
    T* component = Get();
    if (component == nullptr) detail::ThrowStaleHandle("component");
    return *component;
  }

  detail::HandleBase base_;
};

}  // namespace qor::engine
