#pragma once
// What `qor shot` draws into: a surfaceless EGL display with an OpenGL ES
// 3.0 context current on the calling thread (Mesa's software renderer unless
// someone has chosen otherwise, so that pictures look the same on every
// machine), and a framebuffer of the picture's size that is read back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/offscreen_image.h"
#include "app/surfaceless_context.h"

namespace qor::app {

class GlPicture {
 public:
  // The context and a framebuffer of width x height; null, with `whyNot`
  // set, when EGL has no surfaceless OpenGL ES 3 context or the driver no
  // framebuffer of that size.
  static std::unique_ptr<GlPicture> Create(int width, int height, std::string& whyNot);

  unsigned Framebuffer() const { return image_->Framebuffer(); }
  // RGBA, rows from the top.
  std::vector<std::uint8_t> ReadRgba() const { return image_->ReadRgba(); }
  // The GL driver's name for its renderer.
  std::string RendererName() const { return context_->RendererName(); }

 private:
  GlPicture() = default;

  // Declared first so that the image goes before its context.
  std::unique_ptr<SurfacelessContext> context_;
  std::optional<OffscreenImage> image_;
};

}  // namespace qor::app
