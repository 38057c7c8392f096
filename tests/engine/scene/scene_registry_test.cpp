#include "engine/scene/scene_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qor::engine {
namespace {

struct Entry {
  int id = 0;
};

std::vector<int> Ids(const ComponentList<Entry>& list) {
  std::vector<int> ids;
  for (const Entry* entry : list)
    ids.push_back(entry->id);
  return ids;
}

TEST(ComponentList, KeepsTheOrderOfAddingThroughRemovals) {
  std::vector<Entry> entries(10);
  for (int i = 0; i < 10; ++i)
    entries[static_cast<size_t>(i)].id = i;
  ComponentList<Entry> list;
  for (Entry& entry : entries)
    list.Add(&entry);
  list.Remove(&entries[0]);
  list.Remove(&entries[4]);
  list.Remove(&entries[9]);
  list.Remove(&entries[4]);  // already gone: nothing happens
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
  EXPECT_EQ(list.size(), 7u);

  // Past half the list in holes, it closes up, and still keeps the order.
  for (const int i : {1, 3, 6})
    list.Remove(&entries[static_cast<size_t>(i)]);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 7, 8}));
  list.Add(&entries[0]);
  list.Add(&entries[2]);  // already there
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 7, 8, 0}));
  list.Remove(&entries[8]);
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 5, 7, 0}));
  for (const int i : {2, 5, 7, 0})
    list.Remove(&entries[static_cast<size_t>(i)]);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}

TEST(ComponentList, ManyRemovalsInAnyOrderLeaveExactlyTheRest) {
  constexpr int Count = 5000;
  std::vector<Entry> entries(Count);
  ComponentList<Entry> list;
  for (int i = 0; i < Count; ++i) {
    entries[static_cast<size_t>(i)].id = i;
    list.Add(&entries[static_cast<size_t>(i)]);
  }
  std::vector<int> expected;
  for (int i = Count; i-- > 0;) {
    if (i % 7 != 0) list.Remove(&entries[static_cast<size_t>(i)]);
  }
  for (int i = 0; i < Count; i += 7)
    expected.push_back(i);
  EXPECT_EQ(Ids(list), expected);
}

// Entries coming and going in a shuffled order, as renderers do frame after
// frame, against a plain list of what should be there: the lookup by address
// must find every present entry after any mix of growth and removals.
TEST(ComponentList, EntriesComingAndGoingMatchAPlainList) {
  constexpr int Count = 3000;
  std::vector<Entry> entries(Count);
  for (int i = 0; i < Count; ++i)
    entries[static_cast<size_t>(i)].id = i;
  std::mt19937 random(11);
  ComponentList<Entry> list;
  std::vector<int> expected;
  for (int round = 0; round < 20000; ++round) {
    Entry& entry = entries[random() % Count];
    const auto present = std::find(expected.begin(), expected.end(), entry.id);
    if (present == expected.end()) {
      list.Add(&entry);
      expected.push_back(entry.id);
    } else {
      list.Remove(&entry);
      list.Remove(&entry);  // a second removal changes nothing
      expected.erase(present);
    }
    ASSERT_EQ(list.size(), expected.size());
    if (round % 997 == 0) {
      ASSERT_EQ(Ids(list), expected);
    }
  }
  EXPECT_EQ(Ids(list), expected);
  for (const int id : expected)
    list.Add(&entries[static_cast<size_t>(id)]);  // all already there
  EXPECT_EQ(Ids(list), expected);
}

}  // namespace
}  // namespace qor::engine
