#pragma once
// Makes a sapling waiting on the road glow green, bob and spin, through
// copies of its materials that it owns and destroys with the sapling.

#include <vector>

#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"

namespace qor {

class SaplingBeacon : public engine::Behaviour {
 public:
  SaplingBeacon() = default;
  // A copy starts afresh and owns no material copies of its source.
  SaplingBeacon(const SaplingBeacon& other) : engine::Behaviour(other) {}

  float Height() const { return height_; }  // world y when started
  const std::vector<engine::MaterialPtr>& Materials() const { return materials_; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  float height_ = 0;
  std::vector<engine::MaterialPtr> materials_;  // one copy a renderer, owned
};

}  // namespace qor
