#pragma once
// Every number that differs from one stage to the next, one row per stage.
// The stage plans, the looks, the wave planner and spawner, the litter
// budget, the run's points and the verified simulation all read their
// per-stage values here, so a stage's numbers change in one place. Values
// that two layers hold in different units (speed in world units and in
// thousandths, a litter item's points and half points) sit side by side in
// the row, and the checks below refuse to build a table whose two forms
// disagree.
//
// A run is ten stages: winning is completing the last one, a verified course
// carries one end per stage, and the HUD counts "of ten". StageCount names
// that number wherever code means it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "course/lane_geometry.h"

namespace qor {

inline constexpr int32_t StageCount = 10;

// The six landscapes a stage can run through.
enum class Biome : int32_t { City = 0, Park = 1, Meadow = 2, River = 3, Beach = 4, Mountain = 5 };

// The obstacles an ordinary run's waves put on the road in a stage (a
// verified course carries its own items). Chances are percentages of one
// draw from the world's generator each; an obstacle whose animal chance is 0
// makes no draw for it, so a stage without chance animals draws none.
struct WaveObstacles {
  int32_t count;         // obstacles of a wave, in the lanes to the right of its free lane
  int32_t forbidden;     // chance that an obstacle is a forbidden item rather than a rock
  float jitter;          // spread of an obstacle's distance about the wave's, units
  int32_t lastEvery;     // a wave whose index this divides has an animal last; 0 none
  int32_t pairEvery;     // the same for the second and third obstacles together
  int32_t lastAnimal;    // chance that the last obstacle, not yet an animal, becomes one
  int32_t otherAnimal;   // the same for each other obstacle
  bool guardedGardens;   // a garden wave's lanes other than its free one and its pit hold obstacles
  int32_t gardenAnimal;  // chance that such a guard is a crossing animal
};

struct StageRow {
  const char* name;      // display name, sent in every HUD message
  float speed;           // running speed, world units per second
  int32_t speedMilli;    // the same speed in the simulation's thousandths per second
  float litterValue;     // points for one litter item; planting earns five times as much
  int32_t litterHalves;  // the same value in the simulation's half points
  int32_t waves;         // obstacle waves in the stage, at most MaxWaves
  int32_t gardens;       // garden waves (a pit and a sapling) among them
  int32_t litter;        // planned litter items placed between the waves
  float reaction;        // reaction margin of the fair-gap rule, seconds
  float gapMargin;       // seconds added to every fair gap
  bool mandatoryPits;    // each garden wave's pit lies in its free lane
  Biome biome;           // the landscape
  bool lateSun;          // the biome's late (lower) sun angle, where it has one
  WaveObstacles obstacles;
};

// The wave planner's budget for one stage.
inline constexpr int32_t MaxWaves = 32;

// clang-format off
inline constexpr std::array<StageRow, StageCount> Stages = {{
  //  name              speed  milli  litter halves waves gardens litter reaction margin pits   biome            lateSun
  //   obstacles: count forbidden jitter lastEvery pairEvery lastAnimal otherAnimal guardedGardens gardenAnimal
  {"Green Avenue",     10.5f, 10500, 1.0f,  2,     13,   2,      15,    0.65f,   0.30f, false, Biome::City,     false,
   {2, 35, 3.4f, 0, 0,  0,  0, false,  0}},
  {"Garden Quarter",   12.0f, 12000, 1.0f,  2,     14,   3,      20,    0.65f,   0.30f, false, Biome::Park,     false,
   {2, 35, 3.4f, 0, 0,  0,  0, false,  0}},
  {"Blossom Meadow",   14.0f, 14000, 1.0f,  2,     15,   4,      20,    0.65f,   0.30f, false, Biome::Meadow,   false,
   {2, 35, 3.4f, 5, 0,  0,  0, false,  0}},
  {"Riverbank",        16.0f, 16000, 1.0f,  2,     16,   5,      25,    0.48f,   0.30f, false, Biome::River,    false,
   {2, 35, 3.4f, 5, 0,  0,  0, false,  0}},
  {"Sunset Beach",     19.0f, 19000, 1.5f,  3,     17,   5,      25,    0.48f,   0.30f, false, Biome::Beach,    false,
   {3, 35, 3.4f, 4, 0,  0,  0, true,   5}},
  {"Alpine Pass",      25.0f, 25000, 1.5f,  3,     20,   5,      25,    0.38f,   0.32f, false, Biome::Mountain, false,
   {3, 55, 1.2f, 4, 0, 35,  8, true,  12}},
  {"Emerald Park",     32.0f, 32000, 2.0f,  4,     23,   5,      25,    0.32f,   0.32f, false, Biome::Park,     false,
   {3, 55, 1.2f, 2, 3, 45, 14, true,  19}},
  {"Coastal Rush",     40.0f, 40000, 2.0f,  4,     26,   10,     25,    0.25f,   0.32f, true,  Biome::Beach,    true,
   {3, 55, 1.2f, 2, 3, 55, 20, true,  26}},
  {"Wild Crossing",    48.0f, 48000, 2.0f,  4,     29,   15,     25,    0.25f,   0.32f, true,  Biome::River,    true,
   {3, 55, 1.2f, 2, 3, 65, 26, true,  33}},
  {"Emerald Summit",   56.0f, 56000, 2.5f,  5,     32,   16,     20,    0.25f,   0.32f, true,  Biome::Mountain, true,
   {3, 55, 1.2f, 2, 3, 75, 32, true,  40}},
}};
// clang-format on

// The row of stage `stage`, 1..StageCount; the caller keeps it in range.
constexpr const StageRow& StageRowOf(int32_t stage) {
  return Stages[static_cast<size_t>(stage - 1)];
}

// One column of the table, index stage - 1, for code that walks a column.
template <typename T>
constexpr std::array<T, StageCount> StageColumn(T StageRow::*field) {
  std::array<T, StageCount> column{};
  for (size_t s = 0; s < Stages.size(); ++s)
    column[s] = Stages[s].*field;
  return column;
}

// Whether a stage's wave obstacles can be laid out: no more obstacles than
// lanes beside the free one, a pair only where a wave has a third obstacle,
// guard animals only where garden waves have guards, and chances that are
// percentages.
constexpr bool WaveObstaclesFit(const WaveObstacles& o) {
  const auto chance = [](int32_t percent) { return percent >= 0 && percent <= 100; };
  if (o.count < 1 || o.count > LaneCount - 1) return false;
  if (o.lastEvery < 0 || o.pairEvery < 0 || (o.pairEvery > 0 && o.count < 3)) return false;
  if (!o.guardedGardens && o.gardenAnimal != 0) return false;
  if (o.jitter < 0) return false;
  return chance(o.forbidden) && chance(o.lastAnimal) && chance(o.otherAnimal) &&
         chance(o.gardenAnimal);
}

// Whether `rows` hold together: both units of each paired value agree, and
// every count is one the planners can lay out. A table that fails this does
// not build, rather than running an ordinary frame and a simulation that
// disagree.
template <size_t N>
constexpr bool StageRowsAgree(const std::array<StageRow, N>& rows) {
  for (const StageRow& row : rows) {
    // The ordinary frame and the simulation must run the course at the same pace.
    if (row.speed * 1000.0f != static_cast<float>(row.speedMilli)) return false;
    // The run's points and the simulation's half points must credit the same.
    if (row.litterValue * 2.0f != static_cast<float>(row.litterHalves)) return false;
    if (row.name == nullptr || row.name[0] == '\0') return false;
    if (row.speedMilli <= 0 || row.waves <= 0 || row.waves > MaxWaves) return false;
    if (row.gardens < 0 || row.gardens > row.waves || row.litter < 0) return false;
    if (!WaveObstaclesFit(row.obstacles)) return false;
  }
  return true;
}
static_assert(StageRowsAgree(Stages),
              "a stage row's two units disagree or its counts are out of range");

}  // namespace qor
