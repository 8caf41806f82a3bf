/*
 * Sorts the player into a tier from 0 to 6 and picks the advertising settings for it. LoadData
 * reads the thresholds and per-tier lists and repairs those that are too short, so that the later
 * lookups can index them. Each getter works out the tier anew from the current player data through
 * GetPlayerClassifyLevel, which also reports a change to analytics.
 */
#include "core/services/player_classify_controller.h"

#include <string>

#include "core/data/config_readers.h"
#include "core/data/game_data.h"
#include "core/data/game_rules.h"
#include "core/ports/config_texts.h"
#include "core/ports/game_analytics.h"
#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {
namespace {

using platform::Log;

std::string Where(std::string_view field) {
  return std::string(ConfigKey::kPlayerClassifyData) + "." + std::string(field);
}

// A threshold list that cannot answer all three steps is replaced by the default one.
template <class T>
void KeepOrDefault(std::vector<T>& list, const std::vector<T>& fallback, std::string_view field) {
  // ComputeTier indexes entries 0 to 2 without a check and relies on this. Longer lists are kept,
  // but the entries beyond those are not read.
  if (list.size() >= PlayerClassifyData::kThresholds) return;
  Log::Warning(Where(field) + " has " + std::to_string(list.size()) + " entries, needs " +
               std::to_string(PlayerClassifyData::kThresholds) + "; the default thresholds are used");
  list = fallback;
}

// A per-tier list that cannot answer every tier is dropped: every tier gets the default entry.
template <class T>
void KeepOrDrop(std::vector<T>& list, std::string_view field) {
  if (list.size() >= static_cast<std::size_t>(rules::kPlayerTiers)) return;
  Log::Warning(Where(field) + " has " + std::to_string(list.size()) + " entries, needs one per tier 0 to " +
               std::to_string(rules::kPlayerTiers - 1) + "; every tier uses the defaults");
  // With the list empty, AtTier finds no entry for any tier and returns a default one. Keeping a
  // short list would give some tiers configured values and others defaults.
  list.clear();
}

template <class T>
T AtTier(const std::vector<T>& list, int tier) {
  if (tier < 0 || static_cast<std::size_t>(tier) >= list.size()) return T{};
  return list[static_cast<std::size_t>(tier)];
}

}  // namespace

PlayerClassifyController::PlayerClassifyController(PlayerClassifyServices services) : services_(std::move(services)) {}

void PlayerClassifyController::LoadData() {
  PlayerClassifyData read;
  auto text = services_.configTexts.GetText(ConfigKey::kPlayerClassifyData);
  if (!text) {
    Log::Error("Cannot get the configuration text " + std::string(ConfigKey::kPlayerClassifyData) + ": " +
               text.error().message + "; the player classification uses its defaults");
  } else if (auto status = platform::json::ReadEngine(*text, read); !status) {
    Log::Error("Cannot read the configuration text " + std::string(ConfigKey::kPlayerClassifyData) + ": " +
               status.message() + "; the player classification uses its defaults");
    // A read that fails midway may have filled some fields; starting afresh avoids mixing them
    // with defaults.
    read = PlayerClassifyData{};
  }
  const PlayerClassifyData defaults;
  KeepOrDefault(read.moneyThreshold, defaults.moneyThreshold, "moneyThreshold");
  KeepOrDefault(read.TaskThresholds, defaults.TaskThresholds, "TaskThresholds");
  KeepOrDrop(read.adsSettingsCollection, "adsSettingsCollection");
  KeepOrDrop(read.adsFullConditions, "adsFullConditions");
  // Assigned last, so data_ receives only lists that have passed the checks above.
  data_ = std::move(read);
}

// Tries the highest step first, and money before tasks, so any money step outranks every task.
// Spending that reaches money[1] but not money[2] gives 4 + 1 = 5; a player below every money step
// who has done tasks[2] gets 1 + 2 = 3, and one who has done none of the three gets 0. Without a
// player the spending counts as 0 and the tasks are skipped.
int PlayerClassifyController::ComputeTier() const {
  const GameData* player = services_.player ? services_.player() : nullptr;
  const float spent = player ? player->user_iap_value : 0.0F;
  const std::vector<float>& money = data_.moneyThreshold;
  for (int step = 2; step >= 0; --step) {
    if (SpentAtLeast(spent, money[static_cast<std::size_t>(step)])) return 4 + step;
  }
  if (!player) return 0;
  const std::vector<std::string>& tasks = data_.TaskThresholds;
  for (int step = 2; step >= 0; --step) {
    if (player->IsDoneTask(tasks[static_cast<std::size_t>(step)])) return 1 + step;
  }
  return 0;
}

// CurretnNumber remembers the last tier, so the user property is sent only when the tier changes;
// repeated calls at the same tier send nothing.
int PlayerClassifyController::GetPlayerClassifyLevel() {
  const int previous = CurretnNumber;
  CurretnNumber = ComputeTier();
  if (CurretnNumber != previous) services_.analytics.FASetUserProperty(kUserProperty, std::to_string(CurretnNumber));
  return CurretnNumber;
}

AdsSettings PlayerClassifyController::GetAdsSettings() {
  // Asking for the settings refreshes the tier first, so this call too may send the user property.
  return AtTier(data_.adsSettingsCollection, GetPlayerClassifyLevel());
}

AdsFullCondition PlayerClassifyController::GetAdsFullCondition() {
  return AtTier(data_.adsFullConditions, GetPlayerClassifyLevel());
}

}  // namespace lumidell
