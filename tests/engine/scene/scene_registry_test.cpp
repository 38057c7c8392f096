#include "engine/scene/scene_registry.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qor::engine
