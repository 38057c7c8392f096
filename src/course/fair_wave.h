#pragma once
// The fairness rules of wave planning: two waves are never closer than the
// running distance the runner needs to move between their safe lanes at the
// slowest sideways speed, plus a reaction margin.

#include <cstdint>
#include <vector>

namespace qor {

struct FairWave {
  // Seconds needed to move from lane `previousSafe` to lane `nextSafe`, plus
  // `reactionMargin`. Throws std::out_of_range for a lane width or speed that
  // is not positive, or a negative margin.
  static float MinimumGapSeconds(int32_t previousSafe, int32_t nextSafe, float laneWidth,
                                 float minimumLateralSpeed, float reactionMargin);

  // `count` flags, true for every lane but `safe`. Throws std::out_of_range
  // unless 0 <= safe < count and count >= 2.
  static std::vector<bool> BlockedLanes(int32_t count, int32_t safe);
};

}  // namespace qor
