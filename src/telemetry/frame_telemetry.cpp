#include "telemetry/frame_telemetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

constexpr int32_t MaxRenderWidth = 900;
constexpr int32_t MinRenderWidth = 640;
constexpr float SlowFrameMs = 25;  // a p95 above this lowers the resolution
constexpr float DownscaleFactor = 0.85f;
constexpr size_t P95Index = 570;      // the 571st shortest of the window's 600 frames
constexpr float ShadowDistance = 38;  // world units from the camera

// Nearest integer, halves to the even neighbour (the default rounding mode).
int32_t RoundHalfEven(float value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

void FrameTelemetry::OnStart() {
  width_ = std::min(GetScene().GetDisplay().ScreenWidth(), MaxRenderWidth);
  Resize();
  GetScene().Render().shadowDistance = ShadowDistance;
}

void FrameTelemetry::Resize() {
  engine::Display& display = GetScene().GetDisplay();
  const float aspect =
      static_cast<float>(display.ScreenHeight()) / static_cast<float>(display.ScreenWidth());
  display.SetResolution(width_, RoundHalfEven(aspect * static_cast<float>(width_)));
}

void FrameTelemetry::OnFrame() {
  if (!pictures_) Sample(GetScene().Clock().UnscaledDeltaTime());
}

void FrameTelemetry::SamplePicture(float seconds) {
  pictures_ = true;
  Sample(seconds);
}

void FrameTelemetry::Sample(float frameSeconds) {
  if (warmup_ > 0) {
    warmup_ -= frameSeconds;
    return;
  }
  samples_[static_cast<size_t>(count_++)] = frameSeconds * 1000;
  if (count_ < WindowFrames) return;
  Report();
  count_ = 0;  // windows do not overlap
}

void FrameTelemetry::Report() {
  const float sum = std::accumulate(samples_.begin(), samples_.end(), 0.0f);
  std::sort(samples_.begin(), samples_.end());
  const float p95 = samples_[P95Index];
  const float fps = 600000 / sum;

  const engine::Display& display = GetScene().GetDisplay();
  char line[128];
  std::snprintf(line, sizeof line, "QOR_FRAME_SAMPLE fps=%.1f p95_ms=%.1f render=%dx%d",
                static_cast<double>(fps), static_cast<double>(p95), display.ScreenWidth(),
                display.ScreenHeight());
  engine::LogInfo(line);

  if (p95 <= SlowFrameMs) return;
  if (width_ > MinRenderWidth) {
    width_ = std::max(MinRenderWidth, RoundHalfEven(static_cast<float>(width_) * DownscaleFactor));
    Resize();
  } else {
    // With the resolution at its floor the sun's depth map is what is left
    // to spare: a phone's GPU draws and reads it every frame.
    int& quality = GetScene().Render().shadowQuality;
    quality = std::max(quality - 1, 0);
  }
}

void FrameTelemetry::OnApplicationPause(bool) {
  // Resetting the count is enough, since stale samples are overwritten before Report reads them.
  count_ = 0;
  warmup_ = WarmupSeconds;
}

}  // namespace qor
