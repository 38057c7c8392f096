#pragma once
// What happens to a sapling once it leaves the runner: a planted one grows up
// in its pit, a dropped one tumbles away and disappears.

#include <glm/vec3.hpp>

#include "engine/scene/behaviour.h"

namespace qor {

// Grows a planted sapling from the scale it is given to 1.5 over 0.75 s with
// an ease-out and a dying sway, then removes itself.
class PlantGrowth : public engine::Behaviour {
 public:
  float Age() const { return age_; }

 protected:
  void OnFrame() override;

 private:
  float age_ = 0;  // seconds
};

// A dropped sapling falls back and away, spinning, shrinks after 0.6 s and is
// sent back to its pool once more than 1.4 s have passed.
class FallingSapling : public engine::Behaviour {
 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float time_ = 0;          // seconds since start
  glm::vec3 origin_{0.0f};  // world position when started
};

}  // namespace qor
