#pragma once
// Fresh unique identifiers (random 128-bit values in the version-4 layout)
// and their 32-bit hash, which serves as a seed that differs from run to run.

#include <array>
#include <cstdint>
#include <string>

namespace qor::engine {

using UniqueId = std::array<uint8_t, 16>;

// A new random identifier; safe to call from any thread.
UniqueId NewUniqueId();

// The usual text form, 8-4-4-4-12 lower-case hex digits.
std::string UniqueIdText(const UniqueId& id);

// A 32-bit hash of the identifier's bytes (FNV-1a), the same on every machine.
int32_t HashUniqueId(const UniqueId& id);

// HashUniqueId(NewUniqueId()).
int32_t FreshUniqueIdHash();

}  // namespace qor::engine
