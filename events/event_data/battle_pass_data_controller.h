#pragma once
// The season battle pass as a plain model: 50 levels, each with a reward on the free track and
// one on the VIP track, following the season's event level (the pass has no level of its own).
// It works on the pass record inside one season record (`GameDataEvent.BattlePassData`) and is
// made by the season's controller (GameSeasonEventDataController::BattlePass), which owns the
// tables; it holds no state of its own, so a copy made at any time sees the record as it is.
//
// Rules:
// - a reward can be claimed once the event level has reached its row, a VIP reward only once
//   the VIP track is unlocked (UnlockVIP, after an approved purchase), and each only once;
// - a claim pays in the records before its one save (so a kill never loses it nor pays it
//   twice) and answers what it paid: the screen only flies the icons (it must not pay again,
//   e.g. through UIEventController::SpawnBPReward);
// - the amount shown on a row is what it pays: `Value` coins, gems, energy, EXP or season EXP
//   (1023 and 1123), or `Value` items; items of the season's own chains go to the season's
//   reward queue, other items to the home board's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/battle_pass_data.h"
#include "core/data/key_value.h"
#include "core/data/season_event_config.h"
#include "platform/base/result.h"

namespace lumidell {

class BaseEventDataController;
class GameData;
class GameDataEvent;
class ISaveData;
namespace platform {
class IGuidSource;
}  // namespace platform

// The pass's two tables, read with the season's texts.
struct BattlePassTables {
  std::vector<BattlePassElementData> BattlePassElementsData;  // level order, one row per level
  std::vector<BattlePassLevelData> BattlePassLevelDatas;
};

struct BattlePassServices {
  GameData& gameData;  // the main record: coins, gems, energy, EXP, the home board's queue
  ISaveData& save;
  platform::IGuidSource& guids;
};

// Why a claim paid nothing.
enum class BPClaimRefusal {
  None,              // paid
  NoRecord,          // no season record (the season was never entered)
  NoSuchRow,         // the table has no row of that level
  NoReward,          // the row has no reward on that track
  LevelNotReached,   // the event level is below the row
  VIPLocked,         // a VIP reward while the VIP track is locked: the VIP panel is the answer
  AlreadyClaimed,    // paid before
  UnreadableReward,  // the reward's id or amount cannot be read; nothing marked
};
const char* ToString(BPClaimRefusal refusal);

// Where a paid reward went, for the icon that flies.
enum class BPRewardKind { Coins, Gems, Energy, Exp, EventExp, SeasonItem, HomeItem };

struct BattlePassClaim {
  BPClaimRefusal refusal = BPClaimRefusal::None;
  KeyValue reward;  // the row's reward on the claimed track
  BPRewardKind kind = BPRewardKind::Coins;
  int amount = 0;  // what was paid: currency units or items
  platform::Status saved = platform::Status::Ok();
  bool Paid() const { return refusal == BPClaimRefusal::None; }
};

// The state of one reward of a row, as its button shows it.
enum class BPRewardState {
  NoReward,   // the track is hidden on this row
  Locked,     // the event level is below the row: not interactable
  VIPLocked,  // VIP track locked: the lock shows, the button opens the VIP panel
  Claimable,
  Claimed,  // the tick shows, not interactable
};

// What a row shows.
struct BattlePassRowDisplay {
  int BPLevel = 0;
  bool goLine = false;  // the current-level marker (never on row 50)
  bool greyed = false;  // goLevelGray instead of goLevelLight
  BPRewardState free = BPRewardState::NoReward;
  BPRewardState vip = BPRewardState::NoReward;
};

// What the pass panel's level display shows.
struct BattlePassLevelDisplay {
  std::string txtLevel;          // the level being worked toward (the level itself at 50 and above)
  float barFraction = 0;         // of the full bar (239 × 28), 0..1
  std::string txtLevelProgress;  // "EXP/need", "" at 50 and above or without a level row
  std::string scrollToRow;       // the name of the row to move to ("1".."50")
};

class BattlePassDataController {
 public:
  static constexpr int MAX_BPLEVEL = 50;

  // `event` is bound to the season record the pass belongs to; `season` is that season's
  // schedule row (none when the schedule has no row for it). Everything must outlive the pass.
  BattlePassDataController(BaseEventDataController& event, const BattlePassTables& tables,
                           std::optional<SeasonEventConfig> season, BattlePassServices services);

  // The pass record; null without a season record.
  BattlePassData* Data() const;
  int BPLevel() const;  // the event level
  int BPEXP() const;    // the event EXP
  bool IsUnlockVIP() const;

  const std::vector<BattlePassElementData>& BattlePassElementsData() const { return tables_.BattlePassElementsData; }
  const BattlePassElementData* GetElement(int BPLevel) const;
  const BattlePassLevelData* GetBattlePassLevelData(int Level) const;

  // The red dot: some reward at or below the event level is unclaimed (VIP ones only once the
  // VIP track is unlocked).
  bool CheckCanClaimBPE() const;
  bool IsClaimedBPE(int BPLevel, BPType type) const;
  BPRewardState RewardState(int BPLevel, BPType type) const;
  // The levels whose reward on `type` can be claimed now, in level order (what the red dot
  // stands for; what a player or the bot has left to claim).
  std::vector<int> ClaimableLevels(BPType type) const;
  BattlePassRowDisplay RowDisplay(const BattlePassElementData& bped) const;
  BattlePassLevelDisplay LevelDisplay() const;

  // Claims the reward of row `BPLevel` on `type`: refused (nothing changes) or paid and saved
  // without upload.
  BattlePassClaim AddClaimBPE(int BPLevel, BPType type);

  // Unlocks the VIP track; call it once the purchase is approved. Saved with upload; a second
  // call changes nothing and does not save.
  platform::Status UnlockVIP();

  // The season's start and end (seconds since 1970 UTC) from its schedule row.
  std::optional<std::int64_t> StartDate() const;
  std::optional<std::int64_t> EndDate() const;
  const std::optional<SeasonEventConfig>& Season() const { return season_; }

 private:
  GameDataEvent* Record() const;

  BaseEventDataController& event_;
  const BattlePassTables& tables_;
  std::optional<SeasonEventConfig> season_;
  BattlePassServices services_;
};

// A span of seconds as the season countdowns show it: "{0}d {1}h {2}m" (whole days, hours 0-23,
// minutes 0-59); a span at or below 0 shows "0d 0h 0m".
std::string SeasonCountdownText(std::int64_t seconds);

}  // namespace lumidell
