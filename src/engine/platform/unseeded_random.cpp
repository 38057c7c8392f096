#include "engine/platform/unseeded_random.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/game_context.h"

namespace qor::engine {

UnseededRandom::UnseededRandom() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  engine_.seed(seed);
}

float UnseededRandom::Value() {
  // 24 random bits over 2^24 - 1 give every float step in [0, 1] including 1.
  constexpr uint64_t Steps = (uint64_t{1} << 24) - 1;
  return static_cast<float>(engine_() >> 40) / static_cast<float>(Steps);
}

float UnseededRandom::Range(float min, float max) {
  return min + (max - min) * Value();
}

int32_t UnseededRandom::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span is computed in 64 bits so that the full int32 range cannot overflow.
  const int64_t span = static_cast<int64_t>(maxExclusive) - min;
  std::uniform_int_distribution<int64_t> pick(0, span - 1);
  return static_cast<int32_t>(min + pick(engine_));
}

glm::vec3 UnseededRandom::InsideUnitSphere() {
  // Rejection keeps the density uniform; about half the draws are accepted.
  while (true) {
    const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 UnseededRandom::InsideUnitCircle() {
  while (true) {
    const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 UnseededRandom::OnUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float phi = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

UnseededRandom& GeneralRandom() {
  return CurrentGame().Slot<UnseededRandom>();
}

}  // namespace qor::engine
