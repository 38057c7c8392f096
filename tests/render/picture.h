#pragma once
// A rendered frame for the picture tests: drawn by the OpenGL ES renderer on
// the surfaceless context into an offscreen image and read back, with the
// colour questions a person would ask of it. Where the machine has no
// OpenGL ES 3 context the tests that need one are skipped.

#include <cstdint>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/scene.h"
#include "render/gl/renderer.h"
#include "render/overlay.h"

namespace qor::testing {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row 0 at the top

  // The mean colour (0..1, alpha 1) of the box between fractions of the
  // width and height, y from the top.
  engine::Color Mean(float x0, float y0, float x1, float y1) const;
  // The mean of a square of `radius` pixels round a pixel (x right, y down).
  engine::Color MeanAround(int x, int y, int radius) const;
};

// Writes the picture as NAME.png into the folder QOR_TEST_PICTURES names,
// when it is set, for a person to look at; otherwise does nothing.
void Keep(const Picture& picture, const std::string& name);

// Colour distance, red, green and blue only.
float Distance(const engine::Color& a, const engine::Color& b);

// Where a world point falls in the picture: pixels, x right, y down.
glm::vec3 PixelOf(const engine::Scene& scene, const Picture& picture, const glm::vec3& world);

// A context and a renderer shared by the tests of one binary.
class PictureMaker {
 public:
  // Null, with the reason in `whyNot`, when there is no OpenGL ES 3 context.
  static PictureMaker* Get(std::string& whyNot);

  // The scene's current frame at width x height, with an overlay (may be null).
  Picture Render(const engine::Scene& scene, int width, int height,
                 const render::Overlay* overlay = nullptr);

  // The renderer the pictures are drawn with (its context is current).
  render::gl::Renderer& Renderer();

 private:
  struct Parts;
  PictureMaker() = default;
  std::shared_ptr<Parts> parts_;
};

// Tests that draw pictures: skipped, with the reason, where there is no
// OpenGL ES 3 context.
class PictureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    maker = PictureMaker::Get(whyNot);
    if (maker == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context here: " << whyNot;
  }

  PictureMaker* maker = nullptr;
};

}  // namespace qor::testing
