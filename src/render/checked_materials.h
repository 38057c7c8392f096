#pragma once
// The materials the renderer has checked for a shader or property it does
// not know, by address. A material is known only while it still exists: a
// new one made where a freed one lived is not. Entries of materials gone are
// swept out whenever the record has doubled since the last sweep (or reached
// 64). The record is an open-addressed table with room made up front, and a
// sweep rebuilds it in a second table kept beside it, so that a material seen
// for the first time in a frame allocates nothing until the record outgrows
// its room.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/material.h"

namespace qor::render {

class CheckedMaterials {
 public:
  CheckedMaterials() { Resize(InitialSlots); }

  // True when `material`, that very one, was recorded before; otherwise
  // records it and returns false, for the caller to check it.
  bool Recorded(const engine::MaterialPtr& material) {
    const engine::Material* key = material.get();
    Entry* entry = &slots_[Slot(slots_, key)];
    if (entry->key == key) {
      if (!entry->material.expired()) return true;
      entry->material = material;
      return false;
    }
    if (count_ + 1 > sweepAt_) {
      Rebuild();
      sweepAt_ = std::max<size_t>(64, 2 * count_);
      entry = &slots_[Slot(slots_, key)];
    }
    if ((count_ + 1) * 4 > slots_.size() * 3) {
      Resize(slots_.size() * 2);
      entry = &slots_[Slot(slots_, key)];
    }
    *entry = {key, material};
    ++count_;
    return false;
  }

  size_t size() const { return count_; }

 private:
  static constexpr size_t InitialSlots = 1024;  // room for 768, several catalogues' worth

  struct Entry {
    const engine::Material* key = nullptr;  // null: empty
    std::weak_ptr<const engine::Material> material;
  };

  // Where `key` is in `slots`, or the empty slot its probe ends at.
  static size_t Slot(const std::vector<Entry>& slots, const engine::Material* key) {
    // Fibonacci hashing of the address: its low bits are alignment.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    const int shift = 64 - std::countr_zero(slots.size());
    size_t at = static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift);
    while (slots[at].key != nullptr && slots[at].key != key) at = (at + 1) & (slots.size() - 1);
    return at;
  }

  // Keeps only the materials still alive, in a table of the same size.
  void Rebuild() {
    scratch_.assign(slots_.size(), Entry());
    count_ = 0;
    for (Entry& entry : slots_) {
      if (entry.key == nullptr || entry.material.expired()) continue;
      scratch_[Slot(scratch_, entry.key)] = std::move(entry);
      ++count_;
    }
    slots_.swap(scratch_);
  }

  void Resize(size_t slots) {
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(slots, Entry());
    scratch_.reserve(slots);
    for (Entry& entry : old) {
      if (entry.key != nullptr) slots_[Slot(slots_, entry.key)] = std::move(entry);
    }
  }

  std::vector<Entry> slots_;    // a power of two long
  std::vector<Entry> scratch_;  // where a sweep rebuilds the table
  size_t count_ = 0;
  size_t sweepAt_ = 64;
};

}  // namespace qor::render
