#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <version>

namespace qor::engine {
namespace {

// A positive decimal d.ddd × 10^exponent, with no leading zero.
struct Decimal {
  std::array<char, 10> digits{};  // a float needs at most nine
  int count = 0;
  int exponent = 0;
};

// `value` rounded to `count` significant digits, as printf rounds it: the
// nearest decimal of that length.
Decimal Rounded(float value, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
  Decimal decimal;
  const char* at = text;
  while (*at != 'e') {
    if (*at != '.') decimal.digits[static_cast<size_t>(decimal.count++)] = *at;
    ++at;
  }
  decimal.exponent = std::atoi(at + 1);
  return decimal;
}

// The decimal one unit up or down in its last digit, of the same length;
// false when going down would shorten it (such a decimal was tried before).
bool Neighbour(Decimal& decimal, bool up) {
  const size_t last = static_cast<size_t>(decimal.count - 1);
  if (up) {
    size_t at = last;
    while (decimal.digits[at] == '9') {
      decimal.digits[at] = '0';
      if (at == 0) {
        decimal.digits[0] = '1';
        ++decimal.exponent;
        return true;
      }
      --at;
    }
    ++decimal.digits[at];
    return true;
  }
  size_t at = last;
  while (decimal.digits[at] == '0') {
    decimal.digits[at] = '9';
    --at;  // the first digit is never 0
  }
  --decimal.digits[at];
  return decimal.digits[0] != '0';
}

float ReadBack(const Decimal& decimal) {
  char text[40];
  std::snprintf(text, sizeof text, "%c.%.*se%d", decimal.digits[0], decimal.count - 1,
                decimal.digits.data() + 1, decimal.exponent);
  return std::strtof(text, nullptr);
}

// The fewest digits that read back to `value` (positive and finite); of
// those, the nearest to it.
Decimal Shortest(float value) {
  for (int count = 1;; ++count) {
    Decimal nearest = Rounded(value, count);
    const float back = ReadBack(nearest);
    if (back == value) return nearest;
    // Beside a power of two the float's reading range is lopsided: the
    // nearest decimal can fall just outside it on the narrow side while the
    // next one on the wide side is inside.
    Decimal other = nearest;
    if (Neighbour(other, back < value) && ReadBack(other) == value) return other;
  }
}

void Append(FloatText& text, char c) {
  text.chars[text.size++] = c;
}

void Append(FloatText& text, std::string_view part) {
  for (const char c : part)
    Append(text, c);
}

size_t FixedLength(const Decimal& decimal) {
  const int count = decimal.count;
  const int exponent = decimal.exponent;
  if (exponent >= 0) {
    return static_cast<size_t>(count <= exponent + 1 ? exponent + 1 : count + 1);
  }
  return static_cast<size_t>(1 + 1 + (-exponent - 1) + count);  // "0." zeros digits
}

size_t ExponentLength(const Decimal& decimal) {
  const int magnitude = std::abs(decimal.exponent);
  const size_t exponentDigits = magnitude >= 100 ? 3 : 2;
  return static_cast<size_t>(decimal.count) + (decimal.count > 1 ? 1 : 0) + 2 + exponentDigits;
}

void AppendFixed(FloatText& text, float value, const Decimal& decimal) {
  const std::string_view digits(decimal.digits.data(), static_cast<size_t>(decimal.count));
  const int exponent = decimal.exponent;
  if (exponent < 0) {
    Append(text, "0.");
    for (int zero = 1; zero < -exponent; ++zero)
      Append(text, '0');
    Append(text, digits);
    return;
  }
  const size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    // A whole number is printed as the exact integer the float holds
    // (123456792, not its shortest digits padded out to 123456790).
    char exact[48];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
    Append(text, exact);
    return;
  }
  Append(text, digits.substr(0, whole));
  Append(text, '.');
  Append(text, digits.substr(whole));
}

void AppendExponent(FloatText& text, const Decimal& decimal) {
  Append(text, decimal.digits[0]);
  if (decimal.count > 1) {
    Append(text, '.');
    Append(text, std::string_view(decimal.digits.data() + 1, static_cast<size_t>(decimal.count - 1)));
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                std::abs(decimal.exponent));
  Append(text, exponent);
}

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[at]) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "nan" or "nan(letters, digits, underscores)", in any case.
bool IsNanText(std::string_view text) {
  if (text.size() < 3 || !SameLetters(text.substr(0, 3), "nan")) return false;
  const std::string_view rest = text.substr(3);
  if (rest.empty()) return true;
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return false;
  for (const char c : rest.substr(1, rest.size() - 2)) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !IsDigit(c) && c != '_') return false;
  }
  return true;
}

}  // namespace

namespace c_library {

FloatText ShortestText(float value) {
  FloatText text;
  if (std::signbit(value)) Append(text, '-');
  if (std::isnan(value)) {
    Append(text, "nan");
    return text;
  }
  if (std::isinf(value)) {
    Append(text, "inf");
    return text;
  }
  if (value == 0.0f) {
    Append(text, '0');
    return text;
  }
  const Decimal decimal = Shortest(std::fabs(value));
  // On a tie the fixed form wins.
  if (FixedLength(decimal) <= ExponentLength(decimal)) {
    AppendFixed(text, std::fabs(value), decimal);
  } else {
    AppendExponent(text, decimal);
  }
  return text;
}

bool ReadDouble(std::string_view text, double& value) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view unsigned_ = negative ? text.substr(1) : text;
  if (SameLetters(unsigned_, "inf") || SameLetters(unsigned_, "infinity")) {
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return true;
  }
  if (IsNanText(unsigned_)) {
    value = negative ? -std::numeric_limits<double>::quiet_NaN()
                     : std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // Only the plain decimal form: the C library would also take leading
  // spaces, a plus sign and hexadecimal.
  size_t at = 0;
  size_t digits = 0;
  bool nonZero = false;
  const auto takeDigits = [&] {
    while (at < unsigned_.size() && IsDigit(unsigned_[at])) {
      nonZero = nonZero || unsigned_[at] != '0';
      ++digits;
      ++at;
    }
  };
  takeDigits();
  if (at < unsigned_.size() && unsigned_[at] == '.') {
    ++at;
    takeDigits();
  }
  if (digits == 0) return false;
  if (at < unsigned_.size() && (unsigned_[at] == 'e' || unsigned_[at] == 'E')) {
    ++at;
    if (at < unsigned_.size() && (unsigned_[at] == '+' || unsigned_[at] == '-')) ++at;
    const size_t exponentStart = at;
    while (at < unsigned_.size() && IsDigit(unsigned_[at]))
      ++at;
    if (at == exponentStart) return false;
  }
  if (at != unsigned_.size()) return false;
  const std::string terminated(text);
  const double read = std::strtod(terminated.c_str(), nullptr);
  // Beyond a double's range either way, as the standard library reports it.
  if (std::isinf(read) || (read == 0.0 && nonZero)) return false;
  value = read;
  return true;
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars)

FloatText ShortestText(float value) {
  FloatText text;
  const std::to_chars_result written =
      std::to_chars(text.chars.data(), text.chars.data() + text.chars.size(), value);
  text.size = static_cast<size_t>(written.ptr - text.chars.data());
  return text;
}

bool ReadDouble(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data(), end, value);
  return read.ec == std::errc() && read.ptr == end;
}

#else

FloatText ShortestText(float value) {
  return c_library::ShortestText(value);
}

bool ReadDouble(std::string_view text, double& value) {
  return c_library::ReadDouble(text, value);
}

#endif

double WidenedShortest(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  double widened = 0.0;
  ReadDouble(ShortestText(value).View(), widened);
  return widened;
}

}  // namespace qor::engine
