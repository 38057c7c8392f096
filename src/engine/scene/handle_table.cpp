#include "engine/scene/handle_table.h"

#include <algorithm>

namespace qor::engine {

uint32_t HandleTable::Acquire(void* object) {
  if (!freeSlots_.empty()) {
    const uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[index].object = object;
    return index;
  }
  // Room for every slot to be free at once is made here, where a failure
  // can be reported, so that releasing (a scene's teardown) never allocates.
  if (freeSlots_.capacity() < slots_.size() + 1) {
    freeSlots_.reserve(std::max(slots_.size() + 1, slots_.capacity()));
  }
  slots_.push_back({object, 1});
  return static_cast<uint32_t>(slots_.size() - 1);
}

void HandleTable::Release(uint32_t index) {
  // Skips NoSlot and free slots; listing one twice would give it to two objects.
  if (index >= slots_.size() || slots_[index].object == nullptr) return;
  Slot& slot = slots_[index];
  slot.object = nullptr;
  // Wrapping past the top skips 0, which default handles carry.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(index);
}

void HandleTable::reserve(size_t slots) {
  slots_.reserve(slots);
  freeSlots_.reserve(slots);
}

void HandleTable::ReleaseAll() {
  for (uint32_t index = 0; index < slots_.size(); ++index) Release(index);
}

}  // namespace qor::engine
