#pragma once
// The kinds of track item, with the values the host's courses use.

#include <cstdint>

namespace qor {

enum class Kind : int32_t { Litter = 0, Forbidden = 1, Rock = 2, Sapling = 3, Pit = 4, Animal = 5 };

}  // namespace qor
