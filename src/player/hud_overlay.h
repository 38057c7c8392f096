#pragma once
// What the HUD draws, in the host's own terms: quads in surface pixels,
// origin top left, y down, each sampling one single-channel coverage atlas
// (a font's glyphs, plus one fully covered texel for solid rectangles)
// times its colour. The player hands it to the game's renderer as
// qor_render_overlay's overlay.

#include <cstdint>
#include <vector>

namespace qor::player {

// Four floats from 0 to 1, straight (not premultiplied) alpha.
struct HudColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  friend bool operator==(const HudColor&, const HudColor&) = default;
};

struct HudAtlas {
  int width = 0;                       // texels
  int height = 0;                      // texels
  std::vector<std::uint8_t> coverage;  // width x height, 0..255, row 0 at the top
  std::uint32_t version = 0;           // changes whenever the texels do
};

struct HudQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels, origin top left, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates 0..1, v down
  HudColor color;
};

struct HudOverlay {
  const HudAtlas* atlas = nullptr;  // not owned; null draws nothing
  std::vector<HudQuad> quads;       // drawn in order, later quads on top

  void Clear() { quads.clear(); }
};

}  // namespace qor::player
