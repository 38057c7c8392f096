#pragma once
// An ordered list of objects the scene keeps (top-level nodes, components of
// one kind) that keeps its order on removal, with adding and removing in
// constant time.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace qor::engine {

// An ordered list that keeps its order on removal, with adding and removing
// in constant time: a removed entry leaves a hole that walks skip, and the
// holes are closed up once they are half the list. A scene with very many
// renderers removes one without moving all the others.
template <class T>
class StableList {
 public:
  // Walks the entries present, in the order they were added.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;

    Iterator() = default;
    Iterator(typename std::vector<T*>::const_iterator at,
             typename std::vector<T*>::const_iterator end)
        : at_(at), end_(end) {
      SkipHoles();
    }
    reference operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      SkipHoles();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void SkipHoles() {
      while (at_ != end_ && *at_ == nullptr)
        ++at_;
    }
    typename std::vector<T*>::const_iterator at_;
    typename std::vector<T*>::const_iterator end_;
  };

  // A component enters once; adding one already present changes nothing.
  void Add(T* component) {
    if (!slots_.emplace(component, items_.size()).second) return;
    items_.push_back(component);
  }
  void Remove(const T* component) {
    const auto found = slots_.find(component);
    if (found == slots_.end()) return;
    items_[found->second] = nullptr;
    slots_.erase(found);
    if (++holes_ * 2 > items_.size()) CloseHoles();
  }

  // The entries with no holes between them; closes the holes first.
  const std::vector<T*>& Compacted() {
    if (holes_ > 0) CloseHoles();
    return items_;
  }
  // The entries with their holes (null), for a walk by index that may add.
  const std::vector<T*>& WithHoles() const { return items_; }

  Iterator begin() const { return Iterator(items_.begin(), items_.end()); }
  Iterator end() const { return Iterator(items_.end(), items_.end()); }
  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }

 private:
  void CloseHoles() {
    std::erase(items_, nullptr);
    for (size_t i = 0; i < items_.size(); ++i)
      slots_[items_[i]] = i;
    holes_ = 0;
  }

  std::vector<T*> items_;                       // in order of adding; null: removed
  std::unordered_map<const T*, size_t> slots_;  // where each present entry lies
  size_t holes_ = 0;
};

}  // namespace qor::engine
