#pragma once
// A window-less OpenGL ES 3 context for drawing pictures with no display:
// EGL's surfaceless platform, on Mesa's software renderer unless the
// environment asks otherwise (LIBGL_ALWAYS_SOFTWARE). `qor shot`, the render
// tests and the benchmarks make one; a windowed host makes its own context.
// Host code: it includes no header of the game, so any host may use it.

#include <memory>
#include <string>

namespace qor::app {

class SurfacelessContext {
 public:
  // A new context, current on this thread; null with `whyNot` filled when
  // the machine cannot give one.
  static std::unique_ptr<SurfacelessContext> Create(std::string& whyNot);
  ~SurfacelessContext();
  SurfacelessContext(const SurfacelessContext&) = delete;
  SurfacelessContext& operator=(const SurfacelessContext&) = delete;

  // The driver's name for the renderer ("llvmpipe ...").
  std::string RendererName() const;

 private:
  SurfacelessContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace qor::app
