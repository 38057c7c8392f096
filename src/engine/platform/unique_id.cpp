/*
 * Fills 16 bytes from a per-thread random generator, stamps the version and variant bits, then
 * prints or hashes them in array order.
 */
#include "engine/platform/unique_id.h"

#include <random>

#include "engine/core/bit_cast.h"

namespace qor::engine {

UniqueId NewUniqueId() {
  // Seeded once per thread, on its first call, so threads share no engine state and need no lock.
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  UniqueId id{};
  for (size_t half = 0; half < 2; ++half) {
    uint64_t bits = engine();
    for (size_t i = 0; i < 8; ++i) {
      id[half * 8 + i] = static_cast<uint8_t>(bits & 0xffu);
      bits >>= 8;
    }
  }
  id[6] = static_cast<uint8_t>((id[6] & 0x0fu) | 0x40u);  // version 4: random
  // Keeps the low six bits, so 0xff becomes 0xbf and the text's fourth group starts with 8, 9, a
  // or b.
  id[8] = static_cast<uint8_t>((id[8] & 0x3fu) | 0x80u);  // the standard variant
  return id;
}

std::string UniqueIdText(const UniqueId& id) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < id.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(Digits[id[i] >> 4]);
    text.push_back(Digits[id[i] & 0x0fu]);
  }
  return text;
}

int32_t HashUniqueId(const UniqueId& id) {
  uint32_t hash = 2166136261u;
  for (const uint8_t byte : id) {
    hash ^= byte;
    // Unsigned, so overflow wraps modulo 2^32 as the hash needs; signed overflow would be
    // undefined.
    hash *= 16777619u;
  }
  return BitCast<int32_t>(hash);
}

int32_t FreshUniqueIdHash() {
  return HashUniqueId(NewUniqueId());
}

}  // namespace qor::engine
