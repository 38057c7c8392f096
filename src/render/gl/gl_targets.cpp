/*
 * Creates and releases the images a frame is drawn into before it reaches the output.
 * SceneTargets::Ensure has to run before Resolve or a chained pass, as it sets the size and makes
 * the framebuffers they use; a call with nothing changed returns at once. Resolve turns the
 * scene's renderbuffers, which cannot be sampled, into a texture. ShadowTarget keeps the sun's
 * depth map by the same rule of remaking on change. The creating methods change the bound
 * framebuffer and texture, so callers bind their own afterwards.
 */
#include "render/gl/gl_targets.h"

#include <algorithm>
#include <stdexcept>

#include "render/gl/gl_abandon.h"

namespace qor::render::gl {
namespace {

// An upper bound: Ensure lowers it to what the driver offers.
constexpr int WantedSamples = 4;

// Takes the names by reference and zeroes them, so a second call deletes nothing and Chain can
// tell that an image has to be made again.
void DeleteImage(GLuint& framebuffer, GLuint& texture) {
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  if (texture != 0) glDeleteTextures(1, &texture);
  framebuffer = 0;
  texture = 0;
}

}  // namespace

SceneTargets::~SceneTargets() {
  // Once the context is abandoned no GL call is made, and the names are simply dropped.
  if (!Abandoned()) Release();
}

void SceneTargets::Release() {
  if (sceneFramebuffer != 0) glDeleteFramebuffers(1, &sceneFramebuffer);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  sceneFramebuffer = color_ = depth_ = 0;
  DeleteImage(resolved_.framebuffer, resolved_.texture);
  for (Image& image : chain_)
    DeleteImage(image.framebuffer, image.texture);
  resolvedTexture = 0;
  // With the size at 0 the next Ensure for a real size cannot take its early return.
  width = height = samples = 0;
}

SceneTargets::Image SceneTargets::MakeImage(int w, int h) {
  Image image;
  glGenTextures(1, &image.texture);
  glBindTexture(GL_TEXTURE_2D, image.texture);
  // This storage is immutable, so a new size means a new texture rather than a resized one. The
  // sRGB format makes GL decode to linear light when the image is sampled.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &image.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the driver cannot render into an sRGB image");
  return image;
}

// Reads width, height and counting, so Ensure sets these first. If the driver refuses the
// combination, the three objects are deleted and zeroed and false is returned, leaving the way
// clear for another try with fewer samples.
bool SceneTargets::MakeScene(int wanted) {
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, GL_SRGB8_ALPHA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted,
                                   counting ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width,
                                   height);
  glGenFramebuffers(1, &sceneFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                            counting ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    samples = wanted;
    return true;
  }
  glDeleteFramebuffers(1, &sceneFramebuffer);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  sceneFramebuffer = color_ = depth_ = 0;
  return false;
}

void SceneTargets::Ensure(int w, int h, bool count) {
  // The framebuffer test lets a call through when the size matches but an earlier attempt failed
  // to make the scene.
  if (w == width && h == height && count == counting && sceneFramebuffer != 0) return;
  Release();
  width = w;
  height = h;
  counting = count;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A fragment is shaded once a pixel however many samples it covers, so
  // counting needs only one, and a stencil can then count pixels.
  const int wanted = counting ? 0 : std::min(WantedSamples, static_cast<int>(maxSamples));
  // Multisampling is tried first when more than one sample is wanted; if that fails, or was not
  // wanted, 0 samples gives plain storage. Only a failure of both throws.
  if (!(wanted > 1 && MakeScene(wanted)) && !MakeScene(0))
    throw std::runtime_error("the driver cannot make the scene's framebuffer");
  resolved_ = MakeImage(w, h);
  resolvedTexture = resolved_.texture;
}

SceneTargets::Image& SceneTargets::Chain(size_t pass) {
  // Passes alternate between two images: pass 1 reads what pass 0 wrote to image 0 and writes
  // image 1, pass 2 then reuses image 0. No pass reads the image it is drawing into.
  Image& image = chain_[pass % 2];
  if (image.framebuffer == 0) image = MakeImage(width, height);
  return image;
}

StoredBytes SceneTargets::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
  Discard(GL_DRAW_FRAMEBUFFER, {GL_COLOR_ATTACHMENT0});  // the copy covers all of it
  // A multisampled source can only be copied between equal rectangles, so any scaling is left to
  // the image passes.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Must follow the copy, which still reads the colour.
  Discard(GL_READ_FRAMEBUFFER, {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const long long scene = AttachmentBytes(width, height, samples, 4);  // colour, and depth alike
  return {AttachmentBytes(width, height, 1, 4), 2 * scene};
}

ShadowTarget::~ShadowTarget() {
  if (Abandoned()) return;
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  if (texture != 0) glDeleteTextures(1, &texture);
}

void ShadowTarget::Ensure(int texels, bool count) {
  // Compares both properties, since turning counting on changes the format even at the same size.
  if (texels == size && count == counting && framebuffer != 0) return;
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  if (texture != 0) glDeleteTextures(1, &texture);
  size = texels;
  counting = count;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, counting ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, size,
                 size);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a sample returns how much of the neighbourhood passes the test rather than
  // a depth, and linear filtering softens that result. Without it, a depth texture with linear
  // filters would be incomplete in ES 3.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER,
                         counting ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                         GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so colour output and reading are turned off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the driver cannot render the sun's depth map");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowTarget::Discard() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The namespace has to be named, because inside this method a plain Discard means the member.
  // The map's framebuffer is left bound.
  gl::Discard(GL_FRAMEBUFFER, {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
}

}  // namespace qor::render::gl
