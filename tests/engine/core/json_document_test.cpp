#include "engine/core/json_document.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/echo_text.h"

namespace qor::engine {
namespace {

// The first limit is the size in bytes, the second the number of levels open at once.
constexpr JsonLimits Roomy{1 << 20, 8};

// The outer object is a level of its own, so a depth of 7 gives 8 open levels. The extra text goes
// after the deep value, inside the object.
std::string Nested(size_t depth, const std::string& then = "") {
  return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + then + "}";
}

TEST(JsonDocument, ReadsWhatTheLibraryReads) {
  const Json document = ParseJsonDocument(
      R"({"b":[1,-2,3.5,"x",true,null,{}],"a":{"c":18446744073709551615}})", Roomy);
  // 18446744073709551615 is the largest unsigned 64-bit integer; a reader going through double or
  // a signed type would lose it.
  EXPECT_EQ(document,
            Json::parse(R"({"b":[1,-2,3.5,"x",true,null,{}],"a":{"c":18446744073709551615}})"));
  EXPECT_EQ(document.begin().key(), "b");  // the text's order
  EXPECT_EQ(ParseJsonDocument(" 7 ", Roomy), Json(7));
}

TEST(JsonDocument, RefusesNestingBeyondTheLimitWhileParsing) {
  EXPECT_NO_THROW(ParseJsonDocument(Nested(7, ",\"b\":0"), Roomy));  // 8 open at once
  EXPECT_THROW(ParseJsonDocument(Nested(8), Roomy), JsonDocumentError);
  // The fault this guards against: a very deep value followed by another
  // key, which the library's own reader copies recursively until the stack
  // runs out.
  try {
    ParseJsonDocument(Nested(100000, ",\"b\":0"), {1 << 20, 32});
    FAIL() << "accepted";
  } catch (const JsonDocumentError& error) {
    EXPECT_STREQ(error.what(), "nested deeper than 32 levels");
  }
}

TEST(JsonDocument, ManyKeysReadInOnePassAndARepeatedKeyKeepsItsFirstPlace) {
  std::string text = "{";
  constexpr int Keys = 200000;  // quadratic insertion took half a minute here
  for (int i = 0; i < Keys; ++i)
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Both keys exist already, so the later values replace the earlier ones without adding entries,
  // and the size stays at Keys.
  text += "\"k5\":-1,\"k40\":-2}";
  const Json document = ParseJsonDocument(text, {1 << 23, 4});
  ASSERT_EQ(document.size(), static_cast<size_t>(Keys));
  EXPECT_EQ(document["k5"], -1);
  EXPECT_EQ(document["k40"], -2);
  EXPECT_EQ(document["k199999"], 199999);
  // Replacing the value of k5 must not move it to the end.
  EXPECT_EQ(std::next(document.begin(), 5).key(), "k5");

  const Json small = ParseJsonDocument(R"({"a":1,"b":2,"a":3})", Roomy);
  EXPECT_EQ(small.dump(), R"({"a":3,"b":2})");  // as the library's own reader has it
}

TEST(JsonDocument, RefusesWhatFollowsTheDocumentNulIncluded) {
  EXPECT_THROW(ParseJsonDocument("{} {}", Roomy), Json::parse_error);
  EXPECT_THROW(ParseJsonDocument("{}x", Roomy), Json::parse_error);
  try {
    // The length of 13 is given because a string built from the bare literal would end at the NUL
    // and look like a valid empty object.
    ParseJsonDocument(std::string("{}\0{\"more\":1}", 13), Roomy);
    FAIL() << "accepted";
  } catch (const JsonDocumentError& error) {
    EXPECT_STREQ(error.what(), "not JSON: a NUL byte at offset 2");
  }
  EXPECT_THROW(ParseJsonDocument(std::string("\0", 1), Roomy), JsonDocumentError);
  EXPECT_NO_THROW(ParseJsonDocument("{}\n\t ", Roomy));
}

TEST(JsonDocument, RefusesATextAboveTheSizeLimit) {
  // The text is exactly 5 bytes, so the limit itself is still accepted; the space in the next one
  // makes it 6.
  EXPECT_NO_THROW(ParseJsonDocument("[1,2]", {5, 2}));
  try {
    ParseJsonDocument("[1, 2]", {5, 2});
    FAIL() << "accepted";
  } catch (const JsonDocumentError& error) {
    EXPECT_STREQ(error.what(), "6 bytes, above the limit of 5");
  }
}

TEST(JsonDocument, RefusalsAreOneShortLine) {
  // A syntax error quotes what it read last: raw escapes and newlines from
  // the text would otherwise reach the terminal.
  const std::string hostile = "{\"a\":\x1b[31m\n" + std::string(100000, 'x');
  // Holds an escape character, a newline and a very long tail, so both the escaping and the
  // shortening are exercised.
  try {
    ParseJsonDocument(hostile, {1 << 20, 4});
    FAIL() << "accepted";
  } catch (const Json::parse_error& error) {
    const std::string line = JsonDocumentRefusal(error);
    EXPECT_TRUE(line.starts_with("not JSON: ")) << line;
    EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
    EXPECT_LE(line.size(), 200u);
  }
}

TEST(EchoText, EscapesControlsAndQuotesAndCutsLongText) {
  EXPECT_EQ(EchoText("plain"), "plain");
  EXPECT_EQ(EchoText("a\"b\\c\nd\te\x1b"), "a\\\"b\\\\c\\nd\\te\\x1b");
  EXPECT_EQ(EchoText("\xff\xfe"), "\\xff\\xfe");
  // The limit counts the kept characters; the three dots come on top.
  EXPECT_EQ(EchoText(std::string(100, 'y'), 10), "yyyyyyyyyy...");
  // Unlike EchoText, OneLine leaves quotes as they are and escapes only the newline here.
  EXPECT_EQ(OneLine("say \"hi\"\n", 50), "say \"hi\"\\n");
}

// The bounds of what an echo leaves as it is: the last control byte, DEL,
// the first byte beyond ASCII, and the two it escapes only when quoting.
TEST(EchoText, EscapesEachByteAtTheBoundsOfPrintableAscii) {
  struct Case {
    std::string byte;
    const char* echo;
    const char* oneLine;
  };
  const Case cases[] = {
      {std::string(1, '\0'), "\\x00", "\\x00"},
      {"\x1f", "\\x1f", "\\x1f"},
      {" ", " ", " "},
      {"~", "~", "~"},
      {"\x7f", "\\x7f", "\\x7f"},
      {"\x80", "\\x80", "\\x80"},
      {"\"", "\\\"", "\""},
      {"\\", "\\\\", "\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EchoText("<" + c.byte + ">"), std::string("<") + c.echo + ">") << c.echo;
    EXPECT_EQ(OneLine("<" + c.byte + ">", 50), std::string("<") + c.oneLine + ">") << c.echo;
  }
}

TEST(Utf8Words, KeepsUtf8ReplacesOtherBytesAndCutsWhereACharacterBegins) {
  struct Case {
    std::string text;
    size_t maxBytes;
    std::string words;
  };
  const std::string replacement = "\xef\xbf\xbd";
  const Case cases[] = {
      {"IllegalStateException", 64, "IllegalStateException"},
      {"Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8c\xb1", 64, "Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8c\xb1"},
      {"a\xff"
       "b",
       64, "a" + replacement + "b"},
      {"\xc3", 64, replacement},                                      // cut short
      {"\xc0\xaf", 64, replacement + replacement},                    // overlong
      {"\xed\xa0\x80", 64, replacement + replacement + replacement},  // a surrogate
      {std::string(10, 'x'), 4, "xxxx..."},
      {"ab\xc3\xa9", 3, "ab..."},  // never half a character
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8Words(c.text, c.maxBytes), c.words) << c.text;
}

}  // namespace
}  // namespace qor::engine
