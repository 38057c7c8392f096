// The writer's text is the shared dump of the same values, byte for byte:
// the host must not tell a written message from a dumped one.

#include "engine/core/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/json_record.h"

namespace qor::engine {
namespace {

TEST(JsonWriter, FloatsAreWrittenAsJsonFloatDumps) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  for (const float value :
       {0.0f, -0.0f, 0.15f, 10.5f, 3.0f, -2.5f, 1e-7f, 1.17549435e-38f, 1e-45f, 16777216.0f,
        16777217.0f, 1e20f, 3.40282347e38f, -3.40282347e38f, 2.9833333f, 0.1f + 0.2f,
        std::numeric_limits<float>::quiet_NaN(), Inf, -Inf}) {
    std::string text;
    JsonWriter out(text);
    out.Float(value);
    EXPECT_EQ(text, JsonFloat(value).dump()) << value;
  }
}

TEST(JsonWriter, TextsAreEscapedAsTheLibraryEscapesThem) {
  for (const std::string& value :
       {std::string(""), std::string("Green Avenue"), std::string("say \"hi\"\\now"),
        std::string("tab\there\nline\r\b\f"), std::string("\x01\x1f\x7f", 3),
        std::string("nul\0byte", 8), std::string("Grüne Straße"),
        std::string("\xF0\x9F\x8C\xB3")}) {
    std::string text;
    JsonWriter out(text);
    out.String(value);
    EXPECT_EQ(text, DumpJson(Json(value))) << value;
  }
  // Text that is not UTF-8 is refused as the library refuses it.
  std::string text;
  JsonWriter out(text);
  EXPECT_THROW(out.String("\xFF"), Json::type_error);
}

// DEL and the C1 controls drive terminals: every JSON the game and the
// tools write has them as escapes, whichever way it is written. Other text
// beyond ASCII goes out as it is.
TEST(JsonWriter, DelAndC1ControlsAreEscapedEverywhere) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"\x7f", R"("\u007f")"},
      {"a\x7f"
       "b",
       R"("a\u007fb")"},
      {"\xc2\x80", R"("\u0080")"},
      {"\x7f\xc2\x9b"
       "2J",
       R"("\u007f\u009b2J")"},
      {"\xc2\x9f\xc2\xa0", "\"\\u009f\xc2\xa0\""},           // U+00A0 is no control
      {"\xc3\xa9\xe2\x80\x9b", "\"\xc3\xa9\xe2\x80\x9b\""},  // 0x9b inside U+201B
      {"\x1f", R"("\u001f")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string written;
    JsonWriter out(written);
    out.String(c.text);
    EXPECT_EQ(written, c.json);
    EXPECT_EQ(DumpJson(Json(c.text)), c.json);
    EXPECT_EQ(DumpJson(Json::object({{"k", Json::array({c.text})}})), R"({"k":[)" + c.json + "]}");
    EXPECT_EQ(Json::parse(written), Json(c.text));  // the same text, read back
  }
  // A text the library would refuse is written with U+FFFD when asked.
  EXPECT_EQ(DumpJson(Json("\xff\x7f"), true), "\"\xef\xbf\xbd\\u007f\"");
}

TEST(JsonWriter, NestedObjectsAndArraysMatchTheDump) {
  Json expected;
  expected["a"] = std::numeric_limits<int32_t>::min();
  expected["b"] = Json::array({1, true, nullptr, Json::object(), Json::array()});
  expected["c"] = Json::object({{"d", false}, {"e", std::numeric_limits<int64_t>::max()}});

  std::string text = "kept:";  // the writer appends
  JsonWriter out(text);
  out.BeginObject();
  out.Key("a");
  out.Int(std::numeric_limits<int32_t>::min());
  out.Key("b");
  out.BeginArray();
  out.Int(1);
  out.Bool(true);
  out.Null();
  out.BeginObject();
  out.EndObject();
  out.BeginArray();
  out.EndArray();
  out.EndArray();
  out.Key("c");
  out.BeginObject();
  out.Key("d");
  out.Bool(false);
  out.Key("e");
  out.Int(std::numeric_limits<int64_t>::max());
  out.EndObject();
  out.EndObject();
  EXPECT_EQ(text, "kept:" + expected.dump());
}

}  // namespace
}  // namespace qor::engine
