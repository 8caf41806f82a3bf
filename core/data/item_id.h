#pragma once
// Item ids are the chain, the item type and the level, each a plain decimal number, joined by
// "_" ("3_1_2"). The decoration ids (deco_ids.h) are built from the same plain numbers.

#include <optional>
#include <string_view>

namespace lumidell {

struct ItemIdParts {
  int chain = 0;
  int type = 0;
  int level = 0;
};

// The three numbers of a well-formed id; nullopt for anything else (signs, blanks, missing or
// extra parts, numbers out of range).
std::optional<ItemIdParts> ParseItemId(std::string_view id);

// One number of an id: decimal digits and nothing else (no sign, no blank, not empty), within
// the int range.
std::optional<int> ParseIdNumber(std::string_view text);

}  // namespace lumidell
