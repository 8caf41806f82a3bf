#pragma once
// The checker's reading of the game's rules: the constants are the game's own (core/data/
// game_rules.h), reached here as rules::..., plus the derived questions the checks ask and the
// texts the screens look up by fixed key.

#include <optional>
#include <span>
#include <string_view>

#include "core/data/game_rules.h"

namespace lumidell::content_check::rules {

using namespace ::lumidell::rules;

// Levels of a chain that its amount table covers; 0 for a chain without a table.
int TableLevels(int chain);
// The amount an item of that chain and level pays (coins, energy, gems, experience, seconds).
std::optional<int> TableAmount(int chain, int level);
// Chains whose reward ids are paid out as a currency rather than queued as items.
bool IsCurrencyChain(int chain);
// The currency chains and the time skip, which the event boards share.
bool IsSharedChain(int chain);

// Texts the screens look up by fixed key (keys built from content ids are checked separately).
std::span<const std::string_view> FixedTextKeys();

}  // namespace lumidell::content_check::rules
