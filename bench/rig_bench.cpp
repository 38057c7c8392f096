// One runner's animation frame with and without the character rig: the
// animator's sampling, the IK pass with the bag pose and its solve, and the
// after-animation steps (crawl, carry rig, facing), for the catalogue's
// humanoid, crawling and robot runners. The rig's share is the difference
// from the animation alone. Budget: well under 0.1 ms a frame, no heap
// allocation per frame.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "art/art_set.h"
#include "art/characters.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene.h"
#include "rig/bag_pose.h"
#include "rig/crawl_motion.h"
#include "rig/generic_carry_rig.h"
#include "rig/runner_facing.h"

namespace qor {
namespace {

enum class Rigging { AnimationOnly, Rigged };

// The runner as the world builds it: movement root, model, bag and a
// carried sapling, running; with the rig, the pose, carry rig and facing
// wired as at start-up.
void RunnerFrame(benchmark::State& state, int outfit, Rigging rigging) {
  const art::ArtSet& set = art::SharedArtSet();
  engine::Scene scene;
  engine::Node& root = scene.CreateNode("Runner movement root");
  root.SetPosition({1.075f, 0, 0});
  engine::Node& model = scene.Instantiate(*set.outfits.at(static_cast<size_t>(outfit)), &root);
  engine::Node& bag = scene.Instantiate(*set.bag, &root);
  bag.SetLocalPosition({0.43f, 0.35f, 0.03f});
  engine::Node& held = scene.Instantiate(*set.sapling, &root);
  held.SetLocalPosition({-0.48f, 1.08f, 0.3f});
  held.SetLocalScale(glm::vec3(0.62f));

  engine::Animator& animator = *model.GetComponent<engine::Animator>();
  if (animator.IsHuman()) {
    animator.SetController(outfit == art::outfit_index::Crawler
                               ? set.runStyles[art::run_style_index::Crawl]
                               : set.animationController);
  }
  animator.Play("Run");
  GenericCarryRig* rig = model.GetComponent<GenericCarryRig>();
  CrawlMotion* crawl = model.GetComponent<CrawlMotion>();
  if (rigging == Rigging::Rigged) {
    BagPose& pose = model.AddComponent<BagPose>();
    pose.bag = &bag;
    pose.root = &root;
    pose.held = &held;
    if (rig) {
      rig->bag = &bag;
      rig->held = &held;
    }
    RunnerFacing& facing = model.AddComponent<RunnerFacing>();
    facing.animator = &animator;
    facing.movementRoot = &root;
    if (crawl) {
      crawl->movementRoot = &root;
      crawl->active = true;
    }
  } else if (rig) {
    rig->SetEnabled(false);
  }
  for (int i = 0; i < 30; ++i)
    scene.RunFrame(1.0f / 60);  // bound, started, blended in

  const uint64_t before = bench::AllocationCount();
  int64_t frames = 0;
  bool holding = true;
  for (auto _ : state) {
    // Half a second holding the sapling, then a reach every half second.
    if (++frames % 30 == 0) {
      holding = !holding;
      held.SetActive(holding);
      if (!holding) {
        const glm::vec3 item = root.Position() + glm::vec3(-1, 0.3f, 3);
        if (BagPose* pose = model.GetComponent<BagPose>()) pose->Reach(item);
        if (rig) rig->Reach(item);
      }
    }
    scene.RunFrame(1.0f / 60);
    benchmark::DoNotOptimize(model.Position());
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(frames > 0 ? frames : 1));
}

BENCHMARK_CAPTURE(RunnerFrame, HumanoidAnimationOnly, art::outfit_index::Default,
                  Rigging::AnimationOnly);
BENCHMARK_CAPTURE(RunnerFrame, HumanoidRigged, art::outfit_index::Default, Rigging::Rigged);
BENCHMARK_CAPTURE(RunnerFrame, CrawlerRigged, art::outfit_index::Crawler, Rigging::Rigged);
BENCHMARK_CAPTURE(RunnerFrame, RobotAnimationOnly, art::outfit_index::Robot,
                  Rigging::AnimationOnly);
BENCHMARK_CAPTURE(RunnerFrame, RobotRigged, art::outfit_index::Robot, Rigging::Rigged);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();
