#pragma once
// What a frame leaves in memory on a phone's GPU. A tiled GPU draws a pass
// in on-chip memory, tile by tile, and at the pass's end writes each of its
// attachments out to memory unless it was told the contents are no longer
// needed. At phone resolutions that traffic (a multisampled colour and depth
// are 58 MB at 900x2000) costs more than the shading, so the renderer says
// what it does not need, and counts what it keeps.

#include <GLES3/gl3.h>

#include <initializer_list>

namespace qor::render::gl {

// Bytes of attachments a frame's passes leave to be written to memory, and
// those they would too had they not been discarded.
struct StoredBytes {
  long long stored = 0;
  long long discarded = 0;
};

// The bytes of a width x height attachment of `bytesPerSample` bytes a
// sample, with `samples` (0: one) a pixel.
long long AttachmentBytes(int width, int height, int samples, int bytesPerSample);

// Tells the driver that the listed attachments of the framebuffer bound to
// `target` need not be kept (attachments it does not have are ignored).
void Discard(GLenum target, std::initializer_list<GLenum> attachments);

// The same for colour, depth and stencil of `framebuffer`, bound to
// GL_FRAMEBUFFER (0: the default one, whose attachments have other names),
// before a pass that covers every pixel of it.
void DiscardAll(GLuint framebuffer);

}  // namespace qor::render::gl
