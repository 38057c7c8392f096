#pragma once
// The side of the sun's depth map, in texels. At full quality it has about
// one texel for each pixel of the render resolution's longer side, so a shadow's edge looks
// the same at every resolution and a small render does not pay for a map
// it cannot show; each step of quality below that halves the side.

#include <algorithm>

#include "engine/scene/render_settings.h"

namespace qor::render {

inline constexpr int ShadowMapStep = 256;  // texels; sides are multiples of it
inline constexpr int MinShadowMapSide = 512;
inline constexpr int MaxShadowMapSide = 2048;

// `quality` 0..MaxShadowQuality (clamped), `renderSide` in pixels.
constexpr int ShadowMapSide(int renderSide, int quality) {
  const int steps = engine::MaxShadowQuality - std::clamp(quality, 0, engine::MaxShadowQuality);
  const int wanted = std::max(renderSide, 1) >> steps;
  const int rounded = (wanted + ShadowMapStep - 1) / ShadowMapStep * ShadowMapStep;
  return std::clamp(rounded, MinShadowMapSide, MaxShadowMapSide);
}

}  // namespace qor::render
