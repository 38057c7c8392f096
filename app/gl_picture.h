#pragma once
// What `qor shot` draws into: a surfaceless EGL display with an OpenGL ES
// 3.0 context current on the calling thread (Mesa's software renderer unless
// someone has chosen otherwise, so that pictures look the same on every
// machine), and a framebuffer of the picture's size that is read back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qor::app {

class GlPicture {
 public:
  // The context and a framebuffer of width x height; null, with `whyNot`
  // set, when EGL has no surfaceless OpenGL ES 3 context or the driver no
  // framebuffer of that size.
  static std::unique_ptr<GlPicture> Create(int width, int height, std::string& whyNot);
  ~GlPicture();
  GlPicture(const GlPicture&) = delete;
  GlPicture& operator=(const GlPicture&) = delete;

  unsigned Framebuffer() const { return framebuffer_; }
  // RGBA, rows from the top.
  std::vector<std::uint8_t> ReadRgba() const;
  // The GL driver's name for its renderer.
  std::string RendererName() const;

 private:
  GlPicture() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qor::app
