#pragma once
// Makes a sapling waiting on the road glow green, bob and spin, through
// copies of its materials that it owns and destroys with the sapling, or
// hands back to a stock for the next sapling of the same materials.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"

namespace qor::engine {
class MeshRenderer;
}

namespace qor {

// Glowing copies of saplings gone, kept for the next sapling whose renderers
// show the same materials, unchanged since the copies were made: a pooled
// sapling then glows without a new material. What is left here when the
// stock goes is destroyed with it.
class SaplingGlowStock {
 public:
  struct Source {
    std::weak_ptr<const engine::Material> material;  // not kept alive by a copy
    uint64_t revision = 0;
    bool operator==(const Source& other) const {
      return revision == other.revision && !material.owner_before(other.material) &&
             !other.material.owner_before(material);
    }
  };
  struct Set {
    std::vector<Source> sources;                  // one a renderer, in order
    std::vector<engine::MaterialPtr> materials;  // their copies
  };

  SaplingGlowStock() { sets_.reserve(16); }
  SaplingGlowStock(const SaplingGlowStock&) = delete;
  SaplingGlowStock& operator=(const SaplingGlowStock&) = delete;
  ~SaplingGlowStock();

  // Takes the set made from exactly `sources`; false when there is none.
  bool Take(const std::vector<Source>& sources, Set& into);
  void Give(Set&& set);
  // Makes `count` sets for copies of `model` ahead of the saplings that will
  // want them, as many as the road shows at once: the first saplings then
  // glow without a new material either.
  void Stock(const engine::Node* model, size_t count);
  size_t Size() const { return sets_.size(); }
  // Scratch for a sapling's start, kept to spare allocations each time.
  std::vector<Source>& Sources() { return sources_; }
  std::vector<engine::MeshRenderer*>& Renderers() { return renderers_; }

 private:
  std::vector<Set> sets_;
  std::vector<Source> sources_;
  std::vector<engine::MeshRenderer*> renderers_;
};

class SaplingBeacon : public engine::Behaviour {
 public:
  SaplingBeacon() = default;
  explicit SaplingBeacon(std::shared_ptr<SaplingGlowStock> stock) : stock_(std::move(stock)) {}
  // A copy starts afresh and owns no material copies of its source.
  SaplingBeacon(const SaplingBeacon& other) : engine::Behaviour(other), stock_(other.stock_) {}

  float Height() const { return height_; }  // world y when started
  const std::vector<engine::MaterialPtr>& Materials() const { return own_.materials; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  float height_ = 0;
  std::shared_ptr<SaplingGlowStock> stock_;  // none: copies are destroyed
  SaplingGlowStock::Set own_;                // one copy a renderer, owned
};

}  // namespace qor
