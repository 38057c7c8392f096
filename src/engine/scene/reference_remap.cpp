/*
 * Finds the copy of a template object by binary search; a null result tells the callers to leave
 * their reference unchanged.
 */
#include "engine/scene/reference_remap.h"

#include <algorithm>

namespace qor::engine {
namespace {

template <class Key, class Value>
Value* Lookup(const std::vector<std::pair<const Key*, Value*>>& table, const Key* source) {
  if (source == nullptr) return nullptr;
  // std::less orders unrelated pointers, which a plain < does not guarantee; the tables must be
  // sorted the same way.
  const auto found = std::lower_bound(
      table.begin(), table.end(), source,
      [](const std::pair<const Key*, Value*>& entry, const Key* key) { return std::less<>()(entry.first, key); });
  return (found != table.end() && found->first == source) ? found->second : nullptr;
}

}  // namespace

Node* ReferenceRemap::MapNode(const Node* source) const { return Lookup(nodes_, source); }

Component* ReferenceRemap::MapComponent(const Component* source) const {
  return Lookup(components_, source);
}

}  // namespace qor::engine
