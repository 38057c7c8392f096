#pragma once
// What lives on the road: the live track items the runner can meet, and the
// live road sections they sit on.

#include <cstdint>

#include "course/item_kind.h"
#include "engine/animation/animator.h"
#include "engine/scene/handles.h"

namespace qor {

// One live track item of the world.
struct Item {
  int32_t verifiedId = -1;  // the verified course item it shows; -1 when none
  engine::NodeHandle root;  // its instance, or for a pit the section's "Pit" node
  Kind kind = Kind::Litter;
  float radius = 0;          // lateral reach of the contact test, world units
  bool used = false;         // hit or collected
  bool passed = false;       // pits: passed behind the runner
  engine::NodeHandle guide;  // pits: the "Plant here arrow"
  float crossingX = 0;       // animals: x of the lane centre crossed
  float crossingSpeed = 0;   // animals: the stage speed at spawn, units per second
  float direction = 0;       // animals: +1 crossing toward +x, -1 toward -x
  engine::ComponentHandle<engine::Animator> anim;  // animals: the model's animator, if any
};

// One live road section.
struct Chunk {
  engine::NodeHandle obj;  // the "Track section" root; owns every object of the section
  float worldCenter = 0;   // journey distance of the section's centre
};

}  // namespace qor
