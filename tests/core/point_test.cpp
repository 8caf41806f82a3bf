/*
 * Checks that a board cell can be built from an index, a name or two numbers with the expected
 * coordinates, that a malformed name falls back to the origin with a warning, and that shared
 * pointers to equal cells stay separate keys.
 */
#include "core/tools/point.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

#include "platform/base/log.h"

namespace lumidell {
namespace {

TEST(PointTest, IndexAndNameFormsGiveTheCell) {
  struct Case {
    Point point;
    int x, y;
  };
  const Case cases[] = {
      {Point(62), 6, 8},    {Point(0), 0, 0},     {Point(10), 1, 1},
      {Point("3_7"), 3, 7}, {Point("0_0"), 0, 0}, {Point(4, 5), 4, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.point.X, c.x);
    EXPECT_EQ(c.point.Y, c.y);
    // The index runs nine to a first coordinate: 6 * 9 + 8 = 62.
    EXPECT_EQ(c.point.ToArrayIndex(), c.x * 9 + c.y);
  }
}

TEST(PointTest, MalformedNameGivesOriginAndWarns) {
  platform::LogCapture log;
  // Both halves must be whole numbers with nothing after them, so 3_7x is refused although it
  // starts well.
  for (const char* name : {"", "3", "3_", "_7", "a_b", "3_7x"}) {
    const Point p(name);
    EXPECT_EQ(p, Point(0, 0)) << name;
  }
  EXPECT_TRUE(log.ContainsFragment("\"a_b\" is not two numbers"));
}

// Equal cells made separately are equal under ==, yet two different keys: the board keys its
// maps and lists by the cell object.
TEST(PointTest, EqualCellsAreStillDistinctKeys) {
  const PointRef parsed = std::make_shared<Point>("0_0");
  const PointRef made = std::make_shared<Point>(0, 0);
  EXPECT_TRUE(*parsed == *made);

  // Both containers order or hash a shared_ptr by its address, so the coordinates play no part.
  std::map<PointRef, int> byCell{{parsed, 1}, {made, 2}};
  std::unordered_set<PointRef> cells{parsed, made};
  EXPECT_EQ(byCell.size(), 2u);
  EXPECT_EQ(cells.size(), 2u);
  EXPECT_EQ(byCell.at(made), 2);
  EXPECT_EQ(cells.count(std::make_shared<Point>(0, 0)), 0u);
}

}  // namespace
}  // namespace lumidell
