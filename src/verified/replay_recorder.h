#pragma once
// Records a verified run's inputs as the simulation steps: one input for a
// step whose aimed lane differs from the last recorded one or that asked for
// a jump. Before the first step the recorded lane is 2, where the runner
// starts.

#include <cstdint>

#include "verified/verified_records.h"

namespace qor {

class ReplayRecorder {
 public:
  // Notes step `tick` (from 1, rising), aimed at `lane`, with `jump` true when
  // a jump was asked for since the previous step.
  void Record(int32_t tick, int32_t lane, bool jump) {
    if (lane == recordedLane_ && !jump) return;
    replay_.inputs.push_back(VerifiedInput{tick, lane, jump});
    recordedLane_ = lane;
  }

  // The replay as sent after `ticks` steps; every earlier input is kept.
  const VerifiedReplay& Replay(int32_t ticks) {
    replay_.ticks = ticks;
    return replay_;
  }

 private:
  VerifiedReplay replay_;
  int32_t recordedLane_ = 2;
};

}  // namespace qor
