/*
 * Computes attachment sizes and wraps the invalidation call, choosing attachment names by whether
 * the framebuffer is the default one.
 */
#include "render/gl/gl_frame_stores.h"

#include <algorithm>
#include <array>

namespace qor::render::gl {

long long AttachmentBytes(int width, int height, int samples, int bytesPerSample) {
  // Widening the first factor keeps the whole product in 64 bits; 100 x 10 with samples 0 and 4
  // bytes gives 4000.
  return static_cast<long long>(width) * height * std::max(samples, 1) * bytesPerSample;
}

void Discard(GLenum target, std::initializer_list<GLenum> attachments) {
  glInvalidateFramebuffer(target, static_cast<GLsizei>(attachments.size()), attachments.begin());
}

void DiscardAll(GLuint framebuffer) {
  if (framebuffer == 0) {
    Discard(GL_FRAMEBUFFER, {GL_COLOR, GL_DEPTH, GL_STENCIL});
  } else {
    Discard(GL_FRAMEBUFFER, {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
  }
}

}  // namespace qor::render::gl
