#pragma once
// What lies on the road: litter to collect (small, under half a unit), the
// forbidden items, rocks and obstacles to avoid (each 0.5 to 2.5 units tall,
// so clearing them takes jumps of different heights), and the thorn bush.

#include <vector>

#include "engine/scene/node.h"

namespace qor::art {

// Litter, at least five; one is named with "bag-flat".
std::vector<engine::Node*> BuildLitter();
// Forbidden items, at least four; one is named with "pistol".
std::vector<engine::Node*> BuildHazards();
// Rocks of about one unit, which the track also scales into pebbles and crags.
std::vector<engine::Node*> BuildRocks();
// Obstacles for city stages: cone, barrier, barrels.
std::vector<engine::Node*> BuildUrbanObstacles();
// Rock obstacles by obstacle style; index 0 is never chosen by a style.
std::vector<engine::Node*> BuildObstacleStyles();
engine::Node& BuildThorn();

}  // namespace qor::art
