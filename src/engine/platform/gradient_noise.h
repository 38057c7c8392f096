#pragma once
// Smooth two-dimensional gradient noise with values in [0, 1]. The value
// depends only on the two inputs: no seed, no state, the same on every call.

namespace qor::engine {

// 0.5 at every integer lattice point, varying smoothly in between, and
// repeating every 256 units on each axis. Non-finite inputs give 0.5.
float GradientNoise(float x, float y);

}  // namespace qor::engine
