#pragma once
// The generated geometry of the track: flat road pieces (with or without the
// square cut of a pit), the pit's funnel walls, the noise-shaped hills beside
// the road and the danger ring under forbidden items (track_meshes.cpp).

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/scene/node.h"

namespace qor {

// A road piece cached by size and hole; `hole` is the pit's x, or NaN for none.
engine::MeshPtr RoadMesh(float width, float length, float hole);
engine::MeshPtr PitMesh();  // a new funnel of pit walls
// A flat strip: the unit road quad under `root` at `p`, scaled, in `mat`.
engine::Node& Surface(engine::Node& root, const glm::vec3& p, const glm::vec3& scale,
                      const engine::MaterialPtr& mat);
// A new noise-shaped hill beside the road; side +1 right, -1 left.
engine::MeshPtr ShoulderMesh(int32_t side, float edge, float worldZ, float length);
engine::MeshPtr WarningMesh();  // the shared danger ring

// RoadMesh and WarningMesh keep what they made with the current game
// (engine/core/game_context.h); a road piece by the bits of its width,
// length and hole.
using RoadKey = std::array<uint32_t, 3>;
RoadKey RoadKeyOf(float width, float length, float hole);

}  // namespace qor
