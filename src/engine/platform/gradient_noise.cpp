#include "engine/platform/gradient_noise.h"

#include <algorithm>
#include <cmath>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#endif
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qor::engine {
namespace {

// The lattice repeats every 256 cells, so reducing an input by whole periods
// changes nothing; it keeps the lattice index inside int range, where the
// library's float-to-int conversion is defined. std::fmod is exact.
constexpr float Period = 256.0f;

}  // namespace

float GradientNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float value = stb_perlin_noise3(std::fmod(x, Period), std::fmod(y, Period), 0.0f, 0, 0, 0);
  return std::clamp(0.5f + 0.5f * value, 0.0f, 1.0f);
}

}  // namespace qor::engine
