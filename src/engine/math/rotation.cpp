#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/math/axes.h"

namespace qor::engine {
namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a tiny negative value can round up to exactly 360.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Any unit vector perpendicular to the unit vector `v`.
glm::vec3 Perpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.x) < 0.9f ? AxisRight : AxisUp;
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

glm::quat Euler(const glm::vec3& degrees) {
  const glm::quat x = glm::angleAxis(glm::radians(degrees.x), AxisRight);
  const glm::quat y = glm::angleAxis(glm::radians(degrees.y), AxisUp);
  const glm::quat z = glm::angleAxis(glm::radians(degrees.z), AxisForward);
  return y * x * z;
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
  // With M = Ry Rx Rz: M(1,2) = -sin x, M(0,2) = sin y cos x, M(2,2) =
  // cos y cos x, M(1,0) = cos x sin z, M(1,1) = cos x cos z. glm stores
  // column-major: m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: y and z turn about the same axis; give it all to y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const float length = glm::length(axis);
  if (!(length > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float forwardLength = glm::length(forward);
  if (!(forwardLength > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / forwardLength;
  glm::vec3 right = glm::cross(up, f);
  if (glm::dot(right, right) < 1e-12f) {
    // Looking along the up vector: no plane to fix the roll; take the turn
    // that carries +z onto forward by the shortest arc.
    return FromToRotation(AxisForward, f);
  }
  right = glm::normalize(right);
  const glm::vec3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (!(fromLength > 1e-12f) || !(toLength > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 a = from / fromLength;
  const glm::vec3 b = to / toLength;
  const float cosine = glm::dot(a, b);
  if (cosine < -0.999999f) return glm::angleAxis(glm::pi<float>(), Perpendicular(a));
  // Half-angle form: q = (1 + cos, a x b) normalised.
  const glm::vec3 axis = glm::cross(a, b);
  return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat target = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    target = -b;
    cosine = -cosine;
  }
  if (cosine > 0.9995f) {
    // Nearly the same rotation: a normalised straight line is exact enough
    // and avoids dividing by a vanishing sine.
    return glm::normalize(a + (target - a) * t);
  }
  const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
  const float sine = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / sine;
  const float wb = std::sin(t * angle) / sine;
  return glm::normalize(a * wa + target * wb);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float cosine = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(cosine));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle < 1e-6f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace qor::engine
