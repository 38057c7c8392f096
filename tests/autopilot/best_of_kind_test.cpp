// The planners' table of the best plan of each kind: one entry per kind in
// the order the kinds came, the best of each by the caller's rule with ties
// to the first, kinds that share a hash told apart, and nothing kept from
// one round to the next.

#include "autopilot/best_of_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qor {
namespace {

struct Offered {
  int32_t kind;
  double value;
};

// One round over `offers`: entry i is offers[i], hashed by `hash`.
std::vector<uint32_t> BestOf(BestOfKind<int32_t>& table, const std::vector<Offered>& offers,
                             uint64_t (*hash)(int32_t)) {
  table.Begin(offers.size());
  for (uint32_t i = 0; i < offers.size(); ++i) {
    table.Offer(i, offers[i].kind, hash(offers[i].kind),
                [&](uint32_t a, uint32_t b) { return offers[a].value > offers[b].value; });
  }
  return table.Best();
}

uint64_t OwnHash(int32_t kind) {
  return static_cast<uint64_t>(kind);
}

uint64_t SameHash(int32_t) {
  return 7;
}

TEST(BestOfKind, KeepsTheBestOfEachKindInTheOrderTheKindsCame) {
  const std::vector<Offered> offers = {{5, 1}, {9, 2}, {5, 3}, {2, 0}, {9, 2}, {5, 2}, {2, 4}};
  for (const auto hash : {&OwnHash, &SameHash}) {
    BestOfKind<int32_t> table;
    // Kind 5: entry 2; kind 9: entry 1, its tie with entry 4 going to the
    // first; kind 2: entry 6.
    EXPECT_EQ(BestOf(table, offers, hash), (std::vector<uint32_t>{2, 1, 6}));
  }
}

TEST(BestOfKind, ARoundForgetsThePreviousOnesEvenAsTheTableGrows) {
  BestOfKind<int32_t> table;
  std::vector<Offered> many;
  for (int32_t i = 0; i < 500; ++i)
    many.push_back({i % 200, static_cast<double>(i)});
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(BestOf(table, {{1, 0}, {2, 0}}, &OwnHash), (std::vector<uint32_t>{0, 1}));
    const std::vector<uint32_t> best = BestOf(table, many, &OwnHash);
    ASSERT_EQ(best.size(), 200u);
    for (uint32_t kind = 0; kind < 200; ++kind)
      EXPECT_EQ(best[kind], kind < 100 ? kind + 400 : kind + 200) << "kind " << kind;
  }
}

}  // namespace
}  // namespace qor
