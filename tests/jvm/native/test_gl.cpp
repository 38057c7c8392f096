// The JVM checks' own OpenGL ES context, as a phone's host has one from its
// GLSurfaceView: a surfaceless EGL context (Mesa's software renderer), a
// framebuffer of the given size to draw into, and its pixels read back. One
// target at a time, current on the thread that made it. Test-only: the game
// library knows nothing of it.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <jni.h>

#include <vector>

namespace {

struct Target {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint color = 0;
  int width = 0;
  int height = 0;
};
Target target;

bool Make(int width, int height) {
  const auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getDisplay == nullptr) return false;
  target.display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (target.display == EGL_NO_DISPLAY || !eglInitialize(target.display, nullptr, nullptr)) {
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config;
  EGLint configs = 0;
  if (!eglChooseConfig(target.display, configAttributes, &config, 1, &configs) || configs < 1) {
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  target.context = eglCreateContext(target.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (target.context == EGL_NO_CONTEXT) return false;
  if (!eglMakeCurrent(target.display, EGL_NO_SURFACE, EGL_NO_SURFACE, target.context)) {
    return false;
  }
  glGenRenderbuffers(1, &target.color);
  glBindRenderbuffer(GL_RENDERBUFFER, target.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
  target.width = width;
  target.height = height;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

// The framebuffer's name, or 0 when no context could be made.
extern "C" JNIEXPORT jint JNICALL Java_qor_host_TestGl_makeTarget(JNIEnv*, jclass, jint width,
                                                                  jint height) {
  return Make(width, height) ? static_cast<jint>(target.framebuffer) : 0;
}

// The framebuffer's pixels, RGBA, rows from the top.
extern "C" JNIEXPORT jbyteArray JNICALL Java_qor_host_TestGl_readPicture(JNIEnv* env, jclass) {
  const auto row = static_cast<size_t>(target.width) * 4;
  std::vector<jbyte> rgba(row * static_cast<size_t>(target.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int y = 0; y < target.height; ++y) {
    glReadPixels(0, target.height - 1 - y, target.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data() + static_cast<size_t>(y) * row);
  }
  jbyteArray out = env->NewByteArray(static_cast<jsize>(rgba.size()));
  if (out != nullptr) env->SetByteArrayRegion(out, 0, static_cast<jsize>(rgba.size()), rgba.data());
  return out;
}

// The context goes, with everything made in it.
extern "C" JNIEXPORT void JNICALL Java_qor_host_TestGl_dropTarget(JNIEnv*, jclass) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteRenderbuffers(1, &target.color);
  eglMakeCurrent(target.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(target.display, target.context);
  target.context = EGL_NO_CONTEXT;
}
