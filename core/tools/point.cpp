/*
 * Builds board cells from a flat index or from a slot name.
 */
#include "core/tools/point.h"

#include <charconv>
#include <string>

#include "platform/base/log.h"

namespace lumidell {
namespace {

bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Inverse of ToArrayIndex: 34 gives X 3, Y 7, as 3 * 9 + 7 = 34.
Point::Point(int Index) : X(Index / kRows), Y(Index % kRows) {}

Point::Point(std::string_view ID) {
  const auto sep = ID.find('_');
  int x = 0;
  int y = 0;
  // Parsing goes into locals, so "3_x" leaves (0, 0), not (3, 0).
  if (sep == std::string_view::npos || !ParseInt(ID.substr(0, sep), x) || !ParseInt(ID.substr(sep + 1), y)) {
    platform::Log::Warning("Point: cell name \"" + std::string(ID) + "\" is not two numbers joined by _");
    return;
  }
  X = x;
  Y = y;
}

}  // namespace lumidell
