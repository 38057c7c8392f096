#pragma once
// Named colour and float values handed to a shader. A material holds one
// set; a renderer may hold another as per-renderer overrides that take
// precedence over its materials' values.

#include <map>
#include <optional>
#include <string>

#include "engine/core/color.h"

namespace qor::engine {

class MaterialProperties {
 public:
  bool HasColor(const std::string& name) const { return colors_.contains(name); }
  bool HasFloat(const std::string& name) const { return floats_.contains(name); }

  // The value, or the fallback when the property is not set.
  Color GetColor(const std::string& name, Color fallback = {1, 1, 1, 1}) const;
  float GetFloat(const std::string& name, float fallback = 0.0f) const;

  std::optional<Color> FindColor(const std::string& name) const;
  std::optional<float> FindFloat(const std::string& name) const;

  void SetColor(const std::string& name, Color value) { colors_[name] = value; }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }

  void Clear();
  bool Empty() const { return colors_.empty() && floats_.empty(); }

  // Ordered by name, so a renderer or a test walks them the same way each time.
  const std::map<std::string, Color>& Colors() const { return colors_; }
  const std::map<std::string, float>& Floats() const { return floats_; }

  friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace qor::engine
