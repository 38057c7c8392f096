#pragma once
// The look of each stage: its biome (from the stage table), the colours of ground, road, sky and
// sun, and the sun's elevation. A pure function of the stage number.

#include <cstdint>

#include "course/stage_table.h"
#include "engine/core/color.h"

namespace qor {

struct StageEnvironment {
  using Biome = qor::Biome;

  Biome kind = Biome::City;
  engine::Color ground;     // soil and verges
  engine::Color road;       // road surface
  engine::Color skyTop;     // sky at the zenith
  engine::Color skyBottom;  // sky at the horizon; also camera background and fog
  engine::Color sun{1, 1, 1, 1};
  float sunAngle = 48;  // sun elevation, degrees

  // The look of `stage` (1..StageCount); throws std::out_of_range for any other stage.
  static StageEnvironment For(int32_t stage);

  friend bool operator==(const StageEnvironment&, const StageEnvironment&) = default;
};

}  // namespace qor
