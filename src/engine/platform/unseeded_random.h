#pragma once
// The general random source for effects that need no reproducibility (shake,
// debris spin, sparkle). It is seeded from the operating system, so two runs
// differ; anything a replay must repeat draws from SubtractiveRandom instead.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace qor::engine {

class UnseededRandom {
 public:
  UnseededRandom();                                          // seeded from std::random_device
  explicit UnseededRandom(uint64_t seed) : engine_(seed) {}  // for tests that need a fixed draw

  // Uniform in [0, 1], both ends included.
  float Value();

  // Uniform in [min, max], both ends included; also fine when max < min.
  float Range(float min, float max);

  // Uniform integer in [min, maxExclusive); min itself when the range is empty.
  int32_t Range(int32_t min, int32_t maxExclusive);

  // A uniform point in the ball (circle) of radius 1 around the origin.
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();

  // A uniform direction: a point on the unit sphere.
  glm::vec3 OnUnitSphere();

 private:
  std::mt19937_64 engine_;
};

// The current game's source (engine/core/game_context.h). The game's thread
// only, like the rest of the scene.
UnseededRandom& GeneralRandom();

}  // namespace qor::engine
