#pragma once
// Named colour and float values handed to a shader. A material holds one
// set; a renderer may hold another as per-renderer overrides that take
// precedence over its materials' values.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"

namespace qor::engine {

class MaterialProperties {
 public:
  // Name and value pairs ordered by name, so a renderer or a test walks them
  // the same way each time. Flat, so that a pooled renderer's overrides,
  // emptied and set again, reuse their storage.
  template <class T>
  using Values = std::vector<std::pair<std::string, T>>;

  bool HasColor(const std::string& name) const;
  bool HasFloat(const std::string& name) const;

  // The value, or the fallback when the property is not set.
  Color GetColor(const std::string& name, Color fallback = {1, 1, 1, 1}) const;
  float GetFloat(const std::string& name, float fallback = 0.0f) const;

  std::optional<Color> FindColor(const std::string& name) const;
  std::optional<float> FindFloat(const std::string& name) const;

  void SetColor(const std::string& name, Color value);
  void SetFloat(const std::string& name, float value);

  // Keeps the storage for values set again.
  void Clear();
  bool Empty() const { return colors_.empty() && floats_.empty(); }

  const Values<Color>& Colors() const { return colors_; }
  const Values<float>& Floats() const { return floats_; }

  friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;

 private:
  template <class T>
  static const T* Find(const Values<T>& values, const std::string& name);
  template <class T>
  static void Set(Values<T>& values, const std::string& name, T value);

  Values<Color> colors_;
  Values<float> floats_;
};

}  // namespace qor::engine
