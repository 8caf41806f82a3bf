/*
 * Works out the limited-time event's state from its saved record, the last claim stamp and the
 * game clock, and lets each button act only in the state that fits it. Running prepares the record
 * for the scene, Over can be claimed or dismissed, and Cooldown can be skipped for gems. Claim and
 * Ok both finish in EndRun, which swaps in an empty record and saves, so whatever a claim pays
 * must be written before it. The tick only refreshes the countdown text and the record's status;
 * the state never reads either.
 */
#include "events/event_data/game_event_data_controller.h"

#include <algorithm>
#include <cmath>

#include "core/data/game_rules.h"
#include "core/data/item_id.h"
#include "core/data/save_data.h"
#include "core/ports/game_analytics.h"
#include "core/ports/translations.h"
#include "core/time/game_clock.h"
#include "core/time/tool_helper.h"
#include "platform/base/log.h"

namespace lumidell {
namespace {

using platform::Log;

// An ended run leaves an empty record behind rather than none, so a null record and one with event
// id 0 both count as no run.
bool HoldsRun(const GameDataEvent* record) { return record != nullptr && record->EventID != 0; }

template <std::size_t N>
int TableEntry(const std::array<int, N>& table, int level) {
  // Levels count from 1 and table slots from 0: level 3 reads slot 2. A level outside the table is
  // worth 0.
  if (level < 1 || level > static_cast<int>(N)) return 0;
  return table[static_cast<std::size_t>(level - 1)];
}

}  // namespace

const char* ToString(LimitedEventState state) {
  switch (state) {
    case LimitedEventState::Cooldown: return "cooldown";
    case LimitedEventState::Ready: return "ready";
    case LimitedEventState::Running: return "running";
    case LimitedEventState::Over: return "over";
  }
  return "?";
}

LimitedEventState GameEventDataController::RunState(const GameDataEvent* record, double lastClaimStamp, double now) {
  if (HoldsRun(record)) {
    // The comparison is strict, so a run is already Over in the exact second its time is used up.
    return record->EventTimeStartStamp + kRunSeconds > now ? LimitedEventState::Running : LimitedEventState::Over;
  }
  return lastClaimStamp + kCooldownSeconds > now ? LimitedEventState::Cooldown : LimitedEventState::Ready;
}

LimitedEventState GameEventDataController::State() const {
  return RunState(services().gameData.CurrentGameEvent.get(), services().gameData.EventRecieveRewardTimeStamp,
                  services().clock.GetUnixTimeStampNow());
}

int GameEventDataController::SkipPrice(double remaining) {
  if (remaining <= 0) return 0;
  // The fraction is cut off: 86400 s left gives 86400 * 100 / 172800 = 50 gems, and 1727 s gives
  // 0.99, so 0.
  return static_cast<int>(std::trunc(remaining * kFullSkipPrice / kCooldownSeconds));
}

EventButtonAction GameEventDataController::OnBtnPlayEventClick() {
  Bind(services().gameData.CurrentGameEvent);
  if (State() == LimitedEventState::Running) {
    PrepareEventData();
    return EventButtonAction::EnterEventScene;
  }
  return EventButtonAction::ShowPanel;
}

void GameEventDataController::OnTick() {
  GameDataEvent* record = Record();
  if (record == nullptr || record->EventStatus == 0) {
    countdownText_.clear();
    return;
  }
  const double remaining = record->EventTimeStartStamp + kRunSeconds - services().clock.GetUnixTimeStampNow();
  if (remaining > 0) {
    countdownText_ = ToolHelper::GetTextTimeLarge(remaining, false);
  } else {
    countdownText_ = translations_.Translate("txt_finish");
    // Later ticks find the status still non-zero and come back here, so the finish text stays
    // until EndRun clears it.
    record->EventStatus = 2;
  }
}

bool GameEventDataController::GetIsTaskComplete(std::string_view str) const {
  // Only the bubble gate is answered here; another task's id gives false even when that task is
  // done.
  return str == kBubbleGateTask && IsDoneTask(kBubbleGateTask);
}

double GameEventDataController::CooldownRemaining() const {
  if (State() != LimitedEventState::Cooldown) return 0;
  return services().gameData.EventRecieveRewardTimeStamp + kCooldownSeconds - services().clock.GetUnixTimeStampNow();
}

bool GameEventDataController::OnBtnSkipCooldownClick() {
  if (State() != LimitedEventState::Cooldown) return false;
  GameData& main = services().gameData;
  // Read before the stamp is cleared, since the price is derived from it. It can be 0 near the
  // end, and the skip then succeeds without gems.
  const int price = GemSkipCost();
  if (main.Gem < price) return false;
  main.Gem -= price;
  LogEventSpendVirtualCurrency(services().analytics, "gem", "Skip_Cooldown_Event", price);
  // With no stamp, RunState sees a cool-down that ended long ago and answers Ready.
  main.EventRecieveRewardTimeStamp = 0;
  return true;
}

const PlayerLevelData* GameEventDataController::RewardData() const {
  const GameDataEvent* record = services().gameData.CurrentGameEvent.get();
  // Over implies a record, so Level is read only when there is one.
  if (State() != LimitedEventState::Over || record->Level <= 1) return nullptr;
  // The level reached is still being played, so the last finished one pays: a run at level 5 takes
  // row 4.
  return GetPlayerEventLevelData(record->Level - 1);
}

std::vector<KeyValue> GameEventDataController::OnBtnClaimClick() {
  if (State() != LimitedEventState::Over) {
    Log::Info("OnBtnClaimClick: no event run is over; nothing to claim");
    return {};
  }
  Bind(services().gameData.CurrentGameEvent);
  (void)LoadDataDefault();
  const int level = Record()->Level;
  const int eventID = Record()->EventID;
  std::vector<KeyValue> paid;
  if (const PlayerLevelData* row = RewardData()) {
    GameData& main = services().gameData;
    for (const KeyValue& reward : row->Rewards) {
      auto parts = reward.Key ? ParseItemId(*reward.Key) : std::nullopt;
      auto count = reward.GetValueToInt();
      // A reward with an unreadable id or count is skipped on its own; the others in the row are
      // still paid.
      if (!parts || !count || *count <= 0) {
        Log::Error("OnBtnClaimClick: refused the reward " + reward.Key.value_or("") + " of event level " +
                   std::to_string(level - 1));
        continue;
      }
      // Pays one unit at a time: a count of 3 for a level 2 coin adds the second gold entry three
      // times. Items outside the four currency chains enter the queue as separate new items, one
      // per unit.
      for (int n = 0; n < *count; ++n) {
        switch (parts->chain) {
          case rules::kCoinChain: main.Gold += TableEntry(rules::kGoldItem, parts->level); break;
          case rules::kEnergyChain: main.Energy += TableEntry(rules::kEnergyItem, parts->level); break;
          case rules::kGemChain: main.Gem += TableEntry(rules::kGemItem, parts->level); break;
          case rules::kExpChain: main.EXP += TableEntry(rules::kExpItem, parts->level); break;
          default: main.AddItemInQueue(std::make_shared<IngameItemData>(*reward.Key, nullptr, services().guids)); break;
        }
      }
      paid.push_back(reward);
    }
  } else if (level > 1) {
    Log::Error("OnBtnClaimClick: the event level table has no row " + std::to_string(level - 1) + "; nothing paid");
  }
  services().analytics.FALogEvent("game_event_" + std::to_string(eventID) + "_complete");
  // Stamped before EndRun, whose save then holds the payment, the start of the cool-down and the
  // empty record together.
  services().gameData.EventRecieveRewardTimeStamp = services().clock.GetUnixTimeStampNow();
  EndRun();
  return paid;
}

bool GameEventDataController::OnBtnOkClick() {
  if (State() != LimitedEventState::Over) return false;
  EndRun();
  return true;
}

void GameEventDataController::EndRun() {
  auto fresh = std::make_shared<GameDataEvent>();
  services().gameData.CurrentGameEvent = fresh;
  // The binding moves along with the saved record, so Record() does not go on pointing at the
  // ended run.
  Bind(fresh);
  countdownText_.clear();
  (void)services().save.SaveData(true);
}

}  // namespace lumidell
