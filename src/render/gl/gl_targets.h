#pragma once
// The renderer's offscreen images: the multisampled scene image with its
// depth, the single-sampled copy the image passes read (sRGB, so sampling
// gives linear light), two more for chained passes (made only for a camera
// that chains passes), and the sun's depth map. Counting fragments, the
// scene has one sample and both depth images a stencil.

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>

#include "render/gl/gl_frame_stores.h"

namespace qor::render::gl {

class SceneTargets {
 public:
  SceneTargets() = default;
  ~SceneTargets();
  SceneTargets(const SceneTargets&) = delete;
  SceneTargets& operator=(const SceneTargets&) = delete;

  // (Re)creates the images at width x height unless they have that size
  // and way of counting.
  void Ensure(int width, int height, bool counting = false);
  // Copies the multisampled image into resolvedTexture, then discards the
  // multisampled colour and the depth, which nothing reads again.
  StoredBytes Resolve();

  GLuint ChainFramebuffer(size_t pass) { return Chain(pass).framebuffer; }
  GLuint ChainTexture(size_t pass) { return Chain(pass).texture; }
  // The scene's depth-and-stencil renderbuffer while counting.
  GLuint DepthImage() const { return depth_; }

  int width = 0;
  int height = 0;
  int samples = 0;  // 0: not multisampled
  bool counting = false;
  GLuint sceneFramebuffer = 0;
  GLuint resolvedTexture = 0;

 private:
  struct Image {
    GLuint framebuffer = 0;
    GLuint texture = 0;
  };
  void Release();
  static Image MakeImage(int width, int height);
  Image& Chain(size_t pass);
  bool MakeScene(int samples);

  GLuint color_ = 0;
  GLuint depth_ = 0;
  Image resolved_;
  std::array<Image, 2> chain_{};
};

struct ShadowTarget {
  ShadowTarget() = default;
  ~ShadowTarget();
  ShadowTarget(const ShadowTarget&) = delete;
  ShadowTarget& operator=(const ShadowTarget&) = delete;

  // (Re)creates the map with `texels` a side unless it has that size and
  // way of counting (a stencil beside the depth).
  void Ensure(int texels, bool counting = false);
  // The bytes the pass that draws it leaves in memory.
  long long Bytes() const { return AttachmentBytes(size, size, 1, 4); }
  // Once the scene pass has read it, the map is not needed again.
  void Discard();

  int size = 0;
  bool counting = false;
  GLuint framebuffer = 0;
  GLuint texture = 0;  // depth, compared on sampling
};

}  // namespace qor::render::gl
