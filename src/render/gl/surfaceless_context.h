#pragma once
// A window-less OpenGL ES 3 context for drawing pictures with no display:
// EGL's surfaceless platform, on Mesa's software renderer unless the
// environment asks otherwise (LIBGL_ALWAYS_SOFTWARE). Only `qor shot` and the
// render tests make one; a windowed host makes its own context.

#include <memory>
#include <string>

namespace qor::render::gl {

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

}  // namespace qor::render::gl
