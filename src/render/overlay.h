#pragma once
// A flat layer drawn over the finished scene: a host's HUD, cards and
// floating rewards. It is given in output pixels, origin at the top left, y
// down, and drawn last, alpha-blended, in the order of its quads. Every quad
// samples one single-channel coverage atlas (a font's glyphs, plus one fully
// covered texel for solid rectangles), multiplied by the quad's colour.
//
// The renderer only draws an overlay; who fills it (the desktop player's HUD)
// lives outside render/.

#include <cstdint>
#include <vector>

#include "engine/core/color.h"

namespace qor::render {

struct OverlayAtlas {
  int width = 0;                       // texels
  int height = 0;                      // texels
  std::vector<std::uint8_t> coverage;  // width x height, 0..255, row 0 at the top
  std::uint32_t version = 0;           // changes whenever the texels do, so the renderer re-uploads
};

struct OverlayQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels, origin top left, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates 0..1, v down
  engine::Color color;                   // straight (not premultiplied) alpha
};

struct Overlay {
  const OverlayAtlas* atlas = nullptr;  // not owned; null draws nothing
  std::vector<OverlayQuad> quads;       // drawn in order, later quads on top

  void Clear() { quads.clear(); }
};

}  // namespace qor::render
