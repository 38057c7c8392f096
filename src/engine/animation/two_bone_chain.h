#pragma once
// Aims a chain of two bones (an upper limb, a lower limb and the end bone
// they carry) at a world point by turning the upper and lower bones. The
// animator's limb goals and the game's procedural poses share this one
// solve, so an arm reaches the same way whoever asks.

#include <glm/vec3.hpp>

namespace qor::engine {

class Node;

// Turns `upper` and `lower` (world rotations only; no bone moves) so that
// `end` lands on `target`, the middle joint bending toward the world
// direction `bend`. A target out of reach leaves the chain stretched to
// within 0.001 of its full length and pointing at it; one too close folds
// the chain to within 0.001 of its shortest span. Only the part of `bend`
// perpendicular to the line toward the target counts: a bend along that
// line puts the middle joint on it. A missing bone, or a bone shorter than
// 0.001, leaves the chain alone.
void AimTwoBoneChain(Node* upper, Node* lower, Node* end, const glm::vec3& target,
                     const glm::vec3& bend);

}  // namespace qor::engine
