/*
 * Packs a TrueType font's glyphs at four sizes into one coverage texture, adds a strip below them
 * holding a solid block and icons sampled from point-in-shape functions, and turns text,
 * rectangles and icons into textured quads. The constructor loads and checks the font bytes; Bake
 * must then run before any text appears, because it builds the texture and records where each
 * glyph, icon and the block landed. Drawing and measuring both go through Lay, which reads those
 * records, so a measured width agrees with the drawn one.
 */
#include "player/hud_font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qor::player {
namespace {

constexpr int FirstPrintable = 32;  // space
constexpr int PrintableCount = 95;  // up to '~'
// The countdown's big type needs only these.
constexpr std::string_view HugeCharacters = " !+-0123456789?Go";

// Fonts of Debian's packages, the one the player was made with first.
constexpr std::array<const char*, 4> FontCandidates = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

// Atlas sizes tried in turn until every glyph fits.
constexpr std::array<std::pair<int, int>, 7> AtlasSizes = {{{512, 512},
                                                            {1024, 512},
                                                            {1024, 1024},
                                                            {2048, 1024},
                                                            {2048, 2048},
                                                            {4096, 2048},
                                                            {4096, 4096}}};

constexpr int SolidBlock = 4;  // texels of the fully covered block

// One decoded character of a UTF-8 text: ASCII as it is, anything else '?'.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  // Bytes are read as unsigned because plain char may be signed, and a negative value would pass
  // the ASCII test below.
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      visit(static_cast<int>(byte));
      continue;
    }
    // Swallows the continuation bytes (10xxxxxx) of a multi-byte character, so the two bytes C3 A9
    // give one '?', not two. The bounds test comes first, so a sequence cut off at the end of the
    // text is not read past.
    while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
      ++i;
    visit('?');
  }
}

// Whether a point of the unit square (y down) lies inside an icon's shape.
bool InsideSapling(float x, float y) {
  const float stemHalf = 0.05f;
  if (std::fabs(x - 0.5f) < stemHalf && y > 0.42f && y < 0.96f) return true;
  // Two leaves: ellipses leaning out from the stem's top.
  const auto leaf = [x, y](float cx, float cy, float degrees) {
    // Turns the point into the ellipse's own axes, where the test is a plain sum of squares with
    // half-lengths 0.24 and 0.12. With y down, +35 degrees tilts the left leaf's long axis down to
    // the right, so its inner tip lands near (0.51, 0.50), on the stem; the right leaf mirrors the
    // tilt.
    const float angle = degrees * 3.14159265f / 180.0f;
    const float dx = x - cx;
    const float dy = y - cy;
    const float u = dx * std::cos(angle) + dy * std::sin(angle);
    const float v = -dx * std::sin(angle) + dy * std::cos(angle);
    return (u * u) / (0.24f * 0.24f) + (v * v) / (0.12f * 0.12f) < 1.0f;
  };
  return leaf(0.31f, 0.36f, 35.0f) || leaf(0.69f, 0.26f, -35.0f);
}

// The taper starts at the full half-width, so the sides have no step: 0.38 at y = 0.5, 0.19 at y =
// 0.725 and 0 at y = 0.95.
bool InsideShield(float x, float y) {
  if (y < 0.08f || y > 0.95f) return false;
  // Straight sides down to the middle, then narrowing to the point.
  const float half = y < 0.5f ? 0.38f : 0.38f * (0.95f - y) / 0.45f;
  return std::fabs(x - 0.5f) < half;
}

bool InsideJump(float x, float y) {
  // An upward chevron over a short bar.
  const auto band = [x, y](float top) {
    // Each band is 0.2 thick and drops 0.9 per unit away from the centre line. For the one
    // starting at 0.42, the outer ends run from about y = 0.80 to just under 1.0, so the shape
    // stays inside the unit square.
    const float edge = top + std::fabs(x - 0.5f) * 0.9f;
    return y > edge && y < edge + 0.2f && std::fabs(x - 0.5f) < 0.42f;
  };
  return band(0.1f) || band(0.42f);
}

bool InsideBag(float x, float y) {
  // A tote: a body widening toward the bottom, and a thin handle over it.
  if (y > 0.4f && y < 0.94f) {
    const float half = 0.3f + 0.08f * (y - 0.4f) / 0.54f;
    if (std::fabs(x - 0.5f) < half) return true;
  }
  // Dividing dx by 1.3 stretches the ring sideways: it reaches 0.27 above its centre but about
  // 0.35 to each side. Only the half above y = 0.42 is kept, and the body starts at 0.4, so the
  // two join.
  const float dx = (x - 0.5f) / 1.3f;
  const float dy = y - 0.42f;
  const float r = std::sqrt(dx * dx + dy * dy);
  return y < 0.42f && r > 0.2f && r < 0.27f;
}

using Shape = bool (*)(float, float);
// Must keep the order of the Icon enum: Bake stores each shape's place by this index and DrawIcon
// looks it up by the enum's value.
constexpr std::array<Shape, IconCount> IconShapes = {InsideSapling, InsideShield, InsideJump,
                                                     InsideBag};

}  // namespace

std::string FindHudFontFile() {
  for (const char* path : FontCandidates) {
    // With the error code overload, a path that cannot be examined counts as not found instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

struct HudFont::Baked {
  // stb_truetype keeps a raw pointer to the font bytes in here, so file_ must stay alive and
  // unchanged as long as this is used.
  stbtt_fontinfo info{};
  std::array<float, TextSizeCount> heights{};
  int iconPixels = 0;
  // Per size: the packed glyphs, and for each ASCII code its index in them.
  std::array<std::vector<stbtt_packedchar>, TextSizeCount> glyphs;
  // -1 marks a code with no baked glyph, which Lay replaces with '?'.
  std::array<std::array<int16_t, 128>, TextSizeCount> slots{};
  std::array<float, TextSizeCount> scales{};
  float solidU = 0, solidV = 0;
  struct IconPlace {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  std::array<IconPlace, IconCount> icons{};
  bool ready = false;
};

HudFont::HudFont(const std::string& path) : baked_(std::make_unique<Baked>()) {
  std::ifstream in(path, std::ios::binary);
  if (in) file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (file_.empty()) throw std::runtime_error("cannot read the font file \"" + path + "\"");
  // Index 0 picks the first font, also in a collection file; a negative offset means the bytes are
  // not a font stb_truetype recognises.
  const int offset = stbtt_GetFontOffsetForIndex(file_.data(), 0);
  if (offset < 0 || stbtt_InitFont(&baked_->info, file_.data(), offset) == 0) {
    throw std::runtime_error("\"" + path + "\" holds no TrueType font");
  }
}

// Defined here, where Baked is complete, because the unique_ptr needs the full type to delete it.
HudFont::~HudFont() = default;

float HudFont::PixelHeight(TextSize size) const {
  return baked_->heights[static_cast<size_t>(size)];
}

void HudFont::Bake(const std::array<float, TextSizeCount>& pixelHeights, int iconPixels) {
  Baked& baked = *baked_;
  // Painter calls Bake for every frame it lays out, so unchanged sizes must return here, leaving
  // the texels and their version alone.
  if (baked.ready && baked.heights == pixelHeights && baked.iconPixels == iconPixels) return;

  std::array<std::vector<int>, TextSizeCount> codes;
  for (size_t size = 0; size < TextSizeCount; ++size) {
    // Every size's set must include '?', since Lay falls back on it; the Huge set does.
    if (size == static_cast<size_t>(TextSize::Huge)) {
      for (const char c : HugeCharacters)
        codes[size].push_back(c);
    } else {
      for (int c = FirstPrintable; c < FirstPrintable + PrintableCount; ++c)
        codes[size].push_back(c);
    }
    baked.glyphs[size].assign(codes[size].size(), stbtt_packedchar{});
    baked.slots[size].fill(-1);
    for (size_t i = 0; i < codes[size].size(); ++i)
      baked.slots[size][static_cast<size_t>(codes[size][i])] = static_cast<int16_t>(i);
  }

  std::array<stbtt_pack_range, TextSizeCount> ranges{};
  for (size_t size = 0; size < TextSizeCount; ++size) {
    // The ranges hold raw pointers into codes and baked.glyphs, so neither may be resized until
    // packing is done. The same clamped size feeds the scale below, which keeps kerning in step
    // with the packed glyphs.
    ranges[size].font_size = std::max(1.0f, pixelHeights[size]);
    ranges[size].array_of_unicode_codepoints = codes[size].data();
    ranges[size].num_chars = static_cast<int>(codes[size].size());
    ranges[size].chardata_for_range = baked.glyphs[size].data();
    baked.scales[size] = stbtt_ScaleForPixelHeight(&baked.info, ranges[size].font_size);
  }

  // Glyphs first, then a strip below them with the solid block and icons.
  const int strip = iconPixels + 2;
  std::vector<std::uint8_t> glyphTexels;
  int width = 0;
  int glyphHeight = 0;
  bool packed = false;
  for (const auto& [tryWidth, tryHeight] : AtlasSizes) {
    // Cleared on every attempt, so glyphs drawn by a failed, smaller try leave no marks.
    glyphTexels.assign(static_cast<size_t>(tryWidth) * static_cast<size_t>(tryHeight), 0);
    stbtt_pack_context context;
    if (stbtt_PackBegin(&context, glyphTexels.data(), tryWidth, tryHeight, 0, 1, nullptr) == 0)
      continue;
    packed = stbtt_PackFontRanges(&context, file_.data(), 0, ranges.data(),
                                  static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&context);
    // The strip must fit across too. Icons of 112 pixels need 8 + 4 * 114 = 464 texels, which even
    // the narrowest atlas has.
    if (packed && 8 + static_cast<int>(IconCount) * strip <= tryWidth) {
      width = tryWidth;
      glyphHeight = tryHeight;
      break;
    }
    // Reached when the glyphs or the strip did not fit; resetting the flag makes a failure at the
    // last size throw below.
    packed = false;
  }
  if (!packed) throw std::runtime_error("the HUD's type does not fit a 4096x4096 atlas");

  atlas_.width = width;
  atlas_.height = glyphHeight + strip;
  atlas_.coverage.assign(static_cast<size_t>(atlas_.width) * static_cast<size_t>(atlas_.height), 0);
  // Both buffers have the same width, so the glyph rows can be copied straight to the top, leaving
  // the strip's rows zero.
  std::copy(glyphTexels.begin(), glyphTexels.end(), atlas_.coverage.begin());
  const auto texel = [this](int x, int y) -> std::uint8_t& {
    return atlas_.coverage[static_cast<size_t>(y) * static_cast<size_t>(atlas_.width) +
                           static_cast<size_t>(x)];
  };

  // One empty row keeps filtering from mixing glyphs with the strip. The strip has iconPixels + 2
  // rows, so iconPixels must be at least 3 for the solid block's four rows to fit.
  const int top = glyphHeight + 1;
  for (int y = 0; y < SolidBlock; ++y)
    for (int x = 0; x < SolidBlock; ++x)
      texel(1 + x, top + y) = 255;
  // The block's centre: bilinear filtering there reads full coverage only.
  baked.solidU = (1.0f + SolidBlock * 0.5f) / static_cast<float>(atlas_.width);
  baked.solidV = (static_cast<float>(top) + SolidBlock * 0.5f) / static_cast<float>(atlas_.height);

  // Icons, each supersampled 4x4 per texel for smooth edges.
  for (size_t icon = 0; icon < IconCount; ++icon) {
    // The solid block ends before column 5, leaving a gap before the first icon at 8. With
    // 40-pixel icons the stride is 42, so the next ones start at 50, 92 and 134.
    const int left = 8 + static_cast<int>(icon) * strip;
    for (int y = 0; y < iconPixels; ++y) {
      for (int x = 0; x < iconPixels; ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) /
                            static_cast<float>(iconPixels);
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) /
                            static_cast<float>(iconPixels);
            inside += IconShapes[icon](u, v) ? 1 : 0;
          }
        }
        // Coverage is the share of the 16 samples that hit: all 16 give 255, 8 give 127.
        texel(left + x, top + y) = static_cast<std::uint8_t>(inside * 255 / 16);
      }
    }
    baked.icons[icon] = {static_cast<float>(left) / static_cast<float>(atlas_.width),
                         static_cast<float>(top) / static_cast<float>(atlas_.height),
                         static_cast<float>(left + iconPixels) / static_cast<float>(atlas_.width),
                         static_cast<float>(top + iconPixels) / static_cast<float>(atlas_.height)};
  }

  baked.heights = pixelHeights;
  baked.iconPixels = iconPixels;
  baked.ready = true;
  ++atlas_.version;
}

// Laying out from x = 0 makes the final pen position the width, kerning and trailing spaces
// included. Before the first Bake it is 0.
float HudFont::Measure(std::string_view text, TextSize size) const {
  return Lay(nullptr, text, size, 0, 0, HudColor{});
}

// Takes the top of the digit '0' in font units and scales it to pixels: 1500 units at a scale of
// 0.02 give 30. A font with no outline for '0' falls back to 0.7 of the pixel height.
float HudFont::CapHeight(TextSize size) const {
  const Baked& baked = *baked_;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_GetCodepointBox(&baked.info, '0', &x0, &y0, &x1, &y1) == 0) {
    return PixelHeight(size) * 0.7f;
  }
  return static_cast<float>(y1) * baked.scales[static_cast<size_t>(size)];
}

float HudFont::Draw(HudOverlay& overlay, std::string_view text, TextSize size, float x,
                    float y, HudColor color) const {
  return Lay(&overlay, text, size, x, y, color);
}

float HudFont::Lay(HudOverlay* overlay, std::string_view text, TextSize size, float x, float y,
                   HudColor color) const {
  const Baked& baked = *baked_;
  if (!baked.ready) return x;
  const auto index = static_cast<size_t>(size);
  const std::vector<stbtt_packedchar>& glyphs = baked.glyphs[index];
  float pen = x;
  float baseline = y;
  // 0 means no character yet, so the first one gets no kerning.
  int previous = 0;
  ForEachCharacter(text, [&](int code) {
    // Control characters, a newline among them, have no slot either and so show as '?'; there is
    // no line breaking.
    int slot = code < 128 ? baked.slots[index][static_cast<size_t>(code)] : -1;
    if (slot < 0) {
      code = '?';
      slot = baked.slots[index]['?'];
    }
    if (slot < 0) return;
    if (previous != 0) {
      pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&baked.info, previous, code)) *
             baked.scales[index];
    }
    // Holds the code really drawn, so kerning after a replaced character is that of '?'.
    previous = code;
    stbtt_aligned_quad quad;
    // Moves the pen on by the glyph's advance. The final 1 snaps the quad to whole pixels for
    // crisp type, while the pen keeps its fraction so rounding does not add up along the text.
    stbtt_GetPackedQuad(glyphs.data(), atlas_.width, atlas_.height, slot, &pen, &baseline, &quad,
                        1);
    // The glyphs were packed at the atlas's top, so normalising by the whole
    // atlas's height (icon strip included) places them right.
    if (overlay != nullptr && quad.x1 > quad.x0 && quad.y1 > quad.y0) {
      // A space has an empty quad: it has moved the pen but adds nothing here.
      overlay->quads.push_back(
          {quad.x0, quad.y0, quad.x1, quad.y1, quad.s0, quad.t0, quad.s1, quad.t1, color});
    }
  });
  return pen;
}

void HudFont::Fill(HudOverlay& overlay, float x0, float y0, float x1, float y1,
                   HudColor color) const {
  const Baked& baked = *baked_;
  // All four corners share one atlas point, so the whole rectangle samples full coverage whatever
  // its size.
  overlay.quads.push_back(
      {x0, y0, x1, y1, baked.solidU, baked.solidV, baked.solidU, baked.solidV, color});
}

void HudFont::DrawIcon(HudOverlay& overlay, Icon icon, float x0, float y0, float x1, float y1,
                       HudColor color) const {
  const Baked::IconPlace& place = baked_->icons[static_cast<size_t>(icon)];
  overlay.quads.push_back({x0, y0, x1, y1, place.u0, place.v0, place.u1, place.v1, color});
}

}  // namespace qor::player
