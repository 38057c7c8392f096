/*
 * Draws scenes into offscreen images with one renderer kept for the whole process, and measures
 * colours in the pixels read back. Render and Renderer rely on Get having succeeded first. PixelOf
 * turns a world point into the pixel coordinates MeanAround takes, and MeanAround turns those into
 * the fractions Mean works in.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/offscreen_image.h"
#include "app/png_file.h"
#include "app/surfaceless_context.h"
#include "engine/components/camera.h"
#include "render/gl/renderer.h"

namespace qor::testing {

engine::Color Picture::Mean(float x0, float y0, float x1, float y1) const {
  // Left and top are inclusive, right and bottom exclusive. The clamps keep at least one pixel in
  // the box, so the count below is never zero: at width 108, 0.3 to 0.7 covers columns 32 to 74.
  const int left = std::clamp(static_cast<int>(x0 * static_cast<float>(width)), 0, width - 1);
  const int right = std::clamp(static_cast<int>(x1 * static_cast<float>(width)), left + 1, width);
  const int top = std::clamp(static_cast<int>(y0 * static_cast<float>(height)), 0, height - 1);
  const int bottom = std::clamp(static_cast<int>(y1 * static_cast<float>(height)), top + 1, height);
  double sum[3] = {0, 0, 0};
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const size_t at =
          (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      for (int c = 0; c < 3; ++c)
        sum[c] += rgba[at + static_cast<size_t>(c)];
    }
  }
  const double count = static_cast<double>((right - left) * (bottom - top)) * 255.0;
  return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
          static_cast<float>(sum[2] / count), 1};
}

// Adding 1 makes up for Mean's exclusive far edges: radius 2 asks for 5 x 5 pixels, radius 0 for
// one.
engine::Color Picture::MeanAround(int x, int y, int radius) const {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  return Mean(static_cast<float>(x - radius) / w, static_cast<float>(y - radius) / h,
              static_cast<float>(x + radius + 1) / w, static_cast<float>(y + radius + 1) / h);
}

void Keep(const Picture& picture, const std::string& name) {
  const char* folder = std::getenv("QOR_TEST_PICTURES");
  // An empty value counts as unset.
  if (folder == nullptr || *folder == '\0') return;
  app::WritePng(std::string(folder) + "/" + name + ".png", picture.width, picture.height,
                picture.rgba);
}

float Distance(const engine::Color& a, const engine::Color& b) {
  const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return std::sqrt(r * r + g * g + bl * bl);
}

glm::vec3 PixelOf(const engine::Scene& scene, const Picture& picture, const glm::vec3& world) {
  const glm::vec3 viewport = scene.MainCamera()->WorldToViewportPoint(world);
  // Viewport y counts up from the bottom, so it is flipped: 0.25 at height 240 becomes 180. Points
  // out of view are not clamped.
  return {viewport.x * static_cast<float>(picture.width),
          (1.0f - viewport.y) * static_cast<float>(picture.height), viewport.z};
}

// The renderer is declared last so that it is destroyed first, while its context still exists.
struct PictureMaker::Parts {
  std::unique_ptr<app::SurfacelessContext> context;
  std::optional<render::gl::Renderer> renderer;
};

PictureMaker* PictureMaker::Get(std::string& whyNot) {
  // Creation is tried once; a failure is remembered with its reason for later callers.
  static std::string reason;
  static std::unique_ptr<PictureMaker> maker = [] {
    auto made = std::unique_ptr<PictureMaker>(new PictureMaker());
    made->parts_ = std::make_shared<Parts>();
    made->parts_->context = app::SurfacelessContext::Create(reason);
    if (!made->parts_->context) return std::unique_ptr<PictureMaker>();
    made->parts_->renderer.emplace();
    return made;
  }();
  whyNot = reason;
  return maker.get();
}

Picture PictureMaker::Render(const engine::Scene& scene, int width, int height,
                             const render::Overlay* overlay) {
  app::OffscreenImage image(width, height);
  parts_->renderer->Render(scene, width, height, overlay, image.Framebuffer());
  return {width, height, image.ReadRgba()};
}

render::gl::Renderer& PictureMaker::Renderer() {
  return *parts_->renderer;
}

}  // namespace qor::testing
