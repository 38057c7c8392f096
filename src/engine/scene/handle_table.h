#pragma once
// The slot table behind weak handles: each scene object (node or component)
// takes a slot, and freeing the slot bumps its generation, so a handle made
// before the free no longer matches and is seen as stale. The table is shared
// with every handle, so a handle that outlives its scene still answers "gone"
// instead of reading freed memory.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor::engine {

class HandleTable {
 public:
  static constexpr uint32_t NoSlot = UINT32_MAX;

  // Takes a free slot for `object` and returns its index.
  uint32_t Acquire(void* object);

  // Frees the slot; handles holding the old generation go stale.
  void Release(uint32_t index);

  // The object in the slot when the generation matches, else null. Any index
  // is accepted: an index past the end is simply stale.
  void* Find(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    return slot.generation == generation ? slot.object : nullptr;
  }

  uint32_t Generation(uint32_t index) const {
    return index < slots_.size() ? slots_[index].generation : 0;
  }

  // Makes room for `slots` slots in all, live or free, so that taking and
  // freeing that many allocates nothing.
  void reserve(size_t slots);
  size_t capacity() const { return slots_.capacity(); }  // as a list says it

  // Frees every slot; the scene calls it when it goes away.
  void ReleaseAll();

  size_t LiveCount() const { return slots_.size() - freeSlots_.size(); }

 private:
  struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;  // bumped on release; never 0, so a default handle is stale
  };

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
};

}  // namespace qor::engine
