// The start-up of the player's data: the configuration texts, the save brought up to date, the
// new play day and the first scene.

#include <algorithm>
#include <limits>
#include <string>

#include "core/data/config_readers.h"
#include "core/data/data_controller.h"
#include "core/data/new_play_day.h"
#include "core/data/offline_energy.h"
#include "core/data/room_bundle.h"
#include "core/data/save_file.h"
#include "core/ports/ads_rules.h"
#include "core/ports/bundle_manager.h"
#include "core/ports/config_texts.h"
#include "core/ports/game_analytics.h"
#include "core/ports/player_classify.h"
#include "core/ports/reminders.h"
#include "core/ports/scenes.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/time/game_clock.h"
#include "platform/base/file_io.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/run_control.h"

namespace lumidell {
namespace {

using platform::Log;
using platform::Status;

// One configuration text read into its table. A missing or broken text is logged (by the getter
// or the reader) and the table keeps what it held: the game goes on with what it has.
template <class Read>
void ParseText(IConfigTexts& texts, std::string_view key, Read read) {
  auto text = texts.GetText(key);
  if (!text) {
    Log::Error("PrepareGameData: no text " + std::string(key) + ": " + text.message());
    return;
  }
  (void)read(*text);
}

}  // namespace

void DataController::LoadData() {
  Log::Info("LoadData");
  // The tables must be filled before the save is loaded, because making a new player and
  // rebuilding the current tasks both use the task definitions. A reload keeps the tables it has.
  if (!IsPrepareData) PrepareGameData();
  LoadLocalData();
  // No player was loaded, so no scene may be opened on the record.
  if (loadStopped_) return;

  // A preference that was never set reads as 0 and leads to the login scene.
  const int loginType = services_.preferences.GetInt(kLoginTypeKey, 0);
  if (loginType == 1 || loginType == 3) {
    // Queued before the scene change, which is what loads the listed bundles.
    QueueRoomBundlesOfCurrentTasks();
    services_.scenes.LoadScene("GamePlay", false);
  } else {
    services_.scenes.LoadSceneDirect("Login");
  }
  services_.gameClock.ClearTimers();
  // ResetData has already run this set-up for a new player, so it must bear being run twice in one
  // start.
  if (gameData.IAPData) services_.shopRules.SetUpIAPData(*gameData.IAPData);
}

// Needs ListGameCurrentTasks to be rebuilt first, which LoadLocalData sees to. What remains in the
// queue are bundles that are neither built in, nor listed already, nor cached.
void DataController::QueueRoomBundlesOfCurrentTasks() {
  for (const auto& task : ListGameCurrentTasks) {
    if (!task || task->TaskType == 4 || task->TaskType == 5) continue;
    // A task without a FunitureID and one whose id yields no bundle name end the same way: a
    // warning, and the next task.
    auto bundleName = task->FunitureID ? RoomBundleName(*task->FunitureID) : std::nullopt;
    if (!bundleName) {
      Log::Warning("LoadData: task " + task->TaskID.value_or("?") +
                   " names no room: " + task->FunitureID.value_or("null"));
      continue;
    }
    if (*bundleName == kBuiltInRoomBundle) continue;
    // Two tasks in one room queue its bundle once. The test also covers earlier loads, whose
    // entries are still in the list.
    if (std::find(ListPrepareDownloadBundle.begin(), ListPrepareDownloadBundle.end(), *bundleName) !=
        ListPrepareDownloadBundle.end()) {
      continue;
    }
    if (services_.bundles.HasPredownload(*bundleName)) continue;
    Log::Info("add bundleName: " + *bundleName);
    ListPrepareDownloadBundle.push_back(*bundleName);
  }
}

void DataController::PrepareGameData() {
  IConfigTexts& texts = services_.configTexts;
  LoadVersiondata();
  ParseText(texts, ConfigKey::kInfoMaxLevel,
            [&](const std::string& t) { return ReadInfoMaxLevel(t, ListInfoMaxLevel); });
  ParseText(texts, ConfigKey::kItemData, [&](const std::string& t) { return ReadItemData(t, ItemDataBases); });
  ParseText(texts, ConfigKey::kTaskData, [&](const std::string& t) { return ReadTaskData(t, ListGameTasksData); });
  ParseText(texts, ConfigKey::kBuySlot, [&](const std::string& t) { return ReadBuySlot(t, BuySlotInventory); });
  ParseText(texts, ConfigKey::kLevelData, [&](const std::string& t) { return ReadLevelData(t, PlayerLevelDatas); });
  ParseText(texts, ConfigKey::kDoubleBubbleConfig,
            [&](const std::string& t) { return ReadDoubleBubbleConfig(t, DoubleBubbleConfig); });
  ParseText(texts, ConfigKey::kShopItemConfig,
            [&](const std::string& t) { return ReadShopItemConfig(t, ShopItemConfigs); });
  ParseText(texts, ConfigKey::kIapConfig, [&](const std::string& t) { return ReadIapConfig(t, PacksIAPData); });
  services_.playerClassify.LoadData();
  // Set even when a text was missing or broken, so a later LoadData does not try that text again.
  IsPrepareData = true;
  Log::Debug("PrepareGameData: " + std::to_string(ItemDataBases.size()) + " items, " +
             std::to_string(ListGameTasksData.size()) + " tasks");
}

void DataController::LoadVersiondata() {
  ParseText(services_.configTexts, ConfigKey::kVersionData,
            [&](const std::string& t) { return ReadVersionData(t, version); });
}

// The failures are told apart by what may be lost. A link or an unreachable file may hide a good
// save, so the run stops; a missing file means a new player; a damaged one is moved aside first.
// Only the last two go on to the steps after the load.
void DataController::LoadLocalData() {
  auto bytes = platform::ReadFileBytes(dataPath, platform::FinalLink::Refuse);
  if (!bytes && bytes.error().kind == platform::ErrorKind::Link) {
    // A player may keep the save on another disk through a link: a new player must not take its
    // place. The game never follows a link of its data folder, so it stops.
    Log::Error("LoadLocalData: the save file " + dataPath.string() +
               " is a symbolic link, which the game does not follow. The game stops and changes nothing; put the "
               "save itself in the data folder (or start with --data-dir on the other disk), then start again.");
    // Both flags are needed: one refuses later saves, the other makes LoadData return before it
    // opens a scene. They are set before the stop is requested, so they hold even when there is no
    // run control.
    savingBlocked_ = true;
    loadStopped_ = true;
    if (runControl_) runControl_->StopRun(1);
    return;
  }
  if (!bytes && bytes.error().kind != platform::ErrorKind::NotFound) {
    // Not damaged, out of reach: a new player saved now would replace a save that may be fine.
    Log::Error("LoadLocalData: the save file " + dataPath.string() + " could not be read (" + bytes.message() +
               "). The game stops and changes nothing; make the file readable or move it away, then start again.");
    savingBlocked_ = true;
    loadStopped_ = true;
    if (runControl_) runControl_->StopRun(1);
    return;
  }
  if (!bytes && bytes.error().kind == platform::ErrorKind::NotFound) {
    (void)ResetData();
  } else if (Status read = bytes ? ReadSaveFile(*bytes) : Status(bytes.error()); !read) {
    Log::Error("LoadLocalData: the save file cannot be read: " + read.message());
    // Must come before ResetData, which saves to this same path and would replace the damaged
    // file. When the move fails, the block makes that save fail and the new player lives in memory
    // only.
    if (!MoveAsideUnreadable()) {
      savingBlocked_ = true;
      Log::Error("LoadLocalData: " + dataPath.string() + " stays as it is; the new player of this run is not saved");
    }
    (void)ResetData();
  }
  // Reached with a loaded or a new record; the two stops above return earlier and leave this
  // false.
  hasLoadedData_ = true;

  Log::Info("LoadLocalData");
  services_.adsRules.InitAds();
  // Changes the record in memory only; the new count reaches the disk with the next save.
  CountNewPlayDay();
  services_.reminders.SetUpNotification();
}

// Works on the live record, which ReadSaveFile has just replaced. One clock reading serves both
// the energy and the beginning time.
Status DataController::BringUpToDate() {
  const double now = Now();
  if (gameData.Energy < GameData::MAX_ENERGY) {
    const OfflineEnergy energy = CreditOfflineEnergy(gameData.Energy, gameData.EnergyTimeStamp, now);
    if (energy.clockSetBack) services_.analytics.FALogEvent("user_using_cheat_time");
    SetEnergy(energy.Energy);
    // SetEnergy stamps only when leaving the full mark, and the energy was below it here, so the
    // time worked out with the credit is the one that stays.
    gameData.EnergyTimeStamp = energy.EnergyTimeStamp;
  }

  // The list is rebuilt before the tasks are checked again. An error from either step makes
  // LoadLocalData treat the whole save as unreadable and move it aside.
  if (Status rebuilt = services_.taskEngine.ReSetListGameCurrentTasks(*this); !rebuilt) return rebuilt;
  if (Status rechecked = services_.taskEngine.ReCheckGameTask(*this); !rechecked) return rechecked;
  if (!gameData.IAPData) gameData.IAPData = NewShopState();
  // Zero stands for a beginning that was never recorded. It is filled in before CountNewPlayDay,
  // which reckons from it.
  if (gameData.BeginningTime == 0) gameData.BeginningTime = now;
  return Status::Ok();
}

void DataController::CountNewPlayDay() {
  const auto days = NewPlayDay(gameData.BeginningTime, gameData.DayStartGameTime, services_.deviceClock.LocalNow());
  // No value means that no new day has begun, and the record and the reported properties stay as
  // they are.
  if (!days) return;
  gameData.DayStartGameTime = Now();
  // The count stops at the largest int, since going past it would be undefined. It rises before
  // the report, so a fifth day is sent as "5".
  if (gameData.DaysPlayed < std::numeric_limits<int>::max()) ++gameData.DaysPlayed;
  services_.analytics.FASetUserProperty("days_played", std::to_string(gameData.DaysPlayed));
  services_.analytics.FASetUserProperty("retent_type", std::to_string(*days));
}

}  // namespace lumidell
