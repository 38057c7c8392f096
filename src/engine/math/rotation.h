#pragma once
// Rotations in the engine's conventions, angles in degrees: Euler angles
// (turn about z first, then x, then y), angle-axis, look rotations (+z is
// forward), shortest-arc turns between directions and spherical
// interpolation.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qor::engine {

// The rotation that turns by degrees.z about z, then degrees.x about x, then
// degrees.y about y (all about the fixed axes): Ry * Rx * Rz.
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

// Euler angles of a rotation, each in [0, 360), such that Euler(result) is
// the same rotation. Near x = +-90 (where y and z turn about the same axis)
// the whole turn goes to y and z is 0.
glm::vec3 EulerAngles(const glm::quat& rotation);

// A turn of `degrees` about `axis` (any length but zero; zero gives identity).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// The rotation whose +z points along `forward` and whose +y lies in the plane
// of forward and `up`, as close to `up` as it can. A zero forward gives
// identity; a forward parallel to up keeps the turn about the vertical free,
// choosing +z (or +x) as the reference.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// The shortest turn taking direction `from` onto direction `to`. Opposite
// directions turn half way round an axis perpendicular to `from`; a zero
// vector gives identity.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Spherical interpolation along the shorter arc; t is clamped to 0..1.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// The same with t unclamped (t outside 0..1 extrapolates along the arc).
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);

// The angle in degrees (0..180) of the turn between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b);

// Turns `from` toward `to` by at most maxDegrees (never past `to`).
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

}  // namespace qor::engine
