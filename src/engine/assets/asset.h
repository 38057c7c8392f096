#pragma once
// The common base of shared assets (meshes, materials, audio clips) and the
// weak handle that code holds on an asset it does not own. Assets are shared
// through std::shared_ptr; Destroy() ends an asset's life explicitly, even
// while others still point at it, so "is this mesh still live" has one answer
// for every holder.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace qor::engine {

// The kinds of asset whose live instances the engine counts, so that a long
// run can show it releases what it makes.
enum class AssetKind { Mesh, Material, AudioClip, Other };

// Assets of `kind` in this process that exist and have not been destroyed.
size_t LiveAssetCount(AssetKind kind);

class Asset {
 public:
  explicit Asset(std::string name, AssetKind kind = AssetKind::Other);
  virtual ~Asset();
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Where the asset stands in the order this process made assets in. One
  // game makes its own in the same order every run, so the serial sorts
  // them alike every time, where their addresses would not.
  uint64_t Serial() const { return serial_; }

  // False once Destroy() has run. A destroyed asset keeps its name but no data.
  bool IsLive() const { return live_; }

  // Releases the asset's data and marks it destroyed; a second call does nothing.
  void Destroy();

 protected:
  // Frees the data of the concrete asset; called once, by Destroy().
  virtual void ReleaseData() = 0;

  // Throws std::logic_error naming the asset when it has been destroyed;
  // writers call it so that a stale asset is never silently refilled.
  void RequireLive(const char* operation) const;

 private:
  std::string name_;
  AssetKind kind_;
  uint64_t serial_;
  bool live_ = true;
};

// A weak reference to a shared asset. It tells whether the asset still
// exists: neither released by every owner nor destroyed.
template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  AssetHandle(const std::shared_ptr<T>& asset) : asset_(asset) {}  // NOLINT: implicit by design

  bool IsLive() const {
    const std::shared_ptr<T> asset = asset_.lock();
    return asset && asset->IsLive();
  }
  explicit operator bool() const { return IsLive(); }

  // The asset, or null when it is gone or destroyed.
  std::shared_ptr<T> Lock() const {
    std::shared_ptr<T> asset = asset_.lock();
    if (!asset || !asset->IsLive()) return nullptr;
    return asset;
  }

  void Reset() { asset_.reset(); }

  // True when both refer to the same asset object (live or not).
  bool Refers(const std::shared_ptr<T>& asset) const {
    return !asset_.owner_before(asset) && !asset.owner_before(asset_) && asset != nullptr;
  }

 private:
  std::weak_ptr<T> asset_;
};

// True when the pointer holds an asset that has not been destroyed.
template <class T>
bool IsLive(const std::shared_ptr<T>& asset) {
  return asset && asset->IsLive();
}

}  // namespace qor::engine
