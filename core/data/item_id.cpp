/*
 * Splits an item id at its underscores and parses each part strictly; one bad part makes the whole
 * id nullopt.
 */
#include "core/data/item_id.h"

#include <charconv>

namespace lumidell {

std::optional<int> ParseIdNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    // from_chars alone would take a leading minus, so "-1" has to be turned away here.
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || next != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ItemIdParts> ParseItemId(std::string_view id) {
  ItemIdParts out;
  int* parts[] = {&out.chain, &out.type, &out.level};
  for (int i = 0; i < 3; ++i) {
    // The last part takes the whole rest, so "3_1_2_4" ends with "2_4", which fails the digit
    // check.
    const auto sep = i < 2 ? id.find('_') : std::string_view::npos;
    if (i < 2 && sep == std::string_view::npos) return std::nullopt;
    const auto number = ParseIdNumber(id.substr(0, sep));
    if (!number) return std::nullopt;
    *parts[i] = *number;
    id = i < 2 ? id.substr(sep + 1) : std::string_view{};
  }
  return out;
}

}  // namespace lumidell
