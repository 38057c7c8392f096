#pragma once
// Counts heap allocations made by this process, for benchmarks that hold a
// "no allocation per step" budget. Linking allocation_counter.cpp replaces
// the global operator new.

#include <cstdint>

namespace qor::bench {

// Allocations since the process started.
uint64_t AllocationCount();

}  // namespace qor::bench
