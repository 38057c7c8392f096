/*
 * Keeps two sizes, the native surface and the render resolution, and scales positions from the
 * first to the second. Both setters check their arguments before storing anything, so a refused
 * size leaves the old one in place and the divisors in SurfaceToScreen stay at least 1.
 */
#include "engine/time/display.h"

#include <stdexcept>
#include <string>

namespace qor::engine {
namespace {

void RequirePositive(const char* what, int width, int height) {
  if (width < 1 || height < 1) {
    throw std::invalid_argument(std::string(what) + " " + std::to_string(width) + "x" +
                                std::to_string(height) + " is not positive");
  }
}

}  // namespace

void Display::SetNativeSize(int width, int height) {
  RequirePositive("surface size", width, height);
  nativeWidth_ = width;
  nativeHeight_ = height;
  width_ = width;
  height_ = height;
}

void Display::SetResolution(int width, int height) {
  RequirePositive("render resolution", width, height);
  width_ = width;
  height_ = height;
}

// With a native width of 1080 and a render width of 540, x = 270 becomes 0.25 * 540 = 135.
glm::vec2 Display::SurfaceToScreen(glm::vec2 surface) const {
  // Divided by the native size first, so that a position at the native
  // width maps exactly onto the screen width.
  return {surface.x / static_cast<float>(nativeWidth_) * static_cast<float>(width_),
          surface.y / static_cast<float>(nativeHeight_) * static_cast<float>(height_)};
}

void Display::SetVSyncCount(int count) {
  if (count < 0 || count > 4) {
    throw std::invalid_argument("vertical sync count " + std::to_string(count) +
                                " is outside 0..4");
  }
  vSyncCount_ = count;
}

}  // namespace qor::engine
