#pragma once
// The rules of each stage: waves, speed, reaction margin and name, read from
// the stage table. A pure function of the stage number.

#include <array>
#include <cstdint>
#include <string>

#include "course/stage_table.h"

namespace qor {

struct StagePlan {
  int32_t number = 1;  // stage, 1..StageCount
  int32_t lanes = 4;   // always 4
  int32_t waves = 0;   // obstacle waves in the stage
  float speed = 0;     // running speed, world units per second
  float reaction = 0;  // reaction margin of the fair-gap rule, seconds
  float duration = 0;  // always 0; kept for the record's shape
  std::string name;    // display name, sent in every HUD message

  static constexpr std::array<const char*, StageCount> Names = StageColumn(&StageRow::name);
  static constexpr std::array<float, StageCount> Speeds = StageColumn(&StageRow::speed);

  // The plan of stage `n`, clamped to 1..StageCount first.
  static StagePlan For(int32_t n);

  // The minimum distance from a wave whose safe lane is `previous` to the next
  // wave whose safe lane is `next`: a multiple of 6, at least 18.
  float Gap(int32_t previous, int32_t next) const;

  friend bool operator==(const StagePlan&, const StagePlan&) = default;
};

}  // namespace qor
