#pragma once
// Re-running a replay: what the host does with the replay the game sends. The
// runner starts in lane 2; in step t the input recorded for tick t, if any,
// sets the lane and the jump request, otherwise the lane holds and no jump is
// asked for. A step after the end of the run is not taken.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "verified/verified_records.h"
#include "verified/verified_run.h"

namespace qor {

// Steps `run` through `replay`, calling onStep(run, hits) after every step
// taken with the ids that step touched. `replay.inputs` is read in rising tick
// order; an input whose tick is not reached, or comes after a later one, is
// passed over.
template <class OnStep>
void RerunReplay(VerifiedRun& run, const VerifiedReplay& replay, OnStep&& onStep) {
  int32_t lane = 2;
  size_t next = 0;
  const std::vector<VerifiedInput>& inputs = replay.inputs;
  for (int32_t tick = 1; tick <= replay.ticks && !run.State().ended; ++tick) {
    while (next < inputs.size() && inputs[next].tick < tick)
      ++next;
    bool jump = false;
    if (next < inputs.size() && inputs[next].tick == tick) {
      lane = inputs[next].lane;
      jump = inputs[next].jump;
      ++next;
    }
    const std::vector<int32_t>& hits = run.Step(lane, jump);
    onStep(static_cast<const VerifiedRun&>(run), hits);
  }
}

// The same without a per-step observer.
inline void RerunReplay(VerifiedRun& run, const VerifiedReplay& replay) {
  RerunReplay(run, replay, [](const VerifiedRun&, const std::vector<int32_t>&) {});
}

}  // namespace qor
