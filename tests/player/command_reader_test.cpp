/*
 * Checks how text arriving on a descriptor becomes named commands, first for a single line, then
 * for chunks cut at arbitrary places, then through a reader that polls a real pipe. Each pipe test
 * writes and polls on the same thread, so a Poll that blocked would hang it. Text without its
 * newline has to survive from one call to the next, until more text or the end of the stream
 * completes it.
 */
#include "player/command_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qor::player {
namespace {

TEST(ParseCommandLine, ReadsTheFourCommandsWithTheirArgument) {
  struct Case {
    const char* line;
    const char* name;
    const char* argument;
  };
  // The cases cover spaces around and between the words, a tab as the separator, a trailing
  // carriage return, and an argument with spaces inside, which stays whole.
  for (const Case& c : {Case{"Jump", "Jump", ""}, Case{"Pause 1", "Pause", "1"},
                        Case{"  Pause   0  ", "Pause", "0"}, Case{"Sound 0\r", "Sound", "0"},
                        Case{"Sound\t1", "Sound", "1"}, Case{"Leave", "Leave", ""},
                        Case{"Pause some text", "Pause", "some text"}}) {
    SCOPED_TRACE(c.line);
    std::string problem;
    const std::optional<CommandLine> command = ParseCommandLine(c.line, problem);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->name, c.name);
    EXPECT_EQ(command->argument, c.argument);
    EXPECT_TRUE(problem.empty());
  }
}

TEST(ParseCommandLine, BlankLinesAndCommentsAreNothingAndUnknownNamesAreProblems) {
  std::string problem;
  EXPECT_FALSE(ParseCommandLine("", problem).has_value());
  EXPECT_TRUE(problem.empty());
  EXPECT_FALSE(ParseCommandLine("   # a note", problem).has_value());
  EXPECT_TRUE(problem.empty());
  EXPECT_FALSE(ParseCommandLine("jump", problem).has_value());  // names are exact
  EXPECT_NE(problem.find("unknown command \"jump\""), std::string::npos) << problem;
  // The name is 4 + 200 = 204 characters long, so a problem text under 140 proves it was cut. The
  // raw escape byte must not come back either, since a terminal would obey it.
  EXPECT_FALSE(ParseCommandLine("\x1b[2J" + std::string(200, 'x'), problem).has_value());
  EXPECT_EQ(problem.find('\x1b'), std::string::npos);  // shown printable and short
  EXPECT_LT(problem.size(), 140u);
}

TEST(LineSplitter, SplitsAcrossChunksAndCutsOverlongLines) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  splitter.Feed("Pau", lines);
  EXPECT_TRUE(lines.empty());
  // Only finished lines are handed out: "Pau" and "se 1" join, the carriage return goes, and "Lea"
  // waits for Finish, which gives it once.
  splitter.Feed("se 1\r\nJump\nLea", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Pause 1", "Jump"}));
  EXPECT_EQ(splitter.Finish(), "Lea");
  EXPECT_FALSE(splitter.Finish().has_value());

  lines.clear();
  // The characters past MaxLine are dropped up to the newline; otherwise they would show up as a
  // line of their own before "Jump".
  splitter.Feed(std::string(5000, 'a') + "\nJump\n", lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), LineSplitter::MaxLine);
  EXPECT_EQ(lines[1], "Jump");
}

class CommandReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends), 0); }
  void TearDown() override {
    close(ends[0]);
    // A test that closes the write end itself sets it to -1, because closing the same number twice
    // could hit a descriptor opened since.
    if (ends[1] >= 0) close(ends[1]);
  }
  void Write(const std::string& text) const {
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  int ends[2] = {-1, -1};
};

TEST_F(CommandReaderTest, ReturnsAtOnceWhenNothingWaits) {
  CommandReader reader(ends[0]);
  std::vector<std::string> problems;
  EXPECT_TRUE(reader.Poll(problems).empty());  // does not block on the empty pipe
  EXPECT_FALSE(reader.Ended());
}

TEST_F(CommandReaderTest, ReadsWhatArrivedAndReportsBadLines) {
  CommandReader reader(ends[0]);
  std::vector<std::string> problems;
  Write("Pause 1\nDance\nSou");
  std::vector<CommandLine> commands = reader.Poll(problems);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].name, "Pause");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("stdin: unknown command \"Dance\"", 0), 0u) << problems[0];

  // The unfinished line completes later, and the end of the stream ends it.
  Write("nd 0\nLeave");
  // With the only write end closed, the reader meets the end of the stream and takes "Leave" as a
  // full line without its newline.
  close(ends[1]);
  ends[1] = -1;
  problems.clear();
  commands = reader.Poll(problems);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].name, "Sound");
  EXPECT_EQ(commands[0].argument, "0");
  EXPECT_EQ(commands[1].name, "Leave");
  EXPECT_TRUE(reader.Ended());
  EXPECT_TRUE(reader.Poll(problems).empty());
}

TEST(CommandReader, AClosedDescriptorEndsTheReader) {
  CommandReader reader(-1);
  std::vector<std::string> problems;
  EXPECT_TRUE(reader.Poll(problems).empty());
  EXPECT_TRUE(reader.Ended());
}

}  // namespace
}  // namespace qor::player
