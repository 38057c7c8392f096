#pragma once
// The loadout as the world shows it: the shield's aura, the companion and
// its last place, the music's level, and in a shop preview the shown item
// and the drag turning it.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/scene/handles.h"

namespace qor {

struct LoadoutState {
  bool showcase = false;  // a shop preview instead of a run
  engine::NodeHandle shieldAura;
  engine::NodeHandle companion;
  engine::ComponentHandle<engine::Animator> companionAnimator;
  glm::vec3 companionLast{0.0f};   // the companion's position after the previous step, units
  float musicLevel = 0.85f;        // music volume applied every frame of an ordinary run, 0..1
  engine::NodeHandle display;      // the shown shop item
  glm::vec2 previewPointer{0.0f};  // pointer at the previous drag frame, pixels
};

}  // namespace qor
