#pragma once
// The kinds of track item, with the values the host's courses use, and what
// each kind does on the road. The world, the planners, the simulation and the
// course checks all ask this table, so a kind's behaviour is stated once.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qor {

enum class Kind : int32_t { Litter = 0, Forbidden = 1, Rock = 2, Sapling = 3, Pit = 4, Animal = 5 };

inline constexpr int32_t KindCount = 6;

struct KindTraits {
  Kind kind;
  const char* name;  // how a loss to it is told: "a rock in stage 3 ..."
  bool collectible;  // taken on contact, even mid-jump
  bool hazard;       // ends the run on contact unless a shield absorbs it
  bool obstacle;     // stands on the road; a crossing animal climbs over it
  bool jumpedOver;   // a jump high enough passes over it without contact
};

// clang-format off
inline constexpr std::array<KindTraits, KindCount> Kinds = {{
  //  kind             name                collectible hazard obstacle jumpedOver
  {Kind::Litter,    "litter",             true,       false,  false,   false},
  {Kind::Forbidden, "a forbidden item",   false,      true,   true,    true},
  {Kind::Rock,      "a rock",             false,      true,   true,    true},
  {Kind::Sapling,   "a sapling",          true,       false,  false,   false},
  {Kind::Pit,       "a pit",              false,      false,  false,   true},
  {Kind::Animal,    "an animal",          false,      true,   false,   true},
}};
// clang-format on

// Whether a course's kind value names a kind.
constexpr bool IsKnownKind(int32_t value) {
  return value >= 0 && value < KindCount;
}

constexpr const KindTraits& TraitsOf(Kind kind) {
  return Kinds[static_cast<size_t>(kind)];
}

// The rows stand in the enum's order, and a kind is collected or jumped over,
// never both: contact with a collectible happens at any height.
constexpr bool KindTableAgrees() {
  for (size_t k = 0; k < Kinds.size(); ++k) {
    const KindTraits& row = Kinds[k];
    if (static_cast<size_t>(row.kind) != k || row.name == nullptr) return false;
    if (row.collectible == row.jumpedOver) return false;
    if (row.collectible && row.hazard) return false;
  }
  return true;
}
static_assert(KindTableAgrees(), "the item kind table is out of step with Kind");

}  // namespace qor
