#pragma once
// The season event (event id 100): its own board, tasks, levels and battle pass, played in the
// scene "GamePlaySeasonEvent100". The schedule "EventSeasonConfig" lists the seasons; the one
// open now is found on the server's UTC time once the server answered, else on the device's.
//
// Records: `GameData.CurrentGameSeasonEvent` is the record of the season last entered, made on
// the first entry of each season from "SSEV100_First_Board_Data" and "SSEV100_First_Drop_Data"
// and tagged with its schedule row (`GameDataEvent.SeasonTimeStampUTCStart`). Entering a later
// season moves that record to `GameData.LastGameSeasonEvent` and starts a fresh record and pass;
// the finished season's unclaimed pass rewards stay claimable (PreviousBattlePass) until its
// row's `TimeStampUTCGetRewardEnd`, after which the old record is dropped. A record saved before
// seasons were tagged belongs to the season open when it is next looked at.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/season_event_config.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/event_data/battle_pass_data_controller.h"

namespace lumidell {

// What the season button leads to.
enum class SeasonButtonAction {
  ShowUnlockInfo,    // task "0_4_1" is not done: the pop-up with "txt_unlock_event2"
  ShowIntro,         // first time: the intro pop-up, whose Play sets "is_played_ssevent" = 1
  EnterSeasonScene,  // the data is ready: load "GamePlaySeasonEvent100"
  NoSeason,          // no season is open now: nothing to enter (logged)
};
const char* ToString(SeasonButtonAction action);

class GameSeasonEventDataController final : public BaseEventDataController {
 public:
  static constexpr int kSeasonEventID = 100;
  static constexpr const char* kUnlockTask = "0_4_1";
  static constexpr const char* kPlayedPreference = "is_played_ssevent";
  static constexpr const char* kScheduleText = "EventSeasonConfig";
  static constexpr const char* kSceneName = "GamePlaySeasonEvent100";
  static constexpr const char* kBundleName = "ss_event100";
  static constexpr const char* kServerTimeToast = "You need Internet to play Season Event";

  // `clock` must outlive the controller.
  GameSeasonEventDataController(EventDataServices services, ISeasonClock& clock);
  ~GameSeasonEventDataController() override;

  // --- the schedule and the phase ------------------------------------------------------------
  std::vector<SeasonEventConfig> seasonEventTimeConfigs;
  int SeasonEventTimeConfigIndex = -1;  // the row of the season open now; -1 none
  int SeasonStatus = season_phase::kNone;

  // Reads the schedule, binds the saved season record and reads its texts, and asks for the
  // server time (the run's first request). Call once when the manager starts.
  void SetUpData() override;
  // The season's texts ("SSEV100_..." and the pass's two tables) into the lists still empty.
  platform::Status LoadDataDefault() override;
  // The server answered: the row and phase on its time, found afresh.
  void GetCurrentSeasonEvent();
  // The row and phase at `NowUtc()`; the row keeps its value when no row is open.
  void RefreshSeason();
  // Seconds since 1970 UTC: the server's time once it answered in this run, else the device's.
  std::int64_t NowUtc() const;
  bool HasServerTime() const { return serverAnswered_; }
  // The row of the season open now; null when none is.
  const SeasonEventConfig* CurrentSeason() const;
  // A season runs or is announced now (the season button and its countdown are offered).
  bool SeasonOpen() const;
  // Seconds from now to the current season's end; 0 without one.
  std::int64_t SecondsToEnd() const;

  // The toast when the server time cannot be had: `show` gets kServerTimeToast, at once when
  // the failure comes while it is set, else as soon as it is set (once per failure).
  void SetServerTimeToast(std::function<void(const std::string&)> show);

  // --- entering --------------------------------------------------------------------------------
  // The season button's choice, from the main record and the preference's value (absent = 0).
  static SeasonButtonAction SeasonButton(bool unlockTaskDone, int isPlayedSsevent);
  // Enters the season: binds the season record (a fresh one on the first entry of a season,
  // the finished season's kept for its rewards) and prepares its task lists. No save is made;
  // the record reaches the file with the season board's first save.
  SeasonButtonAction OnBtnPlaySeasonEventClick();
  // A fresh record for the season open now, as the first entry makes it.
  platform::Status StartNewSeasonEvent(int EventID);

  // --- the battle pass -------------------------------------------------------------------------
  BattlePassTables& Tables() { return tables_; }
  // The pass of the season record (the one entered last).
  BattlePassDataController BattlePass();
  // The pass of the finished season while its rewards can still be claimed; none otherwise.
  std::optional<BattlePassDataController> PreviousBattlePass();

  void OnTick() override {}

 private:
  // Tags an untagged record, moves a record of an earlier season aside, drops a kept one whose
  // reward time is over. True when the bound record belongs to the season open now.
  bool SortRecords();
  std::optional<SeasonEventConfig> RowStarting(std::int64_t start) const;
  // Drops the finished season's record once its reward time is over (or its row is gone).
  void DropEndedLastSeason();

  ISeasonClock& clock_;
  std::shared_ptr<bool> alive_;  // the server's answer finds the controller gone once it goes
  BattlePassTables tables_;
  bool serverAnswered_ = false;
  bool toastPending_ = false;
  std::function<void(const std::string&)> showToast_;
  // Bound to the finished season's record, for its pass.
  std::unique_ptr<BaseEventDataController> previous_;
};

}  // namespace lumidell
