#include "engine/time/display.h"

#include <stdexcept>
#include <string>

namespace qor::engine {

void Display::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    throw std::invalid_argument("render resolution " + std::to_string(width) + "x" +
                                std::to_string(height) + " is not positive");
  }
  width_ = width;
  height_ = height;
}

void Display::SetVSyncCount(int count) {
  if (count < 0 || count > 4) {
    throw std::invalid_argument("vertical sync count " + std::to_string(count) +
                                " is outside 0..4");
  }
  vSyncCount_ = count;
}

}  // namespace qor::engine
