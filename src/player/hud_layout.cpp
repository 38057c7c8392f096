/*
 * Turns the HUD's state at one moment into an ordered list of quads. LayOutHud clears the overlay
 * and builds a Painter, which derives one base size from the output and has the font baked for it
 * before anything is measured; the drawing functions then place everything as fractions of that
 * base or of the screen. Call order is paint order, so a finish or pause card covers what came
 * before. Effects keep no state of their own: each is worked out from the current time and a
 * stored start time, or from the latest snapshot, and HudAnimates repeats the time tests of the
 * drawing code.
 */
#include "player/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "qor.h"

namespace qor::player {
namespace {

using Color = HudColor;

// The alpha values here are the strongest each colour gets; Faded only lowers them.
constexpr Color White{1, 1, 1, 1};
constexpr Color Panel{0.03f, 0.06f, 0.05f, 0.55f};
constexpr Color Shade{0, 0, 0, 0.45f};
constexpr Color Track{1, 1, 1, 0.18f};
constexpr Color Leaf{0.45f, 0.88f, 0.38f, 1};
constexpr Color Gold{1.0f, 0.86f, 0.3f, 1};
constexpr Color Sky{0.55f, 0.85f, 1.0f, 1};
constexpr Color Dim{1, 1, 1, 0.72f};

// At this cap the Huge type is 416 pixels high and the icons 112.
constexpr float MaxBase = 1600;            // output pixels the HUD's sizes stop growing at
// This and CheckpointSeconds are used both for drawing and in HudAnimates, so the two agree on
// when an effect ends.
constexpr double GoSeconds = 0.8;          // "Go!" after the countdown
constexpr double CheckpointSeconds = 2.4;  // the stage-complete banner

Color Faded(Color color, float alpha) {
  // Scales the colour's own alpha instead of replacing it, so Panel at half strength goes from
  // 0.55 to 0.275.
  color.a *= std::clamp(alpha, 0.0f, 1.0f);
  return color;
}

std::string Points(float points) {
  // Negative scores show as 0, and so does a NaN, because std::max keeps its first argument when
  // the comparison fails. Halves round up: 12.5 gives "13".
  return std::to_string(static_cast<long long>(std::lround(std::max(0.0f, points))));
}

// One frame's drawing: the font, the overlay and the HUD's unit sizes.
class Painter {
 public:
  Painter(HudFont& font, HudOverlay& overlay, const HudContext& context)
      : font_(font), overlay_(overlay), context_(context) {
    // Portrait windows size the HUD by their width; a wide window by its
    // height, so nothing outgrows the screen. Past a large screen's size the
    // type stops growing, so that its atlas stays within bounds.
    base_ = std::clamp(
        std::min(static_cast<float>(context.width), 0.5f * static_cast<float>(context.height)),
        64.0f, MaxBase);
    // Must come before any Cap or Measure call, which read the baked sizes. A 1280x720 output has
    // a base of min(1280, 360) = 360, giving type of 13, 17, 28 and 94 pixels and icons of 25.
    font_.Bake(
        {Round(0.036f * base_), Round(0.048f * base_), Round(0.078f * base_), Round(0.26f * base_)},
        static_cast<int>(Round(0.07f * base_)));
  }

  float Base() const { return base_; }
  float Width() const { return static_cast<float>(context_.width); }
  float Height() const { return static_cast<float>(context_.height); }
  float Cap(TextSize size) const { return font_.CapHeight(size); }
  float Measure(std::string_view text, TextSize size) const { return font_.Measure(text, size); }

  void Fill(float x0, float y0, float x1, float y1, Color color) {
    font_.Fill(overlay_, x0, y0, x1, y1, color);
  }
  void DrawIcon(Icon icon, float x, float y, float size, Color color) {
    font_.DrawIcon(overlay_, icon, x, y, x + size, y + size, color);
  }
  // Text with a soft drop shadow, so it reads over a bright sky as well.
  float Text(std::string_view text, TextSize size, float x, float baseline, Color color) {
    const float offset = std::max(1.0f, std::round(0.004f * base_));
    // The shadow goes first so the text covers it, and its alpha follows the text's, so both fade
    // together.
    font_.Draw(overlay_, text, size, x + offset, baseline + offset, Color{0, 0, 0, 0.5f * color.a});
    // Returns the end of the text itself, without the shadow's offset; DrawCounters places its
    // next counter from it.
    return font_.Draw(overlay_, text, size, x, baseline, color);
  }
  void TextRight(std::string_view text, TextSize size, float right, float baseline, Color color) {
    Text(text, size, right - Measure(text, size), baseline, color);
  }
  void TextCentred(std::string_view text, TextSize size, float centre, float baseline,
                   Color color) {
    Text(text, size, centre - 0.5f * Measure(text, size), baseline, color);
  }

 private:
  // Whole pixels let small window changes reuse the atlas: bases of 360 and 361 give the same five
  // sizes, so Bake returns early. The floor of 6 keeps type from vanishing in tiny windows.
  static float Round(float pixels) { return std::max(6.0f, std::round(pixels)); }

  // The painter only borrows these three, so it must not outlive the call that made it.
  HudFont& font_;
  HudOverlay& overlay_;
  const HudContext& context_;
  float base_ = 0;
};

// The stage, its name, the score and the bank, over the stage's progress.
float DrawTopBar(Painter& paint, const HudSnapshot& hud) {
  const float base = paint.Base();
  const float margin = 0.04f * base;
  // Text is placed by its baseline, so the capital height is added to get from a top edge down to
  // it.
  const float firstLine = margin + paint.Cap(TextSize::Small);
  const float secondLine = firstLine + 0.03f * base + paint.Cap(TextSize::Large);
  const float bottom = secondLine + 0.035f * base;
  const float bar = std::max(3.0f, std::round(0.014f * base));
  // Drawn before the texts and tall enough to back the progress bar as well.
  paint.Fill(0, 0, paint.Width(), bottom + bar, Panel);

  paint.Text("STAGE " + std::to_string(hud.level) + " OF " + std::to_string(QOR_STAGE_COUNT),
             TextSize::Small, margin, firstLine, Dim);
  paint.Text(hud.name, TextSize::Body, margin, secondLine, White);
  paint.TextRight("BANKED " + Points(hud.banked), TextSize::Small, paint.Width() - margin,
                  firstLine, Dim);
  paint.TextRight(Points(hud.score), TextSize::Large, paint.Width() - margin, secondLine, Gold);

  // Progress can arrive outside 0 to 1; unclamped, the fill would run past the screen's edge or
  // backwards.
  const float progress = std::clamp(hud.progress, 0.0f, 1.0f);
  paint.Fill(0, bottom, paint.Width(), bottom + bar, Track);
  paint.Fill(0, bottom, paint.Width() * progress, bottom + bar, Leaf);
  // The bar's lower edge, from which DrawCounters starts.
  return bottom + bar;
}

// The bag, shields and jumps left, and the sapling when one is carried.
void DrawCounters(Painter& paint, const HudSnapshot& hud, float top, double now, bool muted) {
  const float base = paint.Base();
  const float margin = 0.04f * base;
  const float icon = 0.07f * base;
  const float y = top + 0.03f * base;
  // Centres the digits on the icon: with an icon of 25 and capitals of 12, the baseline is 18.5
  // below y, leaving 6.5 above and below the digits.
  const float baseline = y + 0.5f * (icon + paint.Cap(TextSize::Body));
  float x = margin;
  // Captures x by reference and moves it on, so the order of the calls is the order from left to
  // right and a wider number pushes the later counters along.
  const auto counter = [&](Icon which, int32_t count, Color tint) {
    // The panel has to lie under the number, so its width is measured ahead of drawing. It ends
    // 0.03 of the base past the digits and the next panel starts 0.04 past them, leaving a gap of
    // 0.01.
    paint.Fill(x - 0.01f * base, y - 0.01f * base,
               x + icon + 0.01f * base + paint.Measure(std::to_string(count), TextSize::Body) +
                   0.035f * base,
               y + icon + 0.01f * base, Panel);
    paint.DrawIcon(which, x, y, icon, tint);
    x = paint.Text(std::to_string(count), TextSize::Body, x + icon + 0.015f * base, baseline,
                   White);
    x += 0.05f * base;
  };
  counter(Icon::Bag, hud.bag, Gold);
  counter(Icon::Shield, hud.shield, Sky);
  counter(Icon::Jump, hud.jumps, White);

  // The sapling and the "SOUND OFF" note share the right-hand corner, and the sapling wins. Its
  // opacity swings between 0.5 and 1 about every 1.26 seconds.
  if (hud.sapling) {
    // A gentle pulse draws the eye to what has to be planted.
    const auto pulse = static_cast<float>(0.75 + 0.25 * std::sin(now * 5.0));
    const float size = icon * 1.25f;
    const float right = paint.Width() - margin;
    paint.Fill(right - size - 0.02f * base, y - 0.02f * base, right + 0.01f * base,
               y + size + 0.005f * base, Panel);
    paint.DrawIcon(Icon::Sapling, right - size - 0.005f * base, y - 0.01f * base, size,
                   Faded(Leaf, pulse));
  } else if (muted) {
    paint.TextRight("SOUND OFF", TextSize::Small, paint.Width() - margin, baseline, Dim);
  }
}

void DrawCountdown(Painter& paint, const HudState& state, const HudSnapshot& hud, double now) {
  const float centre = 0.5f * paint.Width();
  // Puts the middle of the capitals, not the baseline, at 40% of the height.
  const float baseline = 0.4f * paint.Height() + 0.5f * paint.Cap(TextSize::Huge);
  if (hud.countdown > 0) {
    // With 2.3 seconds left this shows 3, and within is 0.3, so the alpha is 0.72. At exactly 2 it
    // shows 2 at full strength.
    const float whole = std::ceil(hud.countdown);
    const float within = hud.countdown - (whole - 1);  // 1 as a second begins .. 0 as it ends
    paint.TextCentred(std::to_string(static_cast<int>(whole)), TextSize::Huge, centre, baseline,
                      Faded(White, 0.6f + 0.4f * within));
    return;
  }
  const std::optional<double>& ended = state.CountdownEndedAt();
  // Nothing is drawn until a countdown has been seen to end; after that "Go!" fades evenly, to
  // half strength after 0.4 seconds.
  if (ended && now - *ended < GoSeconds) {
    const auto fade = static_cast<float>(1.0 - (now - *ended) / GoSeconds);
    paint.TextCentred("Go!", TextSize::Huge, centre, baseline, Faded(Leaf, fade));
  }
}

void DrawCheckpoint(Painter& paint, const HudState& state, double now) {
  // Level 0 means no stage is complete yet, so the stored time says nothing and must not be used.
  if (state.CheckpointLevel() < 1 || now - state.CheckpointAt() >= CheckpointSeconds) return;
  const auto age = static_cast<float>((now - state.CheckpointAt()) / CheckpointSeconds);
  // Fully visible for the first 1.92 of the 2.4 seconds, then fading out over the last 0.48; at
  // age 0.9 the alpha is 0.5.
  const float alpha = age < 0.8f ? 1.0f : (1.0f - age) / 0.2f;
  const float base = paint.Base();
  const float centre = 0.5f * paint.Width();
  const float top = 0.27f * paint.Height();
  const float bottom = top + paint.Cap(TextSize::Large) + 0.08f * base;
  paint.Fill(0, top, paint.Width(), bottom, Faded(Panel, alpha));
  paint.TextCentred("STAGE " + std::to_string(state.CheckpointLevel()) + " COMPLETE",
                    TextSize::Large, centre, top + 0.04f * base + paint.Cap(TextSize::Large),
                    Faded(Gold, alpha));
}

void DrawRewards(Painter& paint, const HudState& state, double now) {
  for (const FloatingReward& reward : state.Rewards()) {
    // A reward stamped later than now counts as just shown instead of getting a negative age.
    const auto age =
        static_cast<float>(std::max(0.0, now - reward.shownAt) / HudState::RewardSeconds);
    // Faded rewards stay in the list until Expire removes them, so they are skipped here.
    if (age >= 1) continue;
    const float x = reward.x * paint.Width();
    // Rises by 8% of the screen's height over its life. The fade is slow at first: halfway
    // through, 1 - 0.25 leaves 0.75.
    const float y = reward.y * paint.Height() - age * 0.08f * paint.Height();
    paint.TextCentred("+" + Points(reward.points), TextSize::Large, x, y,
                      Faded(reward.planting ? Leaf : Gold, 1 - age * age));
  }
}

// A card in the middle of a dimmed screen: a title and up to three lines.
void DrawCard(Painter& paint, std::string_view title, Color titleColor,
              std::initializer_list<std::pair<std::string, TextSize>> lines) {
  const float base = paint.Base();
  const float gap = 0.045f * base;
  // Adds up the same gaps and capital heights that the baselines step through below, plus a
  // closing gap, so the last line ends one gap above the card's lower edge. Change both together.
  float height = gap + paint.Cap(TextSize::Large);
  for (const auto& line : lines)
    height += gap + paint.Cap(line.second);
  height += gap;
  const float left = 0.1f * paint.Width();
  const float right = 0.9f * paint.Width();
  const float top = 0.5f * (paint.Height() - height);
  // Covers the whole screen, dimming everything drawn earlier in the frame; the card goes on top.
  paint.Fill(0, 0, paint.Width(), paint.Height(), Shade);
  paint.Fill(left, top, right, top + height, Color{0.05f, 0.09f, 0.07f, 0.9f});
  paint.Fill(left, top, right, top + std::max(2.0f, 0.01f * base), titleColor);
  const float centre = 0.5f * paint.Width();
  float baseline = top + gap + paint.Cap(TextSize::Large);
  paint.TextCentred(title, TextSize::Large, centre, baseline, titleColor);
  for (const auto& [text, size] : lines) {
    baseline += gap + paint.Cap(size);
    paint.TextCentred(text, size, centre, baseline, size == TextSize::Small ? Dim : White);
  }
}

void DrawFinish(Painter& paint, const FinishCard& finish) {
  if (finish.win) {
    DrawCard(paint, "Journey complete!", Leaf,
             {{"All ten stages run", TextSize::Body},
              {"Score " + Points(finish.score), TextSize::Large},
              {"Close the window to leave", TextSize::Small}});
  } else {
    DrawCard(paint, "Run over", Gold,
             {{"Reached stage " + std::to_string(finish.level), TextSize::Body},
              {"Score " + Points(finish.score), TextSize::Large},
              {"Close the window to leave", TextSize::Small}});
  }
}

}  // namespace

void LayOutHud(const HudState& state, HudFont& font, const HudContext& context,
               HudOverlay& overlay) {
  overlay.Clear();
  // Points at the font's own atlas, so the font must outlive every use of the overlay. It is set
  // before the size check, so an output with no area gets a valid atlas and no quads.
  overlay.atlas = &font.Atlas();
  if (context.width < 1 || context.height < 1) return;
  Painter paint(font, overlay, context);
  overlay.atlas = &font.Atlas();

  // Before the first snapshot these three parts are left out, while the banner, rewards and cards
  // can still appear.
  if (const std::optional<HudSnapshot>& hud = state.Snapshot()) {
    const float below = DrawTopBar(paint, *hud);
    DrawCounters(paint, *hud, below, context.now, context.muted);
    DrawCountdown(paint, state, *hud, context.now);
  }
  DrawCheckpoint(paint, state, context.now);
  DrawRewards(paint, state, context.now);
  // A finished run takes precedence over a pause, so at most one card is shown.
  if (const std::optional<FinishCard>& finish = state.Finish()) {
    DrawFinish(paint, *finish);
  } else if (context.paused) {
    DrawCard(
        paint, "Paused", Sky,
        {{"Press P to play on", TextSize::Body}, {"Space jumps, arrows steer", TextSize::Small}});
  }
}

// Uses the same limits as DrawCountdown, DrawCheckpoint and DrawRewards, so it turns false just
// when they stop drawing; a change to one side needs the other. Rewards are checked by age, so the
// answer does not depend on Expire having run.
bool HudAnimates(const HudState& state, double now) {
  const std::optional<double>& ended = state.CountdownEndedAt();
  if (ended && now - *ended < GoSeconds) return true;
  if (state.CheckpointLevel() >= 1 && now - state.CheckpointAt() < CheckpointSeconds) return true;
  return std::any_of(state.Rewards().begin(), state.Rewards().end(), [now](const FloatingReward& r) {
    return now - r.shownAt < HudState::RewardSeconds;
  });
}

}  // namespace qor::player
