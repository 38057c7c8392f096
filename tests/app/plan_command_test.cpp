/*
 * Runs the plan command in-process on string streams and checks the JSON it prints against the
 * journey that PlanJourney returns for the same seed. Bad arguments must give status 64 and the
 * usage text.
 */
#include "app/plan_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "course/journey.h"
#include "engine/core/json_record.h"

namespace qor::app {
namespace {

using engine::Json;

struct Printed {
  int status;
  std::string out;
  std::string err;
};

// The views point into the by-value words, which live until the function returns, so they stay
// valid throughout the command.
Printed Plan(std::vector<std::string> words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunPlan(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(PlanCommand, PrintsTheJourneyTheWorldPlans) {
  const Printed printed = Plan({"--seed", "42"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const Json plan = Json::parse(printed.out);
  EXPECT_EQ(plan["seed"], 42);
  EXPECT_GE(plan["litterModels"].get<int>(), 5);
  const Journey journey = PlanJourney(42);
  // Sizes are asserted first because element 7 is then read from both lists.
  ASSERT_EQ(plan["layouts"].size(), journey.layouts.size());
  // Reading the number back as a float undoes the widening to double, so an exact comparison
  // holds.
  EXPECT_EQ(plan["layouts"][7]["distance"].get<float>(), journey.layouts[7].distance);
  EXPECT_EQ(plan["layouts"][7]["safe"], journey.layouts[7].safe);
  ASSERT_EQ(plan["stageEnds"].size(), 10u);
  EXPECT_EQ(plan["stageEnds"][9].get<float>(), journey.stageEnds[9]);
  EXPECT_EQ(plan["pickups"].size(), 225u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : plan["pickups"][0].items())
    keys.push_back(key);
  // The full key list is compared, so an added key fails just as a missing one does.
  EXPECT_EQ(keys, (std::vector<std::string>{"distance", "lane", "model", "trap"}));
  // A second run must repeat the text exactly: nothing may carry over from the first run or vary
  // between runs of one seed.
  EXPECT_EQ(Plan({"--seed", "42"}).out, printed.out);
}

TEST(PlanCommand, BadArgumentsGiveTheUsage) {
  for (const auto& words : std::vector<std::vector<std::string>>{
           {}, {"--seed"}, {"--seed", "x"}, {"--seed", "1", "--more"}}) {
    const Printed printed = Plan(words);
    EXPECT_EQ(printed.status, 64);
    EXPECT_NE(printed.err.find(PlanUsage), std::string::npos);
  }
}

}  // namespace
}  // namespace qor::app
