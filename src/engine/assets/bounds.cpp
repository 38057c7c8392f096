/*
 * Grows and tests boxes by way of their corners, converting back to centre and half-size after
 * growing.
 */
#include "engine/assets/bounds.h"

#include <glm/common.hpp>

namespace qor::engine {

// On one axis, a box from 0 to 2 grown to the point 5 gets centre 2.5 and half-size 2.5.
void Bounds::Encapsulate(const glm::vec3& point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Comparisons are inclusive, so a point on a face counts as inside.
bool Bounds::Contains(const glm::vec3& point) const {
  const glm::vec3 min = Min();
  const glm::vec3 max = Max();
  return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
         point.y <= max.y && point.z <= max.z;
}

}  // namespace qor::engine
