#pragma once
// A board cell. Two things about it matter to the rest of the game:
//
// * `==` compares the coordinates, so code can ask "is this item at (3, 7)?".
// * As a key (in a map, a set, or a search through a list of cells) a point is an object with an
//   identity: two equal-looking cells made separately are two different keys. The board keeps
//   its cells as shared objects and looks them up by object, so points are held through
//   `PointRef` and containers are keyed by the pointer (std::shared_ptr compares and hashes by
//   address). Never key a container by `Point` values.

#include <memory>
#include <string_view>

#include "core/data/game_rules.h"

namespace lumidell {

class Point {
 public:
  // The flat index of a cell is X * 9 + Y: the board has 9 rows per column.
  static constexpr int kRows = rules::kBoardRows;

  Point() = default;
  explicit Point(int Index);
  // Two decimal integers joined by "_" ("3_7" is X 3, Y 7); the slot objects are named so.
  // Anything else gives (0, 0) and a warning in the log.
  explicit Point(std::string_view ID);
  Point(int x, int y) : X(x), Y(y) {}

  int X = 0;
  int Y = 0;

  int ToArrayIndex() const { return X * kRows + Y; }

  friend bool operator==(const Point& a, const Point& b) { return a.X == b.X && a.Y == b.Y; }

  template <class V>
  void Fields(V& v) {
    v("X", X);
    v("Y", Y);
  }
};

// How the game holds a cell: by object, so identity survives being stored in lists and maps.
using PointRef = std::shared_ptr<Point>;

}  // namespace lumidell
