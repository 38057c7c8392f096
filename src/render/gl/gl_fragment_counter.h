#pragma once
// Counts the fragments a pass shades, for the phone budget's figures:
// OpenGL ES 3 has no query that counts samples, so while counting, each
// fragment that passes the depth test adds one to the stencil value of its
// pixel, and the stencil is summed afterwards, bit by bit, through a
// colour image read back. Only for measuring: the pass must be drawn with
// one sample a pixel into a depth-and-stencil attachment, and the
// read-back stalls the GPU.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/gl/gl_program.h"

namespace qor::render::gl {

class FragmentCounter {
 public:
  // Needs the renderer's context current.
  FragmentCounter();
  ~FragmentCounter();
  FragmentCounter(const FragmentCounter&) = delete;
  FragmentCounter& operator=(const FragmentCounter&) = delete;

  // From now on each fragment drawn into the bound framebuffer (cleared
  // stencil first) adds one to its pixel's stencil value, up to 255.
  static void Start();
  // Counting off; the sum of the stencil values of `image`, a width x
  // height depth-and-stencil renderbuffer (GL_RENDERBUFFER) or texture
  // (GL_TEXTURE_2D). Leaves its own framebuffer bound.
  long long Finish(GLenum kind, GLuint image, int width, int height);

 private:
  std::unique_ptr<Program> program_;
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint array_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace qor::render::gl
