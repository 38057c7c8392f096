#pragma once
// An ordered list of objects the scene keeps (top-level nodes, components of
// one kind) that keeps its order on removal, with adding and removing in
// constant time.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
    if (slots_.Find(component) != nullptr) return;
    slots_.Insert(component, items_.size());
    items_.push_back(component);
  }
  void Remove(const T* component) {
    const size_t* found = slots_.Find(component);
    if (found == nullptr) return;
    items_[*found] = nullptr;
    slots_.Erase(component);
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
  bool empty() const { return slots_.size() == 0; }
  // Room for `count` entries present at once, so that adding up to that
  // many allocates nothing. The holes of removed entries take room until
  // they are closed, which happens once they are half of the list.
  void Reserve(size_t count) {
    const size_t room = 2 * count + 1;
    if (items_.capacity() < room) items_.reserve(std::max(room, 2 * items_.capacity()));
    slots_.Reserve(count);
  }

 private:
  // Where each present entry lies, by its address: an open-addressed table
  // that allocates only when it grows past its largest size so far, so that
  // objects entering and leaving the scene frame after frame allocate
  // nothing.
  class SlotTable {
   public:
    const size_t* Find(const T* key) const {
      if (buckets_.empty()) return nullptr;
      for (size_t at = Home(key);; at = Next(at)) {
        const Bucket& bucket = buckets_[at];
        if (bucket.key == nullptr) return nullptr;
        if (bucket.key == key) return &bucket.index;
      }
    }
    // `key` must not be present yet.
    void Insert(const T* key, size_t index) {
      if ((count_ + 1) * 4 > buckets_.size() * 3) Grow();
      Place(key, index);
      ++count_;
    }
    void Set(const T* key, size_t index) { *const_cast<size_t*>(Find(key)) = index; }
    void Reserve(size_t count) {
      while (count * 4 > buckets_.size() * 3) Grow();
    }
    // Removes `key`, which must be present, and moves the entries after it
    // back so that every probe still ends at an empty bucket.
    void Erase(const T* key) {
      size_t hole = Home(key);
      while (buckets_[hole].key != key)
        hole = Next(hole);
      for (size_t at = Next(hole);; at = Next(at)) {
        Bucket& bucket = buckets_[at];
        if (bucket.key == nullptr) break;
        const size_t home = Home(bucket.key);
        // The entry may fill the hole when its home is not between the hole
        // (exclusive) and its own bucket (inclusive), going round the table.
        const bool between = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (between) continue;
        buckets_[hole] = bucket;
        hole = at;
      }
      buckets_[hole] = Bucket();
      --count_;
    }
    size_t size() const { return count_; }

   private:
    struct Bucket {
      const T* key = nullptr;
      size_t index = 0;
    };
    size_t Home(const T* key) const {
      // Fibonacci hashing of the address: its low bits are alignment.
      const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
      return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - shift_));
    }
    size_t Next(size_t at) const { return (at + 1) & (buckets_.size() - 1); }
    void Place(const T* key, size_t index) {
      size_t at = Home(key);
      while (buckets_[at].key != nullptr)
        at = Next(at);
      buckets_[at] = {key, index};
    }
    void Grow() {
      std::vector<Bucket> old = std::move(buckets_);
      const size_t size = std::max<size_t>(16, old.size() * 2);
      buckets_.assign(size, Bucket());
      shift_ = std::countr_zero(size);
      for (const Bucket& bucket : old) {
        if (bucket.key != nullptr) Place(bucket.key, bucket.index);
      }
    }

    std::vector<Bucket> buckets_;  // a power of two long; key null: empty
    int shift_ = 0;                // log2 of the bucket count
    size_t count_ = 0;
  };

  void CloseHoles() {
    std::erase(items_, nullptr);
    for (size_t i = 0; i < items_.size(); ++i)
      slots_.Set(items_[i], i);
    holes_ = 0;
  }

  std::vector<T*> items_;  // in order of adding; null: removed
  SlotTable slots_;
  size_t holes_ = 0;
};

}  // namespace qor::engine
