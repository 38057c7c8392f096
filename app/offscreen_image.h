#pragma once
// An image to render into without a window, read back as 8-bit RGBA rows,
// top row first (as a PNG stores them).

#include <cstdint>
#include <vector>

namespace qor::app {

class OffscreenImage {
 public:
  // Needs a current GLES 3 context; throws std::runtime_error when the
  // driver has no framebuffer of that size.
  OffscreenImage(int width, int height);
  ~OffscreenImage();
  OffscreenImage(const OffscreenImage&) = delete;
  OffscreenImage& operator=(const OffscreenImage&) = delete;

  unsigned Framebuffer() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // width x height x 4 bytes, row 0 at the top.
  std::vector<std::uint8_t> ReadRgba() const;

 private:
  int width_;
  int height_;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
};

}  // namespace qor::app
