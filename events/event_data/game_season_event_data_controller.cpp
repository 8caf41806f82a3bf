/*
 * Finds the open season from the schedule and the time, keeps the season records sorted by it, and
 * hands out the battle passes that work on them. SetUpData begins on the device's time and asks
 * for the server's; the answer switches NowUtc over and recomputes the row and phase. Pressing the
 * season button first sorts the records, then either continues the saved one or starts a fresh
 * one. The current and the finished season share the tables but are bound through separate
 * controllers, so each pass writes to its own record.
 */
#include "events/event_data/game_season_event_data_controller.h"

#include <algorithm>

#include "core/data/config_readers.h"
#include "core/data/game_data.h"
#include "core/data/task_requirements.h"
#include "core/time/game_clock.h"
#include "platform/base/log.h"

namespace lumidell {
namespace {

using platform::Log;
using platform::Status;

// Builds a text's name from its ending: "_Task_Data" becomes "SSEV100_Task_Data".
std::string SeasonText(std::string_view ending) { return "SSEV100" + std::string(ending); }

}  // namespace

const char* ToString(SeasonButtonAction action) {
  switch (action) {
    case SeasonButtonAction::ShowUnlockInfo: return "unlock info";
    case SeasonButtonAction::ShowIntro: return "intro";
    case SeasonButtonAction::EnterSeasonScene: return "enter";
    case SeasonButtonAction::NoSeason: return "no season";
  }
  return "?";
}

GameSeasonEventDataController::GameSeasonEventDataController(EventDataServices services, ISeasonClock& clock)
    : BaseEventDataController(services), clock_(clock), alive_(std::make_shared<bool>(true)) {}

GameSeasonEventDataController::~GameSeasonEventDataController() = default;

// --- the schedule and the phase -----------------------------------------------------------------

void GameSeasonEventDataController::SetUpData() {
  // Read only while the schedule is empty, so rows already present are kept.
  if (seasonEventTimeConfigs.empty()) {
    if (auto text = services().texts.GetEventText(kScheduleText)) {
      (void)ReadSeasonEventConfig(*text, seasonEventTimeConfigs);
    } else {
      Log::Error(std::string("The season schedule ") + kScheduleText + " is missing: " + text.error().message);
    }
  }
  SeasonEventTimeConfigIndex = -1;
  SeasonStatus = season_phase::kNone;
  const auto& saved = services().gameData.CurrentGameSeasonEvent;
  if (saved && saved->EventID != 0) {
    Bind(saved);
    (void)LoadDataDefault();
  }
  // The server has not answered yet, so this uses the device's time and gives the display a season
  // to show while the request is under way.
  RefreshSeason();
  // The callbacks hold only a weak reference to alive_. When the controller is destroyed the token
  // expires, and a late answer returns before it touches a member.
  std::weak_ptr<bool> alive = alive_;
  clock_.RequestServerTime(
      [this, alive] {
        if (alive.expired()) return;
        serverAnswered_ = true;
        GetCurrentSeasonEvent();
      },
      [this, alive] {
        if (alive.expired()) return;
        Log::Warning("The server time could not be had; the season follows the device's clock");
        if (showToast_) {
          showToast_(kServerTimeToast);
        } else {
          // Nobody can show the toast yet, so the failure is remembered until SetServerTimeToast
          // supplies a receiver.
          toastPending_ = true;
        }
      });
}

Status GameSeasonEventDataController::LoadDataDefault() {
  Status result = Status::Ok();
  // Reads one text through the given reader. A failure is noted and the remaining texts are still
  // read, so the returned status is that of the last failure, not the first.
  auto read = [&](std::string_view ending, auto reader) {
    const std::string name = SeasonText(ending);
    auto text = services().texts.GetEventText(name);
    if (!text) {
      Log::Error("The season text " + name + " is missing: " + text.error().message);
      result = platform::Error{name + ": " + text.error().message};
      return;
    }
    if (Status status = reader(*text); !status) result = status;
  };
  // Each table is read only while empty: a repeated call costs nothing for the filled ones and
  // tries a missing text again.
  if (ItemDataBases.empty()) read("_Item_Data", [&](const std::string& t) { return ReadItemData(t, ItemDataBases); });
  if (ItemType8Configs.empty()) {
    read("_Item_Type_8_Data", [&](const std::string& t) { return ReadItemType8Data(t, ItemType8Configs); });
  }
  if (ListGameEventTasksData.empty()) {
    read("_Task_Data", [&](const std::string& t) { return ReadTaskData(t, ListGameEventTasksData); });
  }
  if (PlayerLevelDatas.empty())
    read("_Level_Data", [&](const std::string& t) { return ReadLevelData(t, PlayerLevelDatas); });
  if (tables_.BattlePassLevelDatas.empty()) {
    read("_BPLevel_Data",
         [&](const std::string& t) { return ReadBattlePassLevelData(t, tables_.BattlePassLevelDatas); });
  }
  if (tables_.BattlePassElementsData.empty()) {
    read("_BPElements_Data",
         [&](const std::string& t) { return ReadBattlePassElementsData(t, tables_.BattlePassElementsData); });
  }
  return result;
}

void GameSeasonEventDataController::GetCurrentSeasonEvent() {
  // What the device's time gave before the answer does not stand against the server's.
  SeasonEventTimeConfigIndex = -1;
  // Both are reset because RefreshSeason alone would keep the old row and phase if no season is
  // open on the server's time.
  SeasonStatus = season_phase::kNone;
  RefreshSeason();
}

void GameSeasonEventDataController::RefreshSeason() {
  const std::int64_t now = NowUtc();
  const int found = FindSeasonRow(seasonEventTimeConfigs, now);
  // When no row is open, the last one found stays selected and its phase is worked out for the
  // present time. The range check below covers the start, when the index is still -1.
  if (found >= 0) SeasonEventTimeConfigIndex = found;
  if (SeasonEventTimeConfigIndex < 0 || SeasonEventTimeConfigIndex >= static_cast<int>(seasonEventTimeConfigs.size())) {
    return;
  }
  SeasonStatus = SeasonPhaseAt(seasonEventTimeConfigs[static_cast<std::size_t>(SeasonEventTimeConfigIndex)], now);
}

std::int64_t GameSeasonEventDataController::NowUtc() const {
  return serverAnswered_ ? clock_.ServerUtcNow() : clock_.DeviceUtcNow();
}

const SeasonEventConfig* GameSeasonEventDataController::CurrentSeason() const {
  // Searches afresh instead of using SeasonEventTimeConfigIndex, which may still name a closed
  // season. The pointer leads into the schedule's vector and holds only while that vector is
  // unchanged.
  const int found = FindSeasonRow(seasonEventTimeConfigs, NowUtc());
  return found < 0 ? nullptr : &seasonEventTimeConfigs[static_cast<std::size_t>(found)];
}

bool GameSeasonEventDataController::SeasonOpen() const { return CurrentSeason() != nullptr; }

std::int64_t GameSeasonEventDataController::SecondsToEnd() const {
  const SeasonEventConfig* row = CurrentSeason();
  // The time is read again after the row was found, so the end may have passed in between; the
  // floor of 0 keeps the countdown from going negative.
  return row ? std::max<std::int64_t>(0, row->TimeStampUTCEnd - NowUtc()) : 0;
}

void GameSeasonEventDataController::SetServerTimeToast(std::function<void(const std::string&)> show) {
  showToast_ = std::move(show);
  if (showToast_ && toastPending_) {
    // Cleared before the call, so a receiver that sets the toast again from inside does not get it
    // twice.
    toastPending_ = false;
    showToast_(kServerTimeToast);
  }
}

// --- entering -----------------------------------------------------------------------------------

SeasonButtonAction GameSeasonEventDataController::SeasonButton(bool unlockTaskDone, int isPlayedSsevent) {
  // The unlock is tested first: a locked season shows the unlock info even if the intro was
  // already played.
  if (!unlockTaskDone) return SeasonButtonAction::ShowUnlockInfo;
  if (isPlayedSsevent == 0) return SeasonButtonAction::ShowIntro;
  return SeasonButtonAction::EnterSeasonScene;
}

std::optional<SeasonEventConfig> GameSeasonEventDataController::RowStarting(std::int64_t start) const {
  const int index = FindSeasonRowByStart(seasonEventTimeConfigs, start);
  // A start with no matching row gives an empty result, which the callers treat as a season that
  // is gone from the schedule.
  if (index < 0) return std::nullopt;
  return seasonEventTimeConfigs[static_cast<std::size_t>(index)];
}

void GameSeasonEventDataController::DropEndedLastSeason() {
  GameData& main = services().gameData;
  if (!main.LastGameSeasonEvent) return;
  const auto row = RowStarting(main.LastGameSeasonEvent->SeasonTimeStampUTCStart);
  // The end itself is already too late: with a reward end of 1000, the record stays at 999 and
  // goes at 1000.
  if (row && NowUtc() < row->TimeStampUTCGetRewardEnd) return;
  Log::Info("The finished season's record is dropped: its rewards can no longer be claimed");
  main.LastGameSeasonEvent = nullptr;
  // The helper controller was bound to the dropped record, so it is released too.
  if (previous_) previous_->Bind(nullptr);
}

// Drops an expired finished record first, then decides about the current one. The result says only
// whether a season is open; the record may be null afterwards, which tells the caller to start a
// fresh one.
bool GameSeasonEventDataController::SortRecords() {
  GameData& main = services().gameData;
  const SeasonEventConfig* season = CurrentSeason();
  DropEndedLastSeason();
  std::shared_ptr<GameDataEvent> record = main.CurrentGameSeasonEvent;
  // Without an open season the saved record stays where it is, so it can still be sorted when the
  // next one opens.
  if (!season || !record || record->EventID == 0) return season != nullptr;
  if (record->SeasonTimeStampUTCStart == 0) {
    // Saved before seasons were told apart: it belongs to the season open now.
    record->SeasonTimeStampUTCStart = season->TimeStampUTCStart;
    return true;
  }
  if (record->SeasonTimeStampUTCStart >= season->TimeStampUTCStart) {
    // This season's record, or (the clock was set back) a later season's, which is kept.
    return true;
  }
  const auto ended = RowStarting(record->SeasonTimeStampUTCStart);
  // Say the record's season started at 100 with rewards until 250, and the open one started at
  // 200. At 220 the record is set aside; at 260 it is dropped.
  if (ended && NowUtc() < ended->TimeStampUTCGetRewardEnd) {
    Log::Info("A new season began: the finished season's record is kept for its rewards");
    // There is room for one finished season: a record still kept from an earlier one is replaced
    // here.
    main.LastGameSeasonEvent = record;
  } else {
    Log::Info("A new season began: the finished season's record is dropped, its reward time is over");
  }
  main.CurrentGameSeasonEvent = nullptr;
  // Unbound together with the saved pointer, so nothing more is written to the finished season's
  // record through this controller.
  Bind(nullptr);
  return true;
}

SeasonButtonAction GameSeasonEventDataController::OnBtnPlaySeasonEventClick() {
  RefreshSeason();
  // Must come before the Bind below, since sorting may retag the saved record or take it away.
  if (!SortRecords()) {
    Log::Warning("The season button was pressed while no season is open; nothing to enter");
    return SeasonButtonAction::NoSeason;
  }
  Bind(services().gameData.CurrentGameSeasonEvent);
  if (!Record() || Record()->EventID == 0) {
    (void)StartNewSeasonEvent(kSeasonEventID);
  } else {
    PrepareEventData();
  }
  return SeasonButtonAction::EnterSeasonScene;
}

Status GameSeasonEventDataController::StartNewSeasonEvent(int EventID) {
  auto record = std::make_shared<GameDataEvent>();
  record->EventID = EventID;
  if (const SeasonEventConfig* season = CurrentSeason()) record->SeasonTimeStampUTCStart = season->TimeStampUTCStart;
  // Stored and bound before it is filled, so the game data and the steps below work on one and the
  // same record.
  services().gameData.CurrentGameSeasonEvent = record;
  Bind(record);
  Status loaded = LoadDataDefault();

  if (auto board = services().texts.GetEventText(SeasonText("_First_Board_Data"))) {
    if (Status status = ReadFirstBoardData(*board, record->IIDOnBoard, services().guids); !status) loaded = status;
  } else {
    // A missing board is reported in the returned status, but the record is still completed, with
    // its tasks, level and status.
    Log::Error("StartNewSeasonEvent: no first board for the season");
    loaded = platform::Error{board.error().message};
  }
  record->EventTimeStartStamp = services().clock.GetUnixTimeStampNow();
  if (auto drops = services().texts.GetEventText(SeasonText("_First_Drop_Data"))) {
    if (Status status = ReadFirstDropsData(*drops, record->ListInitItemIDs); !status) loaded = status;
  }
  ListGameCurrentTasks.clear();
  for (const auto& task : ListGameEventTasksData) {
    // Only the first unlock requirement is looked at: a task opens now if that is the start key,
    // and the others stay closed.
    if (task && task->TaskID && !task->UnlockRequirements.empty() &&
        task_requirements::HasKey(task->UnlockRequirements.front(), task_requirements::kStartTask)) {
      OpenTask(*task->TaskID, "start task");
    }
  }
  record->Level = 1;
  record->EventStatus = 1;
  // Runs last, when the record already has its board, tasks, level and status.
  PrepareEventData();
  return loaded;
}

// --- the battle pass ----------------------------------------------------------------------------

BattlePassDataController GameSeasonEventDataController::BattlePass() {
  const auto& record = services().gameData.CurrentGameSeasonEvent;
  // The saved record may have been replaced since the last binding; the pass must work on the one
  // that gets saved.
  if (Record() != record.get()) Bind(record);
  std::optional<SeasonEventConfig> season;
  if (record && record->SeasonTimeStampUTCStart != 0) {
    // The record's own tag decides, so after the season closes its pass still belongs to that
    // season. The open season serves only when there is no record or it has no tag.
    season = RowStarting(record->SeasonTimeStampUTCStart);
  } else if (const SeasonEventConfig* open = CurrentSeason()) {
    season = *open;
  }
  return BattlePassDataController(*this, tables_, std::move(season),
                                  BattlePassServices{services().gameData, services().save, services().guids});
}

std::optional<BattlePassDataController> GameSeasonEventDataController::PreviousBattlePass() {
  // Done first, so a record whose reward time has just run out gives no pass.
  DropEndedLastSeason();
  const auto& record = services().gameData.LastGameSeasonEvent;
  if (!record) return std::nullopt;
  // A second controller, made once and reused, lets the finished record be bound without
  // disturbing the binding of the current season.
  if (!previous_) previous_ = std::make_unique<BaseEventDataController>(services());
  // The finished season's pass reads the same tables; its event EXP goes to its own record.
  previous_->ItemDataBases = ItemDataBases;
  // Copied on every call, because the tables may have been filled after the helper was made.
  previous_->PlayerLevelDatas = PlayerLevelDatas;
  previous_->Bind(record);
  return BattlePassDataController(*previous_, tables_, RowStarting(record->SeasonTimeStampUTCStart),
                                  BattlePassServices{services().gameData, services().save, services().guids});
}

}  // namespace lumidell
