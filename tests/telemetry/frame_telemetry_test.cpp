#include "telemetry/frame_telemetry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "support/log_capture.h"

namespace qor {
namespace {

// A scene with a 1080 x 2400 screen and the telemetry on one node.
class FrameTelemetryTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  FrameTelemetry& telemetry = scene.CreateNode("World").AddComponent<FrameTelemetry>();
  testing::LogCapture log;

  // Frames of `seconds` each; returns the lines logged meanwhile.
  std::vector<std::string> Frames(int count, float seconds) {
    const size_t before = log.Lines().size();
    for (int i = 0; i < count; ++i)
      scene.RunFrame(seconds);
    return {log.Lines().begin() + static_cast<std::ptrdiff_t>(before), log.Lines().end()};
  }
  // Runs out the three seconds of warm-up.
  void WarmUp() { Frames(3, 1.0f); }
  std::string Render() const {
    return std::to_string(scene.GetDisplay().ScreenWidth()) + "x" +
           std::to_string(scene.GetDisplay().ScreenHeight());
  }
};

TEST_F(FrameTelemetryTest, CapsTheRenderWidthAndShadowsAtStart) {
  scene.RunFrame(0.016f);
  // The cap keeps the screen's shape: 900 * 2400 / 1080 = 2000.
  EXPECT_EQ(Render(), "900x2000");
  EXPECT_EQ(scene.Render().shadowDistance, 38.0f);
}

TEST_F(FrameTelemetryTest, SteadyWindowReportsFpsAndP95WithoutDownscale) {
  WarmUp();
  EXPECT_TRUE(Frames(599, 0.02f).empty());
  EXPECT_EQ(Frames(1, 0.02f),
            (std::vector<std::string>{"QOR_FRAME_SAMPLE fps=50.0 p95_ms=20.0 render=900x2000"}));
  EXPECT_EQ(telemetry.Width(), 900);
}

// The height follows the current screen's aspect, rounded at every step.
TEST_F(FrameTelemetryTest, SlowWindowsLowerTheWidthStepByStepToTheFloor) {
  WarmUp();
  std::vector<std::string> renders;
  for (int window = 0; window < 4; ++window) {
    // 30 slow frames in 600 are exactly 5%, just enough for p95 to read 40 ms. The width goes from
    // 900 to 765 to 650, a factor of 0.85 each time; the next step would be about 552, so it stops
    // at 640.
    Frames(570, 0.01f);
    const std::vector<std::string> lines = Frames(30, 0.04f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("p95_ms=40.0"), std::string::npos) << lines[0];
    renders.push_back(Render());
  }
  EXPECT_EQ(renders, (std::vector<std::string>{"765x1700", "650x1444", "640x1422", "640x1422"}));
}

// Only once the width is at its floor do slow windows lower the shadows,
// a step a window, and never below the lowest quality.
TEST_F(FrameTelemetryTest, SlowWindowsAtTheFloorLowerTheShadowQuality) {
  WarmUp();
  std::vector<std::pair<std::string, int>> steps;
  for (int window = 0; window < 6; ++window) {
    Frames(570, 0.01f);
    Frames(30, 0.04f);
    steps.emplace_back(Render(), scene.Render().shadowQuality);
  }
  EXPECT_EQ(steps, (std::vector<std::pair<std::string, int>>{{"765x1700", 2},
                                                             {"650x1444", 2},
                                                             {"640x1422", 2},
                                                             {"640x1422", 1},
                                                             {"640x1422", 0},
                                                             {"640x1422", 0}}));
  Frames(600, 0.01f);  // a smooth window gives nothing back
  EXPECT_EQ(scene.Render().shadowQuality, 0);
}

TEST_F(FrameTelemetryTest, FewSlowFramesDoNotLowerTheWidth) {
  WarmUp();
  // With one slow frame fewer, p95 stays at 10 ms. The mean frame is then about 34 ms, so the
  // width follows p95 and not the mean.
  Frames(571, 0.01f);
  const std::vector<std::string> lines = Frames(29, 0.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("p95_ms=10.0"), std::string::npos) << lines[0];
  EXPECT_EQ(Render(), "900x2000");
}

TEST_F(FrameTelemetryTest, PauseDiscardsThePartialWindowAndWarmsUpAgain) {
  WarmUp();
  Frames(300, 0.02f);
  scene.HostCommands().PostApplicationPause(true);
  EXPECT_TRUE(Frames(2, 1.0f).empty());  // still warming up
  Frames(1, 1.0f);                       // warm-up over
  // Had the 300 frames from before the pause been kept, a line would appear about halfway through
  // these.
  EXPECT_TRUE(Frames(599, 0.02f).empty());
  EXPECT_EQ(Frames(1, 0.02f).size(), 1u);
}

}  // namespace
}  // namespace qor
