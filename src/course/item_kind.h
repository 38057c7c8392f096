#pragma once
// The kinds of track item, with the values the host's courses use, and what
// each kind does on the road. The world, the planners, the simulation and the
// course checks all ask this table, so a kind's behaviour is stated once: a
// new kind is a row, and a handler only when its contact is a new one.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qor {

enum class Kind : int32_t { Litter = 0, Forbidden = 1, Rock = 2, Sapling = 3, Pit = 4, Animal = 5 };

inline constexpr int32_t KindCount = 6;

// What touching an item does. The world's contact (what the player sees and
// hears), the simulation's and the lane planner's each handle every one of
// these, and nothing else of the kind.
enum class Contact : int32_t {
  Collect,  // taken into the bag for the stage's litter value
  PickUp,   // carried until it is planted, or lost at a pit passed unplanted
  Plant,    // plants the carried sapling for five litter values; without one the run ends
  Harm,     // costs a shield, or ends the run when none is left
};

struct KindTraits {
  Kind kind;
  const char* name;  // how a loss to it is told: "a rock in stage 3 ..."
  Contact contact;   // what touching it does
  bool collectible;  // taken on contact, even mid-jump
  bool obstacle;     // stands on the road; a crossing animal climbs over it
  bool jumpedOver;   // a jump high enough passes over it without contact

  // Ends the run on contact unless a shield absorbs it.
  constexpr bool Harms() const { return contact == Contact::Harm; }
};

// clang-format off
inline constexpr std::array<KindTraits, KindCount> Kinds = {{
  //  kind             name                contact           collectible obstacle jumpedOver
  {Kind::Litter,    "litter",             Contact::Collect, true,       false,   false},
  {Kind::Forbidden, "a forbidden item",   Contact::Harm,    false,      true,    true},
  {Kind::Rock,      "a rock",             Contact::Harm,    false,      true,    true},
  {Kind::Sapling,   "a sapling",          Contact::PickUp,  true,       false,   false},
  {Kind::Pit,       "a pit",              Contact::Plant,   false,      false,   true},
  {Kind::Animal,    "an animal",          Contact::Harm,    false,      false,   true},
}};
// clang-format on

// Whether a course's kind value names a kind.
constexpr bool IsKnownKind(int32_t value) {
  return value >= 0 && value < KindCount;
}

constexpr const KindTraits& TraitsOf(Kind kind) {
  return Kinds[static_cast<size_t>(kind)];
}

// What touching an item of a course's kind value does: a value that names no
// kind harms, as a rock does.
constexpr Contact ContactOf(int32_t value) {
  return IsKnownKind(value) ? TraitsOf(static_cast<Kind>(value)).contact : Contact::Harm;
}

// The rows stand in the enum's order, and a kind is collected or jumped over,
// never both: contact with a collectible happens at any height. What is
// taken at any height goes into the bag or the hand; it never harms or plants.
constexpr bool KindTableAgrees() {
  for (size_t k = 0; k < Kinds.size(); ++k) {
    const KindTraits& row = Kinds[k];
    if (static_cast<size_t>(row.kind) != k || row.name == nullptr) return false;
    if (row.collectible == row.jumpedOver) return false;
    const bool taken = row.contact == Contact::Collect || row.contact == Contact::PickUp;
    if (row.collectible && !taken) return false;
  }
  return true;
}
static_assert(KindTableAgrees(), "the item kind table is out of step with Kind");

}  // namespace qor
