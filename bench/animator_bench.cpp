// One animator evaluation of a humanoid rig (19 bones, every bone keyed in
// position and rotation) while a cross-fade keeps running, the animator's
// share of a frame. Budget: a few microseconds, no heap allocation per
// evaluation once the clips are bound.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

using namespace engine;

AnimationClipPtr KeyedClip(const char* name, float phase) {
  auto clip = std::make_shared<AnimationClip>(name, true, 1.0f);
  for (size_t b = 0; b < HumanBoneCount; ++b) {
    std::vector<PositionKey> positions;
    std::vector<RotationKey> rotations;
    for (int k = 0; k <= 30; ++k) {
      const float t = static_cast<float>(k) / 30.0f;
      const float angle = std::sin(6.2831853f * t + phase + static_cast<float>(b));
      positions.push_back({t, {0.0f, 0.1f * angle, 0.0f}});
      rotations.push_back({t, glm::angleAxis(angle, glm::vec3(1, 0, 0))});
    }
    const std::string bone(HumanBoneName(static_cast<HumanBone>(b)));
    clip->SetPositionCurve(bone, std::move(positions));
    clip->SetRotationCurve(bone, std::move(rotations));
  }
  return clip;
}

void AnimatorEvaluate(benchmark::State& state) {
  Scene scene;
  Node& root = scene.CreateNode("Rig");
  Node* parent = &root;
  for (size_t b = 0; b < HumanBoneCount; ++b) {
    parent = &scene.CreateNode(std::string(HumanBoneName(static_cast<HumanBone>(b))), parent);
  }
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", KeyedClip("Idle", 0.0f));
  controller->AddState("Run", KeyedClip("Run", 1.0f));
  Animator& animator = root.AddComponent<Animator>();
  animator.SetController(controller);
  animator.CrossFade("Run", 1e9f);  // a fade that never completes: both sides sampled
  animator.Evaluate(0.0f);          // binds the clips

  const uint64_t before = bench::AllocationCount();
  int64_t evaluations = 0;
  for (auto _ : state) {
    animator.Evaluate(1.0f / 60.0f);
    ++evaluations;
    benchmark::DoNotOptimize(parent->LocalRotation());
  }
  state.counters["allocs_per_eval"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(evaluations > 0 ? evaluations : 1));
}
BENCHMARK(AnimatorEvaluate);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();
