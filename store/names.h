#pragma once
// Account names as people see them and as the store compares them. The display form is the name
// as typed, trimmed; the key that finds the account is that text NFKC-normalised and case-folded
// (so "Alice", "alice " and "ａｌｉｃｅ" are one account) and then reduced to its confusable
// skeleton (so "аlice" with a Cyrillic "а" finds the same account instead of passing for it).
// Control characters, invisible ones (zero-width, joiners, bidirectional marks, tags, variation
// selectors, fillers) and text that is not UTF-8 are refused.

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::store {

struct AccountName {
  std::string display;
  std::string key;
};

platform::Result<AccountName> NormalizeName(std::string_view typed);

}  // namespace lumidell::store
