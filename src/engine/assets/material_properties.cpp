/*
 * Keeps named colours and floats in two separate sequences sorted by name, so one name may hold
 * both a colour and a float. Lookups and writes go through the same binary search, and the order
 * it needs is kept by inserting only at the position it returns. The getters build on the
 * optional-returning lookups and put the fallback in place of a missing entry.
 */
#include "engine/assets/material_properties.h"

#include <algorithm>

namespace qor::engine {

namespace {

// T deduces as const or not, so reads and writes share this search. It gives the first entry not
// less than `name`, which may be a later name or the end, so callers must still compare.
template <class T>
auto LowerBound(T& values, const std::string& name) {
  return std::lower_bound(values.begin(), values.end(), name,
                          [](const auto& entry, const std::string& key) { return entry.first < key; });
}

}  // namespace

template <class T>
const T* MaterialProperties::Find(const Values<T>& values, const std::string& name) {
  const auto found = LowerBound(values, name);
  // The end test comes first, as there is no entry to compare there.
  if (found == values.end() || found->first != name) return nullptr;
  return &found->second;
}

template <class T>
void MaterialProperties::Set(Values<T>& values, const std::string& name, T value) {
  const auto found = LowerBound(values, name);
  if (found != values.end() && found->first == name) {
    found->second = value;
  } else {
    // With "_A" and "_C" stored, "_B" goes in just before "_C".
    values.emplace(found, name, value);
  }
}

bool MaterialProperties::HasColor(const std::string& name) const {
  return Find(colors_, name) != nullptr;
}

bool MaterialProperties::HasFloat(const std::string& name) const {
  return Find(floats_, name) != nullptr;
}

void MaterialProperties::SetColor(const std::string& name, Color value) {
  Set(colors_, name, value);
}

void MaterialProperties::SetFloat(const std::string& name, float value) {
  Set(floats_, name, value);
}

Color MaterialProperties::GetColor(const std::string& name, Color fallback) const {
  return FindColor(name).value_or(fallback);
}

float MaterialProperties::GetFloat(const std::string& name, float fallback) const {
  return FindFloat(name).value_or(fallback);
}

std::optional<Color> MaterialProperties::FindColor(const std::string& name) const {
  // Returns a copy, so the caller's value does not depend on the entry staying in place.
  if (const Color* found = Find(colors_, name)) return *found;
  return std::nullopt;
}

std::optional<float> MaterialProperties::FindFloat(const std::string& name) const {
  if (const float* found = Find(floats_, name)) return *found;
  return std::nullopt;
}

void MaterialProperties::Clear() {
  colors_.clear();
  floats_.clear();
}

}  // namespace qor::engine
