/*
 * Checks the parser that turns script text into a list of timed events, and the reader that does
 * the same for a file. Good input is compared field by field. Bad input must raise an error that
 * carries the number of the offending line, which a table of malformed scripts checks case by
 * case.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace qor::engine {
namespace {

TEST(InputScriptParse, ReadsEveryKindOfEvent) {
  // Mixes the layouts the parser has to accept: comment and blank lines, runs of spaces, a tab as
  // separator, a CRLF ending and a last line without a newline.
  const std::vector<InputEvent> events = ParseInputScript(
      "# a swipe, then the keys\n"
      "\n"
      "0     down 540 300\n"
      "0.05  move 700.5 310   # sideways\n"
      "0.1\tup 720 -12\n"
      "1.5 key left\n"
      "1.5 key right\n"
      "2 key escape\r\n"
      "3 command Pause 1\n"
      "3.5 command Sound   play  loud  # comment is not text\n"
      "4 command Leave\n"
      "5 pause\n"
      "6 resume");
  ASSERT_EQ(events.size(), 11u);

  EXPECT_EQ(events[0].kind, InputEventKind::Down);
  EXPECT_EQ(events[0].time, 0.0);
  EXPECT_EQ(events[0].position, glm::vec2(540, 300));
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[1].kind, InputEventKind::Move);
  EXPECT_EQ(events[1].position, glm::vec2(700.5f, 310));
  EXPECT_EQ(events[2].kind, InputEventKind::Up);
  EXPECT_EQ(events[2].position, glm::vec2(720, -12));

  EXPECT_EQ(events[3].kind, InputEventKind::Key);
  EXPECT_EQ(events[3].key, Key::LeftArrow);
  EXPECT_EQ(events[4].key, Key::RightArrow);
  EXPECT_EQ(events[5].key, Key::Escape);

  EXPECT_EQ(events[6].kind, InputEventKind::Command);
  EXPECT_EQ(events[6].name, "Pause");
  EXPECT_EQ(events[6].text, "1");
  EXPECT_EQ(events[7].name, "Sound");
  // The inner double space is kept, while the blanks around the text and the trailing comment are
  // dropped.
  EXPECT_EQ(events[7].text, "play  loud");
  EXPECT_EQ(events[8].name, "Leave");
  EXPECT_EQ(events[8].text, "");

  EXPECT_EQ(events[9].kind, InputEventKind::Pause);
  EXPECT_EQ(events[10].kind, InputEventKind::Resume);
  EXPECT_EQ(events[10].time, 6.0);
  EXPECT_EQ(events[10].line, 13);
}

TEST(InputScriptParse, EmptyAndCommentOnlyScriptsHaveNoEvents) {
  EXPECT_TRUE(ParseInputScript("").empty());
  EXPECT_TRUE(ParseInputScript("# nothing\n   \n\t# still nothing\n").empty());
}

TEST(InputScriptParse, EqualTimesAreAllowed) {
  // Times may repeat but not fall; the TimeFalls case below covers the refusal.
  const auto events = ParseInputScript("1 down 1 1\n1 up 1 1\n");
  EXPECT_EQ(events.size(), 2u);
}

// One bad script and the line the error must name. The what field becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct MalformedCase {
  const char* what;
  const char* script;
  int line;
};

class InputScriptMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(InputScriptMalformed, IsRefusedWithItsLineNumber) {
  const MalformedCase& c = GetParam();
  try {
    ParseInputScript(c.script);
    FAIL() << "accepted: " << c.script;
  } catch (const InputScriptError& error) {
    EXPECT_EQ(error.Line(), c.line);
    EXPECT_NE(std::string(error.what()).find("line " + std::to_string(c.line) + ":"),
              std::string::npos)
        << error.what();
  }
}

TEST(InputScriptParse, ARefusalIsOneShortLineWhateverTheScriptHolds) {
  // One huge event word with terminal control bytes in it. The message has to quote it with the
  // bytes escaped and cut it, staying within 200 bytes although the word has over 100000.
  const std::string script = "1 \x1b[2J\x1b]0;owned\x07" + std::string(100000, 'x') + "\n";
  try {
    ParseInputScript(script);
    FAIL() << "accepted";
  } catch (const InputScriptError& error) {
    const std::string line = error.what();
    EXPECT_TRUE(line.starts_with("input script line 1: unknown event '\\x1b[2J")) << line;
    EXPECT_EQ(line.find_first_of("\x1b\x07\n"), std::string::npos) << line;
    EXPECT_LE(line.size(), 200u);
  }
}

// Expected lines count comments and blanks, so TimeFalls reports 3 for its second event.
// HugeCoordinate uses 1e300, a valid double that lies beyond the range of a float coordinate.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptMalformed,
    ::testing::Values(MalformedCase{"UnknownEvent", "0 down 1 1\n1 jump\n", 2},
                      MalformedCase{"MissingEvent", "# c\n0.5\n", 2},
                      MalformedCase{"BadTime", "abc down 1 1\n", 1},
                      MalformedCase{"TimeWithTrailingText", "1s key left\n", 1},
                      MalformedCase{"NegativeTime", "-1 key left\n", 1},
                      MalformedCase{"InfiniteTime", "inf key left\n", 1},
                      MalformedCase{"NotANumberTime", "nan key left\n", 1},
                      MalformedCase{"TimeFalls", "1 key left\n\n0.5 key right\n", 3},
                      MalformedCase{"UnknownKey", "0 key up\n", 1},
                      MalformedCase{"MissingKey", "0 key\n", 1},
                      MalformedCase{"MissingY", "0 move 10\n", 1},
                      MalformedCase{"MissingX", "0 up\n", 1},
                      MalformedCase{"BadCoordinate", "0 down 10 y\n", 1},
                      MalformedCase{"HugeCoordinate", "0 down 1e300 1\n", 1},
                      MalformedCase{"ExtraArgument", "0 down 1 2 3\n", 1},
                      MalformedCase{"ArgumentToPause", "0 pause now\n", 1},
                      MalformedCase{"ExtraKeyArgument", "0 key left right\n", 1},
                      MalformedCase{"CommandWithoutName", "0 command   # just a comment\n", 1},
                      MalformedCase{"EventsAreLowerCase", "0 Pause\n", 1}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace qor::engine

namespace qor::engine {
namespace {

TEST(InputScriptFile, ReadsAFileAndNamesAMissingOne) {
  const std::string path = ::testing::TempDir() + "qor_input_script_test.txt";
  {
    // The inner scope closes the file, and so flushes it, before it is read back. Binary mode
    // keeps the line ends as written.
    std::ofstream file(path, std::ios::binary);
    file << "# tap\n0.5 down 10 20\n0.6 up 10 20\n";
  }
  EXPECT_EQ(ReadInputScriptFile(path).size(), 2u);
  { std::ofstream empty(path, std::ios::binary | std::ios::trunc); }
  // An existing but empty file is a valid script without events, unlike the missing file below.
  EXPECT_TRUE(ReadInputScriptFile(path).empty());
  // Serves as cleanup and also creates the missing-file case for the same path.
  std::remove(path.c_str());
  try {
    ReadInputScriptFile(path);
    FAIL() << "a missing file was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
  }
}

}  // namespace
}  // namespace qor::engine
