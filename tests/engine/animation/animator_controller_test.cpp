/*
 * Checks how a controller keeps its named states and how an override controller, layered on a
 * shared base, swaps clips without altering that base. The clips are empty and told apart by
 * pointer, since no test here samples them. An override is keyed by the name of the base's clip,
 * so one call reaches each state that plays it.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor::engine {
namespace {

AnimationClipPtr Clip(const char* name) {
  return std::make_shared<AnimationClip>(name);
}

TEST(AnimatorController, FindsStatesByNameAndListsDistinctClips) {
  const AnimationClipPtr idle = Clip("Idle");
  const AnimationClipPtr run = Clip("HumanRun");
  AnimatorController controller("Figure");
  controller.AddState("Idle", idle);
  controller.AddState("Run", run, 1.2f);
  controller.AddState("Sprint", run, 1.8f);
  controller.AddState("Empty", nullptr);

  EXPECT_EQ(controller.FindState("Run"), 1);
  EXPECT_EQ(controller.FindState("run"), -1);  // names are exact
  EXPECT_EQ(controller.State(2).speed, 1.8f);
  EXPECT_THROW(controller.State(4), std::out_of_range);
  EXPECT_THROW(controller.AddState("Idle", idle), std::invalid_argument);
  // Run and Sprint share one clip, so four states give two entries, in the order first added; the
  // null clip of Empty is left out.
  EXPECT_EQ(controller.Clips(), (std::vector<AnimationClipPtr>{idle, run}));
}

TEST(AnimatorOverrideController, ReplacesClipsByNameAndLeavesTheBaseAlone) {
  const AnimationClipPtr idle = Clip("Idle");
  const AnimationClipPtr run = Clip("HumanRun");
  const AnimationClipPtr crawl = Clip("Crawl");
  auto base = std::make_shared<AnimatorController>("Figure");
  base->AddState("Idle", idle);
  base->AddState("Run", run);
  base->AddState("Sprint", run);

  AnimatorOverrideController custom(base);
  EXPECT_EQ(custom.States().size(), 3u);
  // The result counts the states changed: Run and Sprint both play HumanRun, hence 2.
  EXPECT_EQ(custom.SetOverride("HumanRun", crawl), 2);
  EXPECT_EQ(custom.State(1).clip, crawl);
  EXPECT_EQ(custom.State(2).clip, crawl);
  EXPECT_EQ(custom.State(0).clip, idle);
  EXPECT_EQ(custom.OverrideFor("HumanRun"), crawl);
  EXPECT_EQ(base->State(1).clip, run);
  // Overrides match the base's clip names, not the replacements'.
  EXPECT_EQ(custom.SetOverride("Crawl", idle), 0);
  EXPECT_EQ(custom.OriginalClips(), (std::vector<AnimationClipPtr>{idle, run}));

  // A null replacement removes the override, and both states get the base's clip back.
  EXPECT_EQ(custom.SetOverride("HumanRun", nullptr), 2);
  EXPECT_EQ(custom.State(1).clip, run);
  EXPECT_EQ(custom.OverrideFor("HumanRun"), nullptr);
}

TEST(AnimatorOverrideController, NeedsABase) {
  EXPECT_THROW(AnimatorOverrideController(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace qor::engine
