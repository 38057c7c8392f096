// A course height must clear exactly the jumps the rendered clearance clears,
// with the jump's height compared in float units as the rendered world does.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "host_course/host_course.h"

namespace qor::host_course {
namespace {

bool RenderedClears(int32_t height, float clearance) {
  return static_cast<float>(height) / 1000.0f > clearance;
}

TEST(ClearanceThousandths, ClearsExactlyTheJumpsTheRenderedWorldClears) {
  // The pit's 0.35 is just below 0.35 as a float, and a jump of exactly 350
  // thousandths does not clear it in the rendered world.
  for (const float clearance : {0.35f, 0.85f, 1.0f, 1.2345f, 1.3599999f, 2.8f, 0.0001f}) {
    const int32_t height = ClearanceThousandths(clearance);
    for (int32_t jump = 0; jump <= 3200; ++jump) {
      ASSERT_EQ(jump > height, RenderedClears(jump, clearance))
          << "clearance " << clearance << ", height " << height << ", jump " << jump;
    }
  }
}

TEST(ClearanceThousandths, RoundClearancesGiveRoundHeights) {
  EXPECT_EQ(ClearanceThousandths(0.35f), 350);
  EXPECT_EQ(ClearanceThousandths(0.85f), 850);
  EXPECT_EQ(ClearanceThousandths(2.8f), 2800);
}

TEST(ClearanceThousandths, RefusesWhatNoHeightCanHold) {
  EXPECT_THROW(ClearanceThousandths(std::numeric_limits<float>::quiet_NaN()),
               std::invalid_argument);
  EXPECT_THROW(ClearanceThousandths(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

}  // namespace
}  // namespace qor::host_course
