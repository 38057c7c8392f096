#pragma once
// How a run is won, read by the ordinary rules and by the verified
// simulation alike, so that the two cannot disagree on it.

#include <cstdint>

#include "course/stage_table.h"

namespace qor {

// A run is won by completing its last stage.
inline constexpr int32_t StagesToWin = StageCount;

// Whether a run with `completed` stages behind it is won.
inline constexpr bool WinsRun(int32_t completed) {
  return completed == StagesToWin;
}

}  // namespace qor
