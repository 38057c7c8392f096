#pragma once
// `qor plan --seed N`: the journey an ordinary run with seed N plans, exactly
// as the world uses it, as one JSON object:
//   {"seed":N,"litterModels":K,"layouts":[...],"stageEnds":[...],"pickups":[...]}
// where K is the number of litter models the run draws from.

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view PlanUsage = "usage: qor plan --seed N";

int RunPlan(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace qor::app
