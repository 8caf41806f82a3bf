/*
 * Decides which battle pass rewards can be claimed and pays them out, reading level and EXP from
 * the bound event controller and the claims from the pass data inside its record. RewardState
 * combines the row table, the VIP flag, the event level and the claimed list, and both the row
 * display and the list of claimable levels rest on it. AddClaimBPE runs its own checks first, then
 * marks the claim, pays into the main or the event record and saves. No result is cached, so a
 * claim or a level gain shows in the next query.
 */
#include "events/event_data/battle_pass_data_controller.h"

#include <algorithm>
#include <memory>

#include "core/data/game_data.h"
#include "core/data/game_rules.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/data/save_data.h"
#include "events/event_data/base_event_data_controller.h"
#include "platform/base/log.h"

namespace lumidell {
namespace {

using platform::Log;

// Used twice in a claim, to choose the amount limit and to choose where the payment goes, so both
// follow the same list of chains.
bool IsEventExp(int chain) {
  return std::find(rules::kEventExpChains.begin(), rules::kEventExpChains.end(), chain) != rules::kEventExpChains.end();
}

}  // namespace

const char* ToString(BPClaimRefusal refusal) {
  switch (refusal) {
    case BPClaimRefusal::None: return "paid";
    case BPClaimRefusal::NoRecord: return "no season record";
    case BPClaimRefusal::NoSuchRow: return "no such pass level";
    case BPClaimRefusal::NoReward: return "no reward on that track";
    case BPClaimRefusal::LevelNotReached: return "level not reached";
    case BPClaimRefusal::VIPLocked: return "VIP locked";
    case BPClaimRefusal::AlreadyClaimed: return "already claimed";
    case BPClaimRefusal::UnreadableReward: return "unreadable reward";
  }
  // Reached only by a value outside the enum; without a default case the compiler can still warn
  // about an enumerator that has no text.
  return "?";
}

BattlePassDataController::BattlePassDataController(BaseEventDataController& event, const BattlePassTables& tables,
                                                   std::optional<SeasonEventConfig> season, BattlePassServices services)
    : event_(event), tables_(tables), season_(std::move(season)), services_(services) {}

GameDataEvent* BattlePassDataController::Record() const { return event_.Record(); }

// Null means only that no record is bound. Although const, this can write to the record, because a
// missing pass is created in place.
BattlePassData* BattlePassDataController::Data() const {
  GameDataEvent* record = Record();
  if (record == nullptr) return nullptr;
  // A loaded record whose pass was written as null gets a fresh one.
  if (!record->BattlePassData) record->BattlePassData = std::make_shared<BattlePassData>();
  return record->BattlePassData.get();
}

int BattlePassDataController::BPLevel() const { return event_.LevelEvent(); }
int BattlePassDataController::BPEXP() const { return event_.EXPEvent(); }
bool BattlePassDataController::IsUnlockVIP() const {
  const BattlePassData* data = Data();
  return data != nullptr && data->IsUnlockVIP;
}

// The pointer leads into the table itself, so it holds only as long as that vector is left
// unchanged.
const BattlePassElementData* BattlePassDataController::GetElement(int BPLevel) const {
  for (const auto& row : tables_.BattlePassElementsData) {
    if (row.BPLevel == BPLevel) return &row;
  }
  return nullptr;
}

const BattlePassLevelData* BattlePassDataController::GetBattlePassLevelData(int Level) const {
  for (const auto& row : tables_.BattlePassLevelDatas) {
    if (row.BPLevel == Level) return &row;
  }
  return nullptr;
}

// One entry per level carries a flag for each track. A level without an entry has had neither
// track claimed.
bool BattlePassDataController::IsClaimedBPE(int BPLevel, BPType type) const {
  const BattlePassData* data = Data();
  if (data == nullptr) return false;
  for (const auto& claimed : data->ClaimedDatas) {
    if (claimed.BPLevel == BPLevel) return type == BPType::VIP ? claimed.IsClaimedVIP : claimed.IsClaimedFree;
  }
  return false;
}

bool BattlePassDataController::CheckCanClaimBPE() const {
  if (Record() == nullptr) return false;
  const int level = BPLevel();
  const bool vip = IsUnlockVIP();
  for (const auto& row : tables_.BattlePassElementsData) {
    // Skips the row instead of ending the loop, so the answer does not depend on the table's
    // order. At level 3, row 3 counts and row 4 does not.
    if (row.BPLevel > level) continue;
    if (row.HasReward(BPType::Free) && !IsClaimedBPE(row.BPLevel, BPType::Free)) return true;
    if (vip && row.HasReward(BPType::VIP) && !IsClaimedBPE(row.BPLevel, BPType::VIP)) return true;
  }
  return false;
}

// The order of the tests decides which state shows when several apply: at level 3 with the VIP
// track locked, the VIP reward of row 10 is VIPLocked, not Locked. AddClaimBPE tests the VIP lock
// before the level too.
BPRewardState BattlePassDataController::RewardState(int BPLevel, BPType type) const {
  const BattlePassElementData* row = GetElement(BPLevel);
  if (row == nullptr || !row->HasReward(type)) return BPRewardState::NoReward;
  if (Record() == nullptr) return BPRewardState::Locked;
  if (type == BPType::VIP && !IsUnlockVIP()) return BPRewardState::VIPLocked;
  // The parameter hides the method of the same name, so `this->` is needed to compare the row with
  // the event level.
  if (BPLevel > this->BPLevel()) return BPRewardState::Locked;
  return IsClaimedBPE(BPLevel, type) ? BPRewardState::Claimed : BPRewardState::Claimable;
}

std::vector<int> BattlePassDataController::ClaimableLevels(BPType type) const {
  std::vector<int> levels;
  for (const auto& row : tables_.BattlePassElementsData) {
    if (RewardState(row.BPLevel, type) == BPRewardState::Claimable) levels.push_back(row.BPLevel);
  }
  return levels;
}

// At level 7, row 6 is plain, row 7 has the marker and row 8 is greyed. The last row is tested
// first, so it is greyed below level 50 and plain from there on, never marked.
BattlePassRowDisplay BattlePassDataController::RowDisplay(const BattlePassElementData& bped) const {
  BattlePassRowDisplay row;
  row.BPLevel = bped.BPLevel;
  const int level = BPLevel();
  if (bped.BPLevel == MAX_BPLEVEL) {
    row.greyed = level < MAX_BPLEVEL;
  } else if (bped.BPLevel == level) {
    row.goLine = true;
  } else if (bped.BPLevel > level) {
    row.greyed = true;
  }
  row.free = RewardState(bped.BPLevel, BPType::Free);
  row.vip = RewardState(bped.BPLevel, BPType::VIP);
  return row;
}

// With level 7, EXP 30 and a need of 120, the text is "8", the list moves to row "7", the bar
// stands at 0.25 and the progress reads "30/120".
BattlePassLevelDisplay BattlePassDataController::LevelDisplay() const {
  BattlePassLevelDisplay display;
  const int level = BPLevel();
  const int exp = BPEXP();
  if (level >= MAX_BPLEVEL) {
    display.txtLevel = std::to_string(level);
    display.barFraction = 1;
    display.scrollToRow = std::to_string(MAX_BPLEVEL);
    return display;
  }
  display.txtLevel = std::to_string(level + 1);
  // There is no row 0, so a record at level 0 moves to row 1.
  display.scrollToRow = std::to_string(std::max(1, level));
  const PlayerLevelData* row = event_.GetPlayerEventLevelData(level);
  if (row == nullptr) {
    Log::Warning("The season level table has no row for level " + std::to_string(level) +
                 "; the pass shows an empty bar");
    return display;
  }
  const int need = row->Exp;
  // A need of zero or less gives a full bar and avoids the division; EXP above the need is cut to
  // 1 in the bar, while the text still shows the real number.
  display.barFraction = need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0F, 1.0F) : 1.0F;
  display.txtLevelProgress = std::to_string(exp) + "/" + std::to_string(need);
  return display;
}

BattlePassClaim BattlePassDataController::AddClaimBPE(int BPLevel, BPType type) {
  BattlePassClaim claim;
  // Captures the claim by reference, so a refusal after the row was read still carries that row's
  // reward to the caller.
  auto refuse = [&](BPClaimRefusal why) {
    claim.refusal = why;
    Log::Info("Battle pass level " + std::to_string(BPLevel) + (type == BPType::VIP ? " VIP" : " free") +
              ": not paid (" + ToString(why) + ")");
    return claim;
  };
  GameDataEvent* record = Record();
  if (record == nullptr) return refuse(BPClaimRefusal::NoRecord);
  const BattlePassElementData* row = GetElement(BPLevel);
  if (row == nullptr) return refuse(BPClaimRefusal::NoSuchRow);
  if (!row->HasReward(type)) return refuse(BPClaimRefusal::NoReward);
  claim.reward = row->Reward(type);
  if (type == BPType::VIP && !IsUnlockVIP()) return refuse(BPClaimRefusal::VIPLocked);
  if (BPLevel > this->BPLevel()) return refuse(BPClaimRefusal::LevelNotReached);
  if (IsClaimedBPE(BPLevel, type)) return refuse(BPClaimRefusal::AlreadyClaimed);

  const std::string key = *claim.reward.Key;
  const std::optional<ItemIdParts> id = ParseItemId(key);
  const auto amount = claim.reward.GetValueToInt();
  // The amount must be read and checked before the claim is marked; otherwise a reward that cannot
  // be paid would be used up.
  if (!id || !amount || *amount <= 0) return refuse(BPClaimRefusal::UnreadableReward);
  // Currency is added to a counter in one step, while items are queued one by one in a loop, so
  // each kind has its own limit.
  const bool currency = id->chain == rules::kCoinChain || id->chain == rules::kGemChain ||
                        id->chain == rules::kEnergyChain || id->chain == rules::kExpChain || IsEventExp(id->chain);
  if (*amount > (currency ? kBattlePassMaxCurrency : kBattlePassMaxItems))
    return refuse(BPClaimRefusal::UnreadableReward);

  // All refusals lie above: from here on the claim is marked and paid. Data() cannot be null,
  // since the record was checked at the top.
  BattlePassData& data = *Data();
  auto entry = std::find_if(data.ClaimedDatas.begin(), data.ClaimedDatas.end(),
                            [&](const BattlePassClaimedData& c) { return c.BPLevel == BPLevel; });
  // The first claim on a level creates its entry with just that track set; the other track later
  // sets its flag in the same entry. Claiming Free on level 4 thus leaves VIP on level 4 open.
  if (entry == data.ClaimedDatas.end()) {
    data.ClaimedDatas.emplace_back(BPLevel, type == BPType::VIP, type == BPType::Free);
  } else if (type == BPType::VIP) {
    entry->IsClaimedVIP = true;
  } else {
    entry->IsClaimedFree = true;
  }

  // Paid in the records before the one save that records the claim.
  GameData& main = services_.gameData;
  claim.amount = *amount;
  switch (id->chain) {
    case rules::kCoinChain:
      main.Gold += *amount;
      claim.kind = BPRewardKind::Coins;
      break;
    case rules::kGemChain:
      main.Gem += *amount;
      claim.kind = BPRewardKind::Gems;
      break;
    case rules::kEnergyChain:
      main.Energy += *amount;
      claim.kind = BPRewardKind::Energy;
      break;
    case rules::kExpChain:
      main.EXP += *amount;
      claim.kind = BPRewardKind::Exp;
      break;
    default:
      if (IsEventExp(id->chain)) {
        // This goes through the event controller instead of a plain addition because it may raise
        // the event level, which can open the next pass row.
        event_.AddEXPEvent(*amount, true);
        // The event's own item table, looked up by the full key, decides between the season's
        // queue and the home board's.
        claim.kind = BPRewardKind::EventExp;
      } else if (event_.GetItemDataBase(key) != nullptr) {
        // Each unit becomes its own item object, so an amount of 3 adds three queue entries.
        for (int n = 0; n < *amount; ++n) {
          event_.AddItemInQueue(std::make_shared<IngameItemData>(key, nullptr, services_.guids), true);
        }
        claim.kind = BPRewardKind::SeasonItem;
      } else {
        for (int n = 0; n < *amount; ++n) {
          main.AddItemInQueue(std::make_shared<IngameItemData>(key, nullptr, services_.guids));
        }
        claim.kind = BPRewardKind::HomeItem;
      }
      break;
  }
  // Paid() looks at the refusal alone, so a failed save is visible only in `saved`; the marks and
  // payments in memory are not rolled back.
  claim.saved = services_.save.SaveData(false);
  return claim;
}

// Changes only the flag and pays nothing: VIP rewards of levels already reached become Claimable
// and are then claimed one by one.
platform::Status BattlePassDataController::UnlockVIP() {
  BattlePassData* data = Data();
  if (data == nullptr) return platform::Error{"UnlockVIP: there is no season record to unlock"};
  if (data->IsUnlockVIP) return platform::Status::Ok();
  data->IsUnlockVIP = true;
  return services_.save.SaveData(true);
}

std::optional<std::int64_t> BattlePassDataController::StartDate() const {
  if (!season_) return std::nullopt;
  return season_->TimeStampUTCStart;
}

std::optional<std::int64_t> BattlePassDataController::EndDate() const {
  if (!season_) return std::nullopt;
  return season_->TimeStampUTCEnd;
}

// Seconds left over are dropped, not rounded: 93784 gives 1 day, then 7384 / 3600 = 2 hours and
// 184 / 60 = 3 minutes, so "1d 2h 3m".
std::string SeasonCountdownText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::int64_t days = seconds / 86400;
  const std::int64_t hours = seconds % 86400 / 3600;
  const std::int64_t minutes = seconds % 3600 / 60;
  return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

}  // namespace lumidell
