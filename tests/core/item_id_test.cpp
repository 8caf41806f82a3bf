/*
 * Runs ParseItemId over a table of good and bad ids. A good id gives its chain, type and level in
 * that order; a bad one gives an empty optional, without partial numbers.
 */
#include <gtest/gtest.h>

#include "core/data/item_id.h"

namespace lumidell {
namespace {

TEST(ItemIdTest, OnlyThreePlainNumbersJoinedByUnderscoresParse) {
  struct Case {
    const char* id;
    bool parses;
    int chain, type, level;
  };
  // The last id has the right shape, but 99999999999 does not fit an int.
  const Case cases[] = {
      {"3_1_2", true, 3, 1, 2},   {"36_4_5", true, 36, 4, 5},  {"1000_1_12", true, 1000, 1, 12},
      {"3_1", false, 0, 0, 0},    {"3_1_2_4", false, 0, 0, 0}, {"-3_1_2", false, 0, 0, 0},
      {"3_+1_2", false, 0, 0, 0}, {" 3_1_2", false, 0, 0, 0},  {"3_1_2 ", false, 0, 0, 0},
      {"3__2", false, 0, 0, 0},   {"", false, 0, 0, 0},        {"99999999999_1_1", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto parts = ParseItemId(c.id);
    ASSERT_EQ(parts.has_value(), c.parses);
    if (!parts) continue;
    EXPECT_EQ(parts->chain, c.chain);
    EXPECT_EQ(parts->type, c.type);
    EXPECT_EQ(parts->level, c.level);
  }
}

}  // namespace
}  // namespace lumidell
