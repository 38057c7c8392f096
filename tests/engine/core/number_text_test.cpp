// Messages, records and mesh keys print floats through ShortestText, and the
// WebAssembly build prints them through the C library instead of charconv:
// the two must give the same text for every float, and read every decimal
// alike, or a run would print differently in a page than on a desktop.

#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qor::engine {
namespace {

float FromBits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string CharconvText(float value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Floats of every kind: a stride through all bit patterns (both signs, every
// exponent, subnormals), each power of two with its neighbours (where the
// reading range is lopsided), and the short decimals the game's tuning uses.
std::vector<float> ManyFloats() {
  std::vector<float> floats;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40009)
    floats.push_back(FromBits(static_cast<uint32_t>(bits)));
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    const uint32_t power = exponent << 23;
    for (const uint32_t bits : {power, power + 1, power + 2, power - 1, power - 2})
      floats.push_back(FromBits(bits & 0x7FFFFFFFu));
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> thousandths(-2000000, 2000000);
  for (int i = 0; i < 40000; ++i)
    floats.push_back(static_cast<float>(thousandths(random)) / 1000.0f);
  for (int i = 0; i < 20000; ++i)
    floats.push_back(static_cast<float>(thousandths(random)) * 0.001f);
  return floats;
}

TEST(NumberText, TheCLibraryPrintsEveryFloatAsCharconvDoes) {
  int mismatches = 0;
  for (const float value : ManyFloats()) {
    if (std::isnan(value)) continue;  // the game never prints one as a number
    const std::string expected = CharconvText(value);
    const std::string got(c_library::ShortestText(value).View());
    if (got != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<uint32_t>(value) << ": charconv "
                    << expected << ", C library " << got;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, ShortestTextsOfKnownFloats) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},           {-0.0f, "-0"},           {0.1f, "0.1"},
      {0.1f + 0.2f, "0.3"},  {2.5f, "2.5"},           {-1.75f, "-1.75"},
      {100.0f, "100"},       {1e10f, "1e+10"},        {123456792.0f, "123456792"},
      {0.001f, "0.001"},     {0.0001f, "1e-04"},      {1e-7f, "1e-07"},
      {1e-45f, "1e-45"},     {3.40282347e38f, "3.4028235e+38"},
      {16777217.0f, "16777216"}, {Inf, "inf"},        {-Inf, "-inf"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(ShortestText(value).View(), text) << text;
    EXPECT_EQ(c_library::ShortestText(value).View(), text) << text;
  }
}

TEST(NumberText, DecimalsAreReadAsCharconvReadsThem) {
  const struct {
    const char* text;
    bool read;
  } cases[] = {
      {"1.5", true},     {"-2e3", true},      {"0", true},         {"-0", true},
      {".5", true},      {"5.", true},        {"1E+2", true},      {"007", true},
      {"0.30000001192092896", true},          {"4.9e-324", true},  {"2.2250738585072014e-308", true},
      {"1.7976931348623157e308", true},       {"inf", true},       {"-Infinity", true},
      {"1e400", false},  {"-1e400", false},   {"1e-400", false},   {"", false},
      {"-", false},      {".", false},        {"+1", false},       {" 1", false},
      {"1 ", false},     {"0x10", false},     {"1e", false},       {"1e+", false},
      {"1.2.3", false},  {"12abc", false},    {"--1", false},      {"infin", false},
      {"nan(x y)", false},
  };
  for (const auto& [text, read] : cases) {
    const std::string_view view(text);
    double viaCharconv = 0.0;
    const std::from_chars_result charconv =
        std::from_chars(view.data(), view.data() + view.size(), viaCharconv);
    const bool charconvRead = charconv.ec == std::errc() && charconv.ptr == view.data() + view.size();
    ASSERT_EQ(charconvRead, read) << "the table is wrong about '" << text << "'";

    double viaPrimary = 0.0;
    double viaCLibrary = 0.0;
    EXPECT_EQ(ReadDouble(view, viaPrimary), read) << text;
    EXPECT_EQ(c_library::ReadDouble(view, viaCLibrary), read) << text;
    if (read) {
      EXPECT_EQ(std::bit_cast<uint64_t>(viaPrimary), std::bit_cast<uint64_t>(viaCharconv)) << text;
      EXPECT_EQ(std::bit_cast<uint64_t>(viaCLibrary), std::bit_cast<uint64_t>(viaCharconv)) << text;
    }
  }
}

TEST(NumberText, NotANumberIsReadInEitherForm) {
  for (const char* text : {"nan", "-NaN", "nan(123_abc)"}) {
    double value = 0.0;
    EXPECT_TRUE(c_library::ReadDouble(text, value)) << text;
    EXPECT_TRUE(std::isnan(value)) << text;
  }
}

TEST(NumberText, AFloatWidensToTheDoubleOfItsShortestDecimal) {
  EXPECT_EQ(WidenedShortest(0.1f), 0.1);
  EXPECT_EQ(WidenedShortest(-2.9833333f), -2.9833333);
  EXPECT_EQ(WidenedShortest(1e-45f), 1e-45);
  EXPECT_TRUE(std::isinf(WidenedShortest(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace qor::engine
