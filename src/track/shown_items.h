#pragma once
// What shows each item of a verified course, by its id: room for every id
// that is an index of the course is made with the journey, so that an item
// coming onto the road allocates nothing. A faulty course's other ids are
// kept aside.

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "track/track_item.h"

namespace qor {

class ShownItems {
 public:
  // Forgets every entry and makes room for ids 0 to count - 1.
  void Reset(size_t count) {
    entries_.assign(count, Item());
    shown_.assign(count, false);
    others_.clear();
  }

  void insert_or_assign(int32_t id, const Item& item) {
    if (!Indexed(id)) {
      others_.insert_or_assign(id, item);
      return;
    }
    entries_[Index(id)] = item;
    shown_[Index(id)] = true;
  }

  bool contains(int32_t id) const {
    return Indexed(id) ? static_cast<bool>(shown_[Index(id)]) : others_.contains(id);
  }

  // The entry of an item shown so far; null for one not shown yet.
  Item* Find(int32_t id) {
    if (!Indexed(id)) {
      const auto found = others_.find(id);
      return found != others_.end() ? &found->second : nullptr;
    }
    return shown_[Index(id)] ? &entries_[Index(id)] : nullptr;
  }

  const Item& at(int32_t id) const {
    if (!contains(id)) throw std::out_of_range("no shown item " + std::to_string(id));
    return Indexed(id) ? entries_[Index(id)] : others_.at(id);
  }

 private:
  static size_t Index(int32_t id) { return static_cast<size_t>(id); }
  bool Indexed(int32_t id) const { return id >= 0 && Index(id) < entries_.size(); }

  std::vector<Item> entries_;
  std::vector<bool> shown_;
  std::map<int32_t, Item> others_;
};

}  // namespace qor
