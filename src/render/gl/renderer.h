#pragma once
// The OpenGL ES 3.0 renderer. It needs a current GLES 3 context (made by the
// host: an SDL window, or the surfaceless context of `qor shot`) and draws a
// scene's main camera into a framebuffer of the output's size: shadows from
// the sun, the sky, lit surfaces, blended and additive surfaces, particles
// and lines, at the scene's render resolution with multisampling; then the
// camera's colour grade scales the image to the output, and the overlay goes
// on top. Construct, render and destroy it with the same context current.

#include <memory>

#include "engine/scene/scene.h"
#include "render/backend.h"
#include "render/draw_list.h"
#include "render/overlay.h"

namespace qor::render::gl {

using render::FrameStats;

// The OpenGL ES 3 backend, with an extract step of its own for a scene.
class Renderer : public Backend {
 public:
  // Compiles the shaders; throws std::runtime_error when the context cannot
  // (not GLES 3, or a shader the driver refuses).
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene's frame into `framebuffer` (0: the context's default)
  // of outputWidth x outputHeight pixels, the overlay (may be null) last.
  FrameStats Render(const engine::Scene& scene, int outputWidth, int outputHeight,
                    const Overlay* overlay = nullptr, unsigned framebuffer = 0);

  // The same for a draw list already extracted (its scene must not have run
  // a frame since).
  FrameStats Submit(const DrawList& list, int outputWidth, int outputHeight,
                    const Overlay* overlay = nullptr, unsigned framebuffer = 0);

  // The backend's side: Submit of the list into `target`.
  void Submit(const DrawList& list, const RenderTarget& target, const Overlay* overlay) override;
  FrameStats Stats() const override;

  // Samples a pixel of the scene image (1 without multisampling).
  int Samples() const;

  // Counting on: later frames count the fragments they shade, drawn with
  // one sample a pixel and read back after each pass, for measuring only.
  void CountFragments(bool on);

  // The last extracted draw list (from Render).
  const DrawList& LastDrawList() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qor::render::gl
