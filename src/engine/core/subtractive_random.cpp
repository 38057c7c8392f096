#include "engine/core/subtractive_random.h"

#include <stdexcept>
#include <string>

namespace qor::engine {
namespace {

// The golden-ratio seed constant of the classic generator.
constexpr int64_t SeedBase = 161803398;

// a - b in 0..modulus-1 for a and b in that range.
int32_t SubtractMod(int32_t a, int32_t b, int32_t modulus) {
  int32_t difference = a - b;  // in -(modulus-1)..modulus-1: no overflow
  return difference < 0 ? difference + modulus : difference;
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
  // |seed| computed in 64 bits so that -2^31 has a magnitude too.
  const int64_t magnitude = seed < 0 ? -static_cast<int64_t>(seed) : seed;
  int64_t start = (SeedBase - magnitude) % Modulus;
  if (start < 0) start += Modulus;

  int32_t current = static_cast<int32_t>(start);
  int32_t previous = 1;
  state_[55] = current;
  for (int i = 1; i < 55; ++i) {
    const int index = (21 * i) % 55;
    state_[index] = previous;
    previous = SubtractMod(current, previous, Modulus);
    current = state_[index];
  }
  // Four passes stir the table so that nearby seeds diverge at once.
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 1; i < 56; ++i) {
      state_[i] = SubtractMod(state_[i], state_[1 + (i + 30) % 55], Modulus);
    }
  }
}

int32_t SubtractiveRandom::NextSample() {
  if (++next_ >= 56) next_ = 1;
  if (++nextLagged_ >= 56) nextLagged_ = 1;
  const int32_t sample = SubtractMod(state_[next_], state_[nextLagged_], Modulus);
  state_[next_] = sample;
  return sample;
}

double SubtractiveRandom::NextDouble() {
  return static_cast<double>(NextSample()) * (1.0 / Modulus);
}

int32_t SubtractiveRandom::Next(int32_t k) {
  if (k < 1) {
    throw std::out_of_range("SubtractiveRandom::Next needs k >= 1, got " + std::to_string(k));
  }
  // NextDouble() < 1, so the product stays below k.
  return static_cast<int32_t>(NextDouble() * k);
}

}  // namespace qor::engine
