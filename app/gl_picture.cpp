/*
 * Makes a GL context and then an image in it, handing back the pair only when both succeed.
 */
#include "app/gl_picture.h"

#include <stdexcept>

namespace qor::app {

std::unique_ptr<GlPicture> GlPicture::Create(int width, int height, std::string& whyNot) {
  std::unique_ptr<GlPicture> made(new GlPicture());
  made->context_ = SurfacelessContext::Create(whyNot);
  if (!made->context_) return nullptr;
  try {
    // The image's constructor makes GL calls at once, so the context has to exist first.
    made->image_.emplace(width, height);
  } catch (const std::runtime_error& error) {
    whyNot = error.what();
    return nullptr;
  }
  return made;
}

}  // namespace qor::app
