#pragma once
// What a piece of litter is worth in each stage, in points: read by the
// rule state when litter is collected and by the planner when it sums what
// a journey can earn.

#include <array>

namespace qor {

inline constexpr std::array<float, 10> StageLitterValues = {1, 1, 1, 1, 1.5f, 1.5f, 2, 2, 2, 2.5f};

}  // namespace qor
