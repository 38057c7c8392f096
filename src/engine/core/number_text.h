#pragma once
// Numbers as text, the one way the game writes and reads them: floats in
// their shortest form that reads back the same (messages, records and mesh
// keys depend on it byte for byte) and decimals read as the standard library
// reads them. A standard library without the floating-point charconv forms
// (the WebAssembly build's) gets the same results from the C library, so a
// run prints the same text on every target.

#include <array>
#include <cstddef>
#include <string_view>

namespace qor::engine {

// Room for any float's shortest text: sign, nine digits, point, exponent.
inline constexpr size_t FloatTextCapacity = 32;

struct FloatText {
  std::array<char, FloatTextCapacity> chars{};
  size_t size = 0;

  std::string_view View() const { return {chars.data(), size}; }
};

// The shortest decimal that reads back to `value`, in fixed or exponent form,
// whichever is shorter ("0.25", "1e-05", "123", "-0", "inf", "nan").
FloatText ShortestText(float value);

// The double with `value`'s shortest decimal: what a float is widened to
// before it is printed as a double, so 0.1f becomes 0.1 and not 0.100000001.
double WidenedShortest(float value);

// Reads `text` as a whole decimal number ("-1.5", "2e3", "inf"): false when
// any of it is not part of the number or the number is out of a double's range.
bool ReadDouble(std::string_view text, double& value);

// The same through the C library, used where the standard library lacks the
// floating-point charconv forms; open here so that tests compare the two.
namespace c_library {
FloatText ShortestText(float value);
bool ReadDouble(std::string_view text, double& value);
}  // namespace c_library

}  // namespace qor::engine
