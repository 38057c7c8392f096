#pragma once
// The engine's frame of reference: left-handed, x to the right, y up, z
// forward. Rotations are unit quaternions acting on column vectors; a
// positive turn about +y takes +z toward +x, about +x takes +y toward +z,
// about +z takes +x toward +y.

#include <glm/vec3.hpp>

namespace qor::engine {

inline constexpr glm::vec3 AxisRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 AxisUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 AxisForward{0.0f, 0.0f, 1.0f};

}  // namespace qor::engine
