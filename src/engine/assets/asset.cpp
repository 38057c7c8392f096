/*
 * Counts live assets per kind in process-wide atomics. The constructor adds an asset to its kind's
 * count, and live_ makes sure it is taken off only once, by Destroy() or else by the destructor.
 */
#include "engine/assets/asset.h"

#include <array>
#include <atomic>
#include <stdexcept>

namespace qor::engine {
namespace {

std::array<std::atomic<size_t>, 4>& LiveCounts() {
  static std::array<std::atomic<size_t>, 4> counts{};
  return counts;
}

std::atomic<size_t>& LiveCount(AssetKind kind) {
  return LiveCounts()[static_cast<size_t>(kind)];
}

std::atomic<uint64_t> madeSoFar{0};

}  // namespace

size_t LiveAssetCount(AssetKind kind) {
  return LiveCount(kind).load(std::memory_order_relaxed);
}

Asset::Asset(std::string name, AssetKind kind)
    : name_(std::move(name)), kind_(kind), serial_(madeSoFar.fetch_add(1, std::memory_order_relaxed)) {
  LiveCount(kind_).fetch_add(1, std::memory_order_relaxed);
}

Asset::~Asset() {
  // ReleaseData() can't be reached from here, as the derived part is already gone.
  if (live_) LiveCount(kind_).fetch_sub(1, std::memory_order_relaxed);
}

void Asset::Destroy() {
  if (!live_) return;
  // Cleared before ReleaseData(), so a nested Destroy() returns at once.
  live_ = false;
  LiveCount(kind_).fetch_sub(1, std::memory_order_relaxed);
  ReleaseData();
}

void Asset::RequireLive(const char* operation) const {
  if (!live_) {
    throw std::logic_error(std::string(operation) + " on destroyed asset '" + name_ + "'");
  }
}

}  // namespace qor::engine
