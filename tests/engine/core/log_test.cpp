/*
 * Checks how a logged message is shaped before a sink receives it. A capture object is set up
 * first, messages are logged, then the captured lines and levels are compared.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/log_capture.h"

namespace qor::engine {
namespace {

TEST(Log, DeliversOneLinePerRecordToTheSink) {
  testing::LogCapture capture;
  LogWarning("first\nsecond");
  LogInfo("third");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0], "first second");
  EXPECT_EQ(capture.Levels()[0], LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[1], "third");
}

TEST(Log, EscapesControlCharactersButKeepsUtf8) {
  testing::LogCapture capture;
  LogError("bad \x1b[2Jname\tend\x7f \xc3\xa9t\xc3\xa9\r");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], "bad \\x1b[2Jname\\tend\\x7f \xc3\xa9t\xc3\xa9 ");
}

TEST(Log, KeepsANulInsideTheRecordVisible) {
  testing::LogCapture capture;
  // The explicit length 3 keeps the NUL; a plain literal would end after "a".
  LogWarning(std::string("a\0b", 3));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], "a\\x00b");
}

}  // namespace
}  // namespace qor::engine
