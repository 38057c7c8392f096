#pragma once
// A colour as four floats from 0 to 1: red, green, blue, alpha.

namespace qor::engine {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace qor::engine
