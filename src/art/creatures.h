#pragma once
// Animals of the art set: four-legged walkers, waddling birds and fliers,
// each a template with its own rig and an animator playing its gait, for
// the companions, the crossing and roadside animals, and the circling bird.

#include <vector>

#include "engine/scene/node.h"

namespace qor::art {

// Companions by companion index: at least 13. Indices 5 and 9 fly; most
// carry an animator whose default state plays their gait.
std::vector<engine::Node*> BuildCompanions();

// Crossing animals, at least three, each rigged differently so that every
// way of finding a head and hips is met: a dog with "Head" and "Hips", a
// goose with a "Head" only, a goat rigged with numbered bones ("Bone.001"
// the hips, "Bone.003" the head).
std::vector<engine::Node*> BuildAnimals();

// The bird that circles above the roadside.
engine::Node& BuildBird();

}  // namespace qor::art
