#include "core/data/item_id.h"

#include <charconv>

namespace lumidell {

std::optional<ItemIdParts> ParseItemId(std::string_view id) {
  ItemIdParts out;
  int* parts[] = {&out.chain, &out.type, &out.level};
  const char* p = id.data();
  const char* end = id.data() + id.size();
  for (int i = 0; i < 3; ++i) {
    // Plain decimal numbers: no sign, so no part is ever negative.
    if (p == end || *p < '0' || *p > '9') return std::nullopt;
    auto [next, ec] = std::from_chars(p, end, *parts[i]);
    if (ec != std::errc()) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '_') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return out;
}

}  // namespace lumidell
