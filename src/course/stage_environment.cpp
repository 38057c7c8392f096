/*
 * Joins two tables into a stage's look: the stage's row names the biome and says whether the sun
 * is late, and the biome's palette supplies the colours and sun angles. Stages that share a biome
 * therefore share all colours and can differ only in sun angle.
 */
#include "course/stage_environment.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace qor {
namespace {

using engine::Color;

// One biome's palette. Only the biomes that occur at the stages marked for a
// late sun have a late angle, which replaces the early one there.
struct BiomeLook {
  Color ground;
  Color road;
  Color skyTop;
  Color skyBottom;
  Color sun;
  float earlyAngle;
  std::optional<float> lateAngle;
};

constexpr Color Rgb(float r, float g, float b) {
  return Color{r, g, b, 1};
}

// The biome's enum value is the index, unchecked, so the rows must stay in Biome's order. The
// table is static, which keeps the returned reference valid after the call.
const BiomeLook& LookOf(Biome biome) {
  static const std::array<BiomeLook, 6> looks = {{
      // City
      {Rgb(0.28f, 0.50f, 0.25f), Rgb(0.25f, 0.32f, 0.38f), Rgb(0.12f, 0.52f, 0.90f),
       Rgb(0.66f, 0.86f, 0.98f), Rgb(1, 1, 1), 48.0f, std::nullopt},
      // Park
      {Rgb(0.28f, 0.55f, 0.17f), Rgb(0.48f, 0.40f, 0.29f), Rgb(0.25f, 0.60f, 0.74f),
       Rgb(0.76f, 0.89f, 0.75f), Rgb(1, 1, 1), 48.0f, std::nullopt},
      // Meadow
      {Rgb(0.48f, 0.65f, 0.23f), Rgb(0.57f, 0.47f, 0.29f), Rgb(0.23f, 0.61f, 0.87f),
       Rgb(0.86f, 0.92f, 0.77f), Rgb(1, 1, 1), 65.0f, std::nullopt},
      // River
      {Rgb(0.16f, 0.35f, 0.28f), Rgb(0.32f, 0.40f, 0.39f), Rgb(0.15f, 0.53f, 0.77f),
       Rgb(0.63f, 0.80f, 0.79f), Rgb(0.82f, 0.95f, 1), 48.0f, 43.0f},
      // Beach
      {Rgb(0.85f, 0.68f, 0.40f), Rgb(0.76f, 0.61f, 0.39f), Rgb(0.12f, 0.57f, 0.85f),
       Rgb(1, 0.71f, 0.44f), Rgb(1, 0.78f, 0.53f), 22.0f, 17.0f},
      // Mountain
      {Rgb(0.31f, 0.34f, 0.35f), Rgb(0.35f, 0.36f, 0.40f), Rgb(0.16f, 0.34f, 0.62f),
       Rgb(0.64f, 0.78f, 0.92f), Rgb(0.80f, 0.88f, 1), 35.0f, 30.0f},
  }};
  return looks[static_cast<size_t>(biome)];
}

}  // namespace

StageEnvironment StageEnvironment::For(int32_t stage) {
  // Must come before StageRowOf, which subtracts 1 and indexes without a check of its own.
  if (stage < 1 || stage > StageCount) {
    throw std::out_of_range("StageEnvironment::For: stage " + std::to_string(stage) +
                            " is outside 1.." + std::to_string(StageCount));
  }
  const StageRow& row = StageRowOf(stage);
  StageEnvironment environment;
  environment.kind = row.biome;
  const BiomeLook& look = LookOf(environment.kind);
  environment.ground = look.ground;
  environment.road = look.road;
  environment.skyTop = look.skyTop;
  environment.skyBottom = look.skyBottom;
  environment.sun = look.sun;
  environment.sunAngle = look.earlyAngle;
  // Both conditions are needed: a late stage whose biome has no late angle keeps the early one.
  // Beach shows the difference: stage 5 has 22 degrees, stage 8, marked late, 17.
  if (row.lateSun && look.lateAngle) environment.sunAngle = *look.lateAngle;
  return environment;
}

}  // namespace qor
