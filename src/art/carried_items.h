#pragma once
// What the runner carries: the bags, each with its handle at the local point
// (0, 0.66, 0) where the right hand holds it, and the potted sapling that is
// picked up, carried and planted.

#include <vector>

#include "engine/scene/node.h"

namespace qor::art {

// The bag models by bag index; at least three.
std::vector<engine::Node*> BuildBags();

// A small tree in a clay pot, about 0.9 units tall; the pot's rim, where a
// hand holds it, is at 0.15 to 0.26. Every material it uses has "_Color".
engine::Node& BuildSapling();

}  // namespace qor::art
