/*
 * Supplies the two lane rules that wave planning builds on: the time to allow between two waves,
 * and which lanes a wave blocks around its safe one. Both are stateless and throw on bad
 * arguments.
 */
#include "course/fair_wave.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qor {

float FairWave::MinimumGapSeconds(int32_t previousSafe, int32_t nextSafe, float laneWidth,
                                  float minimumLateralSpeed, float reactionMargin) {
  // Written so that a NaN argument is refused too.
  if (!(laneWidth > 0)) throw std::out_of_range("laneWidth must be above 0");
  if (!(minimumLateralSpeed > 0)) throw std::out_of_range("minimumLateralSpeed must be above 0");
  if (!(reactionMargin >= 0)) throw std::out_of_range("reactionMargin must not be negative");
  // Lane differences are taken in 64 bits: |INT_MIN| does not fit 32.
  const int64_t lanesApart = std::llabs(static_cast<int64_t>(nextSafe) - previousSafe);
  // Lane 0 to lane 3 at width 2.15, speed 8.2 and margin 0.65 gives 3 * 2.15 / 8.2 + 0.65, about
  // 1.44 seconds; with the same lane twice only the margin remains.
  return static_cast<float>(lanesApart) * laneWidth / minimumLateralSpeed + reactionMargin;
}

std::vector<bool> FairWave::BlockedLanes(int32_t count, int32_t safe) {
  if (safe >= count || count < 2 || safe < 0) {
    throw std::out_of_range("BlockedLanes(" + std::to_string(count) + ", " + std::to_string(safe) +
                            "): safe must lie in 0..count-1, count >= 2");
  }
  std::vector<bool> blocked(static_cast<size_t>(count), true);
  blocked[static_cast<size_t>(safe)] = false;
  return blocked;
}

}  // namespace qor
