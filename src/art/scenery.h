#pragma once
// The roadside: trees, bushes, houses, grass and flowers, lamps, the city's
// sign, bin, kerb and street furniture. Sizes suit a road 9.25 units wide:
// trees of 4 to 6 units, houses of 6 to 11, lamps of 3 to 4.5.

#include <vector>

#include "engine/scene/node.h"

namespace qor::art {

std::vector<engine::Node*> BuildTrees();  // at least three
std::vector<engine::Node*> BuildBushes();
// City buildings; their front, with the door, faces local -z, which the
// track turns toward the road. Their materials take a "_Hue" shift.
std::vector<engine::Node*> BuildHouses();
engine::Node& BuildGrass();
engine::Node& BuildFlowers();
// Lamps with their lantern on top of the pole, where the glow goes.
engine::Node& BuildStreetLamp();
engine::Node& BuildParkLamp();
engine::Node& BuildStreetSign();  // its face toward -z
engine::Node& BuildCityBin();
engine::Node& BuildCurb();  // 6 units along z
// Roadside props; element 0, a round planter, stands in the city.
std::vector<engine::Node*> BuildSceneryProps();

}  // namespace qor::art
