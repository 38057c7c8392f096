/*
 * Turns the stencil values left by a pass into one number. Start arms the stencil test so that
 * fragments increment their pixel; after the pass, Finish attaches the caller's image to its own
 * framebuffer, draws a full-screen triangle once for each stencil bit to rebuild the values in
 * red, reads that back and adds it up. The stencil operation set by Start stays in force through
 * Finish, which therefore masks stencil writes.
 */
#include "render/gl/gl_fragment_counter.h"

#include <stdexcept>

#include "render/gl/gl_abandon.h"
#include "render/gl/gl_shaders.h"

namespace qor::render::gl {
namespace {

// Writes 2^bit / 255 into red where the stencil has that bit: added up over
// the eight bits, red holds the stencil value itself.
constexpr const char* BitFragment = R"(#version 300 es
precision highp float;
uniform float u_value;
out vec4 o_color;
void main() { o_color = vec4(u_value, 0.0, 0.0, 1.0); }
)";

}  // namespace

FragmentCounter::FragmentCounter()
    : program_(std::make_unique<Program>(FullScreenVertexShader(), BitFragment)) {
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenVertexArrays(1, &array_);
}

FragmentCounter::~FragmentCounter() {
  if (Abandoned()) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteVertexArrays(1, &array_);
}

void FragmentCounter::Start() {
  glStencilMask(0xff);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, 0xff);
  // With the depth test off, every fragment counts as passing it.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

long long FragmentCounter::Finish(GLenum kind, GLuint image, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Both sizes begin at 0, so the first call allocates the colour storage; later calls do so only
  // when the size changes.
  if (width != width_ || height != height_) {
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    width_ = width;
    height_ = height;
  }
  if (kind == GL_RENDERBUFFER) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, image);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, image, 0);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the driver cannot read back a stencil count");

  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // The increment is still set, so without this mask the triangles would alter the counts they
  // read.
  glStencilMask(0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glUseProgram(program_->Id());
  glBindVertexArray(array_);
  for (int bit = 0; bit < 8; ++bit) {
    // Passes where this bit is set: a stencil of 5 is drawn for bits 0 and 2, adding 1/255 and
    // 4/255, so red reads back as 5.
    glStencilFunc(GL_EQUAL, 1 << bit, 1u << bit);
    glUniform1f(program_->Uniform("u_value"), static_cast<float>(1 << bit) / 255.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xff);

  pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  long long sum = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4)
    sum += pixels_[i];
  // Detaches the caller's image, texture or renderbuffer alike, so this framebuffer keeps no hold
  // on it between calls.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  return sum;
}

}  // namespace qor::render::gl
