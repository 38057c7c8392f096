#include "player/hud_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace qor::player {
namespace {

constexpr const char* Hud =
    R"({"type":"hud","name":"Green Avenue","score":12.0,"banked":40.0,"level":2,"bag":3,)"
    R"("missed":0,"shield":2,"jumps":1,"progress":0.5,"countdown":0.0,"sapling":false})";

class HudLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = FindHudFontFile();
    // A fatal failure in SetUp keeps the test body from running, where the font would be a null
    // pointer.
    ASSERT_FALSE(path.empty()) << "no font of the Debian font packages; run scripts/setup";
    font = std::make_unique<HudFont>(path);
  }

  HudOverlay Lay(const HudState& state, HudContext context = {540, 1200, 10.0}) {
    HudOverlay overlay;
    LayOutHud(state, *font, context, overlay);
    return overlay;
  }

  // The atlas's coverage at a quad's centre texel.
  int CoverageAt(const HudQuad& quad) const {
    const HudAtlas& atlas = font->Atlas();
    const int x =
        std::clamp(static_cast<int>(0.5f * (quad.u0 + quad.u1) * atlas.width), 0, atlas.width - 1);
    const int y = std::clamp(static_cast<int>(0.5f * (quad.v0 + quad.v1) * atlas.height), 0,
                             atlas.height - 1);
    return atlas.coverage[static_cast<size_t>(y * atlas.width + x)];
  }

  // How many times `overlay` paints `text` at `size`: runs of quads with the
  // atlas cells the font draws that text's characters from, in order.
  int Paints(const HudOverlay& overlay, std::string_view text, TextSize size) const {
    HudOverlay glyphs;
    font->Draw(glyphs, text, size, 0, 0, HudColor{});
    const auto sameCell = [](const HudQuad& a, const HudQuad& b) {
      return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
    };
    int found = 0;
    for (auto at = overlay.quads.begin(); at != overlay.quads.end(); ++at) {
      at = std::search(at, overlay.quads.end(), glyphs.quads.begin(), glyphs.quads.end(), sameCell);
      if (at == overlay.quads.end()) break;
      ++found;
    }
    return found;
  }

  std::unique_ptr<HudFont> font;
};

TEST_F(HudLayoutTest, NothingBeforeTheFirstSnapshot) {
  const HudOverlay overlay = Lay(HudState());
  EXPECT_TRUE(overlay.quads.empty());
}

TEST_F(HudLayoutTest, ASnapshotGivesQuadsInsideTheOutputOverACoveredAtlas) {
  HudState state;
  state.Receive(Hud, 9.0);
  const HudOverlay overlay = Lay(state);
  ASSERT_EQ(overlay.atlas, &font->Atlas());
  ASSERT_GT(overlay.quads.size(), 40u);  // the stage's name alone has 12 characters
  for (const HudQuad& quad : overlay.quads) {
    EXPECT_LE(quad.x0, quad.x1);
    EXPECT_LE(quad.y0, quad.y1);
    EXPECT_GE(quad.x0, -1.0f);
    EXPECT_LE(quad.x1, 541.0f);
    EXPECT_GE(quad.y0, -1.0f);
    EXPECT_LE(quad.y1, 1201.0f);
    for (const float uv : {quad.u0, quad.v0, quad.u1, quad.v1}) {
      EXPECT_GE(uv, 0.0f);
      EXPECT_LE(uv, 1.0f);
    }
  }
  // Solid rectangles (the bar, the progress) read the fully covered block.
  const auto solid = std::find_if(overlay.quads.begin(), overlay.quads.end(),
                                  [](const HudQuad& q) { return q.u0 == q.u1; });
  ASSERT_NE(solid, overlay.quads.end());
  EXPECT_EQ(CoverageAt(*solid), 255);
  // The top bar spans the width, in the top tenth of the screen.
  EXPECT_FLOAT_EQ(solid->x0, 0);
  EXPECT_FLOAT_EQ(solid->x1, 540);
  EXPECT_LT(solid->y1, 120);
}

// The score and the bank are both two digits in the fixture, so only the
// painted characters tell them apart: the big gold figure is the score.
TEST_F(HudLayoutTest, TheLargeFigureIsTheScoreAndTheBankIsSmall) {
  HudState state;
  state.Receive(Hud, 9.0);
  const HudOverlay overlay = Lay(state);
  EXPECT_EQ(Paints(overlay, "12", TextSize::Large), 2);  // the figure and its shadow
  EXPECT_EQ(Paints(overlay, "40", TextSize::Large), 0);
  EXPECT_EQ(Paints(overlay, "BANKED 40", TextSize::Small), 2);
}

// The stage count comes from the interface; a run is ten stages.
TEST_F(HudLayoutTest, TheTopBarCountsTheStageOfTheRun) {
  HudState state;
  state.Receive(Hud, 9.0);
  EXPECT_EQ(Paints(Lay(state), "STAGE 2 OF 10", TextSize::Small), 2);
}

TEST_F(HudLayoutTest, TheProgressBarFillsWithTheStage) {
  const auto fillWidth = [this](float progress) {
    HudState state;
    state.Receive(R"({"type":"hud","name":"A","progress":)" + std::to_string(progress) + "}", 0);
    const HudOverlay overlay = Lay(state);
    // The progress is the one solid quad starting at x 0 that is not full width.
    float width = 0;
    for (const HudQuad& q : overlay.quads) {
      if (q.u0 == q.u1 && q.x0 == 0 && q.x1 < 540) width = q.x1;
    }
    return width;
  };
  EXPECT_FLOAT_EQ(fillWidth(0.25f), 135);
  EXPECT_FLOAT_EQ(fillWidth(0.75f), 405);
  EXPECT_FLOAT_EQ(fillWidth(-1.0f), 0);
}

TEST_F(HudLayoutTest, TheCountdownRewardsAndCardsAddToTheHud) {
  HudState state;
  state.Receive(Hud, 0);
  const size_t plain = Lay(state).quads.size();

  HudState counting;
  counting.Receive(R"({"type":"hud","name":"Green Avenue","countdown":2.5})", 0);
  EXPECT_GT(Lay(counting).quads.size(),
            Lay([] {
              HudState s;
              s.Receive(R"({"type":"hud","name":"Green Avenue","countdown":0})", 0);
              return s;
            }())
                .quads.size());

  state.Receive(R"({"type":"reward","points":25.0,"planting":true,"x":0.5,"y":0.6})", 9.8);
  const HudOverlay rewarded = Lay(state);
  EXPECT_GE(rewarded.quads.size(), plain + 3);  // "+25", with its shadow
  // The reward floats near where it was earned.
  const HudQuad& last = rewarded.quads.back();
  EXPECT_NEAR(0.5f * (last.x0 + last.x1), 270, 60);
  EXPECT_NEAR(last.y1, 0.6f * 1200, 120);

  HudContext paused{540, 1200, 10.0, true};
  EXPECT_GT(Lay(state, paused).quads.size(), rewarded.quads.size());
  state.Receive(R"({"type":"finish","score":52.0,"level":2,"win":false})", 10);
  EXPECT_GT(Lay(state).quads.size(), rewarded.quads.size());
}

TEST_F(HudLayoutTest, TheFontIsBakedForTheOutputSizeOnlyWhenItChanges) {
  HudState state;
  state.Receive(Hud, 0);
  Lay(state);
  // The version tells one bake from the next: it must stay the same for a second layout of equal
  // size and change once the output doubles.
  const uint32_t version = font->Atlas().version;
  Lay(state);
  EXPECT_EQ(font->Atlas().version, version);
  const float small = font->PixelHeight(TextSize::Body);
  Lay(state, HudContext{1080, 2400, 10.0});
  EXPECT_NE(font->Atlas().version, version);
  EXPECT_NEAR(font->PixelHeight(TextSize::Body), 2 * small, 1.0f);
}

TEST_F(HudLayoutTest, AHugeOutputStillFitsTheAtlas) {
  HudState state;
  state.Receive(Hud, 0);
  // This snapshot replaces the first one and brings in the countdown. Glyphs that simply grew with
  // a 16384 pixel output would burst the atlas, so the baked sizes have to stop growing while the
  // HUD is still laid out.
  state.Receive(R"({"type":"hud","name":"A","countdown":2})", 0);
  EXPECT_FALSE(Lay(state, HudContext{16384, 16384, 1.0}).quads.empty());
  EXPECT_LE(font->Atlas().width, 4096);
}

TEST_F(HudLayoutTest, AnEmptyOutputDrawsNothing) {
  HudState state;
  state.Receive(Hud, 0);
  // The state holds a snapshot, so it is the empty output alone that leaves nothing to draw.
  EXPECT_TRUE(Lay(state, HudContext{0, 0, 0}).quads.empty());
}

TEST(HudFont, MeasuresWhatItDrawsAndDrawsUnknownCharactersAsQuestionMarks) {
  HudFont font(FindHudFontFile());
  font.Bake({12, 16, 24, 60}, 16);
  HudOverlay overlay;
  const float end = font.Draw(overlay, "Stage 1", TextSize::Body, 10, 30, HudColor{});
  EXPECT_FLOAT_EQ(end - 10, font.Measure("Stage 1", TextSize::Body));
  EXPECT_EQ(overlay.quads.size(), 6u);  // the space has no quad
  overlay.Clear();
  font.Draw(overlay, "\xc3\xa9t\xc3\xa9", TextSize::Body, 0, 30, HudColor{});  // "été"
  EXPECT_EQ(overlay.quads.size(), 3u);
  EXPECT_FLOAT_EQ(font.Measure("\xc3\xa9", TextSize::Body), font.Measure("?", TextSize::Body));
  // The big size has digits only (and a few signs): letters become '?'.
  EXPECT_FLOAT_EQ(font.Measure("x", TextSize::Huge), font.Measure("?", TextSize::Huge));
  EXPECT_GT(font.Measure("3", TextSize::Huge), 2 * font.Measure("3", TextSize::Body));
}

TEST(HudFont, RefusesAFileThatIsNoFont) {
  EXPECT_THROW(HudFont("/nonexistent/font.ttf"), std::runtime_error);
  // This file can be opened but not parsed as a font, a different failure from the missing one
  // above, reported by the same exception type.
  EXPECT_THROW(HudFont(std::string(QOR_TEST_DATA_DIR) + "/hud_font_test_not_a_font.txt"),
               std::runtime_error);
}

// What moves by itself on a paused game's picture, at seconds after what
// started it: the player draws the picture again only while one does.
TEST(HudAnimates, WhileABannerOrARewardIsShowing) {
  struct Case {
    const char* what;
    const char* message;  // received at 10 s, after a snapshot still counting down at 9 s
    double at;            // seconds after 10
    bool animates;
  };
  const Case cases[] = {
      {"nothing new", nullptr, 0.1, false},
      {"a reward floating up", R"({"type":"reward","points":1.0,"planting":false,"x":0.5,"y":0.5})", 0.5, true},
      {"a reward that has faded", R"({"type":"reward","points":1.0,"planting":false,"x":0.5,"y":0.5})", 1.2, false},
      {"the stage banner", R"({"type":"checkpoint","score":3.0,"level":1,"win":false})", 2.0, true},
      {"the stage banner gone", R"({"type":"checkpoint","score":3.0,"level":1,"win":false})", 2.5, false},
      {"Go! after the countdown", R"({"type":"hud","name":"Green Avenue","countdown":0.0})", 0.5, true},
      {"Go! gone", R"({"type":"hud","name":"Green Avenue","countdown":0.0})", 0.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudState state;
    state.Receive(R"({"type":"hud","name":"Green Avenue","countdown":1.0})", 9);
    if (c.message != nullptr) state.Receive(c.message, 10);
    state.Expire(10 + c.at);
    EXPECT_EQ(HudAnimates(state, 10 + c.at), c.animates);
  }
}

}  // namespace
}  // namespace qor::player
