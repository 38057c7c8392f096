#include "engine/platform/unique_id.h"

#include <gtest/gtest.h>

#include <set>

namespace qor::engine {
namespace {

TEST(UniqueId, FreshHashesDifferBetweenCalls) {
  // 200 random 32-bit values collide with a chance of about 5 in a million.
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i)
    seen.insert(FreshUniqueIdHash());
  EXPECT_EQ(seen.size(), 200u);
}

TEST(UniqueId, HashIsFixedForAnIdentifier) {
  UniqueId id{};
  for (size_t i = 0; i < id.size(); ++i)
    id[i] = static_cast<uint8_t>(i * 17);
  EXPECT_EQ(HashUniqueId(id), HashUniqueId(id));
  UniqueId other = id;
  other[15] ^= 1;
  EXPECT_NE(HashUniqueId(other), HashUniqueId(id));
  // FNV-1a of sixteen zero bytes, a value any implementation must reproduce.
  EXPECT_EQ(static_cast<uint32_t>(HashUniqueId(UniqueId{})), 0x69691905u);
}

TEST(UniqueId, TextHasTheVersionFourLayout) {
  const std::string text = UniqueIdText(NewUniqueId());
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[8], '-');
  EXPECT_EQ(text[13], '-');
  EXPECT_EQ(text[14], '4');
  EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
}

}  // namespace
}  // namespace qor::engine
