/*
 * Checks how a Display keeps two sizes apart: the native surface and the resolution the game
 * renders at, which is what ScreenWidth and ScreenHeight report. Setting a native size also resets
 * the render size, so a test that wants the two to differ sets the native size first. Each test
 * starts from a fresh Display.
 */
#include "engine/time/display.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor::engine {
namespace {

TEST(Display, HeadlessDefaultIsAnUprightPhone) {
  const Display display;
  EXPECT_EQ(display.ScreenWidth(), 1080);
  EXPECT_EQ(display.ScreenHeight(), 2400);
  EXPECT_EQ(display.TargetFrameRate(), -1);
  EXPECT_EQ(display.GetSleepTimeout(), SleepTimeout::SystemSetting);
}

TEST(Display, RenderResolutionChangesTheReportedScreenSize) {
  Display display;
  display.SetResolution(810, 1800);
  EXPECT_EQ(display.ScreenWidth(), 810);
  EXPECT_EQ(display.ScreenHeight(), 1800);
  EXPECT_THROW(display.SetResolution(0, 100), std::invalid_argument);
  EXPECT_THROW(display.SetResolution(100, -1), std::invalid_argument);
  EXPECT_EQ(display.ScreenWidth(), 810);  // a refused size changes nothing
}

TEST(Display, NativeSurfaceStaysBesideTheRenderResolution) {
  Display display;
  display.SetNativeSize(1440, 3200);
  EXPECT_EQ(display.ScreenWidth(), 1440);  // a new surface renders at its full size
  display.SetResolution(900, 2000);
  EXPECT_EQ(display.NativeWidth(), 1440);
  EXPECT_EQ(display.NativeHeight(), 3200);
  EXPECT_EQ(display.ScreenWidth(), 900);
  // One bad side refuses the whole call, so neither the native size nor the lower render
  // resolution set before it moves.
  EXPECT_THROW(display.SetNativeSize(0, 10), std::invalid_argument);
  EXPECT_EQ(display.NativeWidth(), 1440);
  EXPECT_EQ(display.ScreenWidth(), 900);
}

TEST(Display, SurfacePositionsMapOntoTheScreen) {
  Display display;
  display.SetResolution(900, 2000);
  // The native size is still the default 1080 by 2400, so x scales by 900/1080: 540 becomes 450,
  // and the far corner lands on the far corner.
  EXPECT_EQ(display.SurfaceToScreen({1080, 2400}), glm::vec2(900, 2000));
  EXPECT_EQ(display.SurfaceToScreen({540, 0}), glm::vec2(450, 0));
  display.SetResolution(1080, 2400);
  EXPECT_EQ(display.SurfaceToScreen({500, 7}), glm::vec2(500, 7));
}

TEST(Display, FramePacingSettings) {
  Display display;
  display.SetTargetFrameRate(60);
  display.SetVSyncCount(0);
  display.SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(display.TargetFrameRate(), 60);
  EXPECT_EQ(display.VSyncCount(), 0);
  EXPECT_EQ(display.GetSleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_THROW(display.SetVSyncCount(5), std::invalid_argument);
}

}  // namespace
}  // namespace qor::engine
