#pragma once
// Angles between vectors in degrees, and the small vector steps that go with
// them.

#include <glm/vec3.hpp>

namespace qor::engine {

// The unsigned angle between two directions, 0..180 degrees; 0 when either
// is (nearly) zero.
float Angle(const glm::vec3& from, const glm::vec3& to);

// The angle from `from` to `to`, -180..180 degrees, negative when the turn
// about `axis` is clockwise, that is when dot(axis, cross(from, to)) < 0.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// `vector` without its component along `normal` (normal need not be unit;
// a zero normal gives `vector`).
glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& normal);

// Unit vector, or zero when the length is at most 0.00001.
glm::vec3 NormalizedOrZero(const glm::vec3& vector);

// Linear step from a to b by t clamped to 0..1.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
float Lerp(float a, float b, float t);

// Moves `current` toward `target` by at most maxDistance, never past it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace qor::engine
