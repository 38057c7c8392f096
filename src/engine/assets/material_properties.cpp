#include "engine/assets/material_properties.h"

namespace qor::engine {

Color MaterialProperties::GetColor(const std::string& name, Color fallback) const {
  return FindColor(name).value_or(fallback);
}

float MaterialProperties::GetFloat(const std::string& name, float fallback) const {
  return FindFloat(name).value_or(fallback);
}

std::optional<Color> MaterialProperties::FindColor(const std::string& name) const {
  const auto found = colors_.find(name);
  if (found == colors_.end()) return std::nullopt;
  return found->second;
}

std::optional<float> MaterialProperties::FindFloat(const std::string& name) const {
  const auto found = floats_.find(name);
  if (found == floats_.end()) return std::nullopt;
  return found->second;
}

void MaterialProperties::Clear() {
  colors_.clear();
  floats_.clear();
}

}  // namespace qor::engine
