#pragma once
// Heap allocations frame by frame: the worst frame and the share of frames
// that allocate at all, which a mean per frame would hide.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "allocation_counter.h"

namespace qor::bench {

class FrameAllocations {
 public:
  // Brackets one frame: Begin before it, End after it.
  void Begin() { before_ = AllocationCount(); }
  void End() {
    const uint64_t made = AllocationCount() - before_;
    worst_ = std::max(worst_, made);
    total_ += made;
    allocating_ += made > 0 ? 1 : 0;
    ++frames_;
  }

  // Adds `<prefix>allocs_per_frame`, `<prefix>allocs_worst_frame` and
  // `<prefix>allocating_frames` (a share, 0 to 1) to the benchmark's counters.
  void Report(benchmark::State& state, const std::string& prefix = "") const {
    const double frames = static_cast<double>(std::max<uint64_t>(frames_, 1));
    state.counters[prefix + "allocs_per_frame"] = static_cast<double>(total_) / frames;
    state.counters[prefix + "allocs_worst_frame"] = static_cast<double>(worst_);
    state.counters[prefix + "allocating_frames"] = static_cast<double>(allocating_) / frames;
  }

 private:
  uint64_t before_ = 0;
  uint64_t worst_ = 0;
  uint64_t total_ = 0;
  uint64_t allocating_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace qor::bench
