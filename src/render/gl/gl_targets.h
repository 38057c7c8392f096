#pragma once
// The renderer's offscreen images: the multisampled scene image with its
// depth, the single-sampled copy the image passes read (sRGB, so sampling
// gives linear light), two more for chained passes, and the sun's depth map.

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>

namespace qor::render::gl {

class SceneTargets {
 public:
  SceneTargets() = default;
  ~SceneTargets();
  SceneTargets(const SceneTargets&) = delete;
  SceneTargets& operator=(const SceneTargets&) = delete;

  // (Re)creates the images at width x height unless they have that size.
  void Ensure(int width, int height);
  // Copies the multisampled image into resolvedTexture.
  void Resolve();

  GLuint ChainFramebuffer(size_t pass) { return chain_[pass % 2].framebuffer; }
  GLuint ChainTexture(size_t pass) { return chain_[pass % 2].texture; }

  int width = 0;
  int height = 0;
  int samples = 0;  // 0: not multisampled
  GLuint sceneFramebuffer = 0;
  GLuint resolvedTexture = 0;

 private:
  struct Image {
    GLuint framebuffer = 0;
    GLuint texture = 0;
  };
  void Release();
  static Image MakeImage(int width, int height);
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

  void Create(int texels);

  int size = 0;
  GLuint framebuffer = 0;
  GLuint texture = 0;  // depth, compared on sampling
};

}  // namespace qor::render::gl
