/*
 * Pure functions on vectors and scalars that keep no state and give degenerate input a defined
 * result instead of dividing by a zero length.
 */
#include "engine/math/angles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace qor::engine {

float Angle(const glm::vec3& from, const glm::vec3& to) {
  const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  // The negated test also catches NaN, which would pass a plain less-than check.
  if (!(lengths > 1e-15f)) return 0.0f;
  // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
  const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float angle = Angle(from, to);
  // A zero dot product keeps the positive sign, so exactly opposite vectors give +180.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 ProjectOnPlane(const glm::vec3& vector, const glm::vec3& normal) {
  const float lengthSquared = glm::dot(normal, normal);
  if (!(lengthSquared > 1e-15f)) return vector;
  // For (3, 4, 0) and normal (0, 2, 0) the factor is 8 / 4 = 2, leaving (3, 0, 0).
  return vector - normal * (glm::dot(vector, normal) / lengthSquared);
}

glm::vec3 NormalizedOrZero(const glm::vec3& vector) {
  const float length = glm::length(vector);
  return length > 0.00001f ? vector / length : glm::vec3(0.0f);
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 offset = target - current;
  const float distance = glm::length(offset);
  // The zero test matters when maxDistance is negative: without it, equal points would divide by
  // zero.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + offset / distance * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace qor::engine
