#pragma once
// The seeded generator every course decision draws from: the 55-lag
// subtractive generator (Knuth, TAOCP 3.6), seeded by a 32-bit integer. The
// same seed gives the same sequence on every machine; all of its arithmetic
// stays within 0..2^31-2, so no seed, however close to the 32-bit limits,
// reaches an overflow.

#include <array>
#include <cstdint>

namespace qor::engine {

class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(int32_t seed);

  // Uniform integer in 0..k-1; k must be at least 1 (throws std::out_of_range).
  int32_t Next(int32_t k);

  // Uniform real in [0, 1).
  double NextDouble();

 private:
  int32_t NextSample();  // 0..Modulus-1

  static constexpr int32_t Modulus = 2147483647;  // 2^31 - 1

  std::array<int32_t, 56> state_{};  // state_[1..55] is the lagged table
  int32_t next_ = 0;
  int32_t nextLagged_ = 21;
};

}  // namespace qor::engine
