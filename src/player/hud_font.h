#pragma once
// The HUD's type and icons: a TrueType font baked with stb_truetype into the
// overlay's coverage atlas at the pixel sizes the HUD draws, beside one fully
// covered block (for solid rectangles) and a few icons drawn by code. Text
// and shapes become overlay quads in output pixels; nothing here touches a
// GPU.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/hud_overlay.h"

namespace qor::player {

// The HUD's four type sizes, smallest first.
enum class TextSize { Small, Body, Large, Huge };
inline constexpr size_t TextSizeCount = 4;

enum class Icon { Sapling, Shield, Jump, Bag };
inline constexpr size_t IconCount = 4;

// The first font file of the Debian font packages the player knows that is
// installed, or an empty string when there is none.
std::string FindHudFontFile();

class HudFont {
 public:
  // Reads a TrueType file; throws std::runtime_error naming the file when it
  // cannot be read or holds no font.
  explicit HudFont(const std::string& path);
  ~HudFont();
  HudFont(const HudFont&) = delete;
  HudFont& operator=(const HudFont&) = delete;

  // Bakes the printable ASCII characters at each size's pixel height (the
  // Huge size only digits and a few signs) and the icons at `iconPixels`,
  // unless already baked so. The atlas's version changes with every bake.
  void Bake(const std::array<float, TextSizeCount>& pixelHeights, int iconPixels);

  const HudAtlas& Atlas() const { return atlas_; }
  float PixelHeight(TextSize size) const;

  // The width of `text` in output pixels, as Draw would lay it out.
  float Measure(std::string_view text, TextSize size) const;
  // Distance from the baseline up to the top of capital letters.
  float CapHeight(TextSize size) const;

  // Appends one quad per visible character of `text`, its baseline starting
  // at (x, y) in output pixels (y down). Characters the font was not baked
  // with are drawn as '?'. Returns the x after the last character.
  float Draw(HudOverlay& overlay, std::string_view text, TextSize size, float x, float y,
             HudColor color) const;
  // A solid rectangle.
  void Fill(HudOverlay& overlay, float x0, float y0, float x1, float y1,
            HudColor color) const;
  void DrawIcon(HudOverlay& overlay, Icon icon, float x0, float y0, float x1, float y1,
                HudColor color) const;

 private:
  struct Baked;

  // Draw's layout; with no overlay it only measures.
  float Lay(HudOverlay* overlay, std::string_view text, TextSize size, float x, float y,
            HudColor color) const;

  std::vector<unsigned char> file_;
  std::unique_ptr<Baked> baked_;
  HudAtlas atlas_;
};

}  // namespace qor::player
