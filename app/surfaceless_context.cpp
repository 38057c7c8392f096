/*
 * Opens an EGL display that needs no window system and makes an OpenGL ES 3.0 context current on
 * the calling thread without a surface. Create stops at the first step that fails and leaves the
 * reason in whyNot; on success the object owns display and context until its destructor. With no
 * surface there is no default framebuffer, so callers draw into a framebuffer object of their own.
 */
#include "app/surfaceless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>

namespace qor::app {
namespace {

std::string EglError(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(step) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<SurfacelessContext> SurfacelessContext::Create(std::string& whyNot) {
  // The pictures are meant to look the same on every machine: Mesa's software
  // renderer, unless someone has chosen otherwise.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

  // Asking without a display lists the client extensions. An EGL that has no such list answers
  // null, which must be caught before a string is built from it.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions == nullptr ||
      std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
    whyNot = "EGL has no surfaceless platform (Mesa's EGL is needed)";
    return nullptr;
  }
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    whyNot = "EGL cannot open a platform display";
    return nullptr;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    whyNot = EglError("eglInitialize");
    return nullptr;
  }
  // For failures once the display is initialized: the error is read before eglTerminate, which
  // would replace it.
  const auto fail = [&](const char* step) {
    whyNot = EglError(step);
    eglTerminate(display);
    return nullptr;
  };
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return fail("eglBindAPI");
  // The surface type is named although no surface is made, because EGL's default asks for window
  // support.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count is checked too.
  if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs < 1)
    return fail("eglChooseConfig (OpenGL ES 3)");
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return fail("eglCreateContext (OpenGL ES 3.0)");
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
    eglDestroyContext(display, context);
    return fail("eglMakeCurrent");
  }
  // The constructor is private, out of make_unique's reach. The object is made last, so the
  // destructor never meets a half-built context.
  std::unique_ptr<SurfacelessContext> made(new SurfacelessContext());
  made->display_ = display;
  made->context_ = context;
  return made;
}

SurfacelessContext::~SurfacelessContext() {
  // Released first, since EGL puts off destroying a context that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

std::string SurfacelessContext::RendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name == nullptr ? std::string() : std::string(name);
}

}  // namespace qor::app
