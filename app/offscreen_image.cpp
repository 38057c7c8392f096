/*
 * Renders into a framebuffer backed by a renderbuffer and copies its pixels out. The constructor
 * makes both GL objects or throws, ReadRgba reads them back and turns the rows over, and the
 * destructor deletes them. The GL calls throughout need the context that made the objects to be
 * current.
 */
#include "app/offscreen_image.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>

namespace qor::app {

OffscreenImage::OffscreenImage(int width, int height) : width_(width), height_(height) {
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Unbound before the check below, so neither outcome leaves this framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // The destructor does not run for an object that was never made.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    throw std::runtime_error("the driver cannot render an image of that size");
  }
}

OffscreenImage::~OffscreenImage() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
}

std::vector<std::uint8_t> OffscreenImage::ReadRgba() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows follow each other without padding, as the buffer's size assumes. The setting stays in the
  // context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL counts rows from the bottom.
  for (int y = 0; y < height_ / 2; ++y) {
    // With a height of 5, rows 0 and 4 swap, then 1 and 3; row 2 is already in place.
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
  }
  return pixels;
}

}  // namespace qor::app
