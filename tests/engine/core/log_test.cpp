#include "engine/core/log.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qor::engine
