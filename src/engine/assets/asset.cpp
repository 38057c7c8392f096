#include "engine/assets/asset.h"

#include <stdexcept>

namespace qor::engine {

void Asset::Destroy() {
  if (!live_) return;
  live_ = false;
  ReleaseData();
}

void Asset::RequireLive(const char* operation) const {
  if (!live_) {
    throw std::logic_error(std::string(operation) + " on destroyed asset '" + name_ + "'");
  }
}

}  // namespace qor::engine
