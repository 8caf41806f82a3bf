#pragma once
// The single manager of the player's data. It parses the configuration texts once, holds the
// live save record, writes it to "data.dat" in the data folder and reads it back (or makes a new
// player), brings a loaded save up to date (energy regenerated while the game was closed, task
// lists, a new play day), keeps the currencies, energy, experience and level, and chooses the
// first scene. It lives on a kept object of the first scene and is reached through
// Instance(world) while it is alive.
//
// Every outward call goes through an interface handed in at construction: the game clock, the
// device clock, the GUID source, the preferences, the configuration texts, analytics, and the
// higher subsystems (task engine, shop and advertising rules, cloud copy, bundle cache, scenes,
// reminders, player classification). The parts that come with their scenes (the main board, the
// room view, the displays) are read from the part registry it is handed.
//
// The file is written atomically: the new stream goes to a temporary file beside "data.dat",
// which is flushed and renamed over it, so a crash or a full disk during a save leaves the
// previous save whole. A file that is read and found damaged (or a link in its place) is moved
// aside ("data.dat.broken-<time>") before a new player replaces it, so it can still be looked
// at; when it cannot be moved, the new player plays without being saved. A file that exists but
// cannot be read at all (permissions, a folder of that name) stops the start and is never
// written over.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/double_bubble_config.h"
#include "core/data/game_data.h"
#include "core/data/game_task.h"
#include "core/data/item_data_base.h"
#include "core/data/key_value.h"
#include "core/data/packs.h"
#include "core/data/player_level_data.h"
#include "core/data/save_data.h"
#include "core/data/shop_item_config.h"
#include "core/data/version_app.h"
#include "platform/base/clock.h"
#include "platform/base/result.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

namespace platform {
class IGuidSource;
class IPreferences;
class PartRegistry;
}  // namespace platform

class IGameClock;
class IConfigTexts;
class IGameAnalytics;
class ITaskEngine;
class IShopRules;
class IAdsRules;
class ICloudCopy;
class IBundleManager;
class IScenes;
class IReminders;
class IPlayerClassify;
class IMainBoard;
class IRoomView;

namespace platform {
class IRandom;
class IDeviceInfo;
class IRunControl;
}  // namespace platform

struct DataControllerServices {
  IGameClock& gameClock;
  const platform::ICalendarClock& deviceClock;
  platform::IGuidSource& guids;
  platform::IPreferences& preferences;  // "LOGIN_TYPE"
  IConfigTexts& configTexts;
  IGameAnalytics& analytics;
  ITaskEngine& taskEngine;
  IShopRules& shopRules;
  IAdsRules& adsRules;
  ICloudCopy& cloudCopy;
  IBundleManager& bundles;  // which room bundles are cached
  IScenes& scenes;
  // The main board, the room view and the displays, while their scenes are loaded; usually the
  // world's parts.
  const platform::PartRegistry& parts;
  IReminders& reminders;
  IPlayerClassify& playerClassify;
  // The board-data operations: the pick among equal board items and the device's id and app
  // version (the version and cheat checks). Where one is not given, or no room view is plugged
  // for the configured houses, the operation logs an error and answers as if there were nothing
  // (the first item, no new version, no cheats, houses without rooms).
  platform::IRandom* random = nullptr;
  const platform::IDeviceInfo* device = nullptr;
};

class DataController final : public platform::Component, public ISaveData {
 public:
  static constexpr const char* kLoginTypeKey = "LOGIN_TYPE";

  // The services must outlive the controller.
  DataController(const std::filesystem::path& dataFolder, DataControllerServices services);
  ~DataController() override;

  // The live controller of `world` (the first one started there), or nullptr before it starts
  // and once it is being destroyed.
  static DataController* Instance(const platform::World& world);

  // The configuration texts have been parsed (once per run).
  bool IsPrepareData = false;
  // The full path of "data.dat".
  std::filesystem::path dataPath;
  std::vector<std::shared_ptr<ItemDataBase>> ItemDataBases;
  // The task definitions of "Task_Data", in text order.
  std::vector<std::shared_ptr<GameTask>> ListGameTasksData;
  // The definitions of the current tasks, in the order of the record's `CurrentTasks`.
  std::vector<std::shared_ptr<GameTask>> ListGameCurrentTasks;
  std::vector<KeyValueMaxLevel> ListInfoMaxLevel;
  std::vector<PlayerLevelData> PlayerLevelDatas;
  lumidell::DoubleBubbleConfig DoubleBubbleConfig;
  VersionApp version;
  Packs PacksIAPData;
  std::vector<int> BuySlotInventory;
  std::vector<ShopItemConfig> ShopItemConfigs;
  // Merges may drop double bubbles.
  bool CanDropBubble = false;
  // Room bundles that the next scene change loads. Never emptied: later changes load them again.
  std::vector<std::string> ListPrepareDownloadBundle;

  // --- start-up and loading -----------------------------------------------------------------
  // The start-up and reload entry: parses the texts once, loads the save, chooses the scene
  // ("GamePlay" through the scene controller when "LOGIN_TYPE" is 1 or 3, else "Login" at once),
  // clears the game clock's ordinary subscribers and runs the shop's daily set-up.
  void LoadData();
  // Parses the configuration texts in their fixed order, then sets IsPrepareData. A text that
  // cannot be had or read is logged and leaves its table as it was.
  void PrepareGameData();
  void LoadVersiondata();
  // Reads "data.dat" into the live record, or makes a new player when there is no file or it is
  // damaged (it is moved aside first and the log says where to); then brings a loaded save up to
  // date, starts the advertising rules, counts a new play day and schedules the reminders. A
  // file that cannot be read at all changes nothing: the record stays as it was, no save is
  // written this run and the run is stopped.
  void LoadLocalData();
  // A record has been loaded or made in this run; until then the live record is no player's.
  bool HasLoadedData() const { return hasLoadedData_; }

  // --- the save -----------------------------------------------------------------------------
  // Stamps `SaveTime` with the game clock and writes the live record; with `postData` the cloud
  // copy gets it afterwards. A failed write is logged and returned, and nothing is uploaded.
  platform::Status SaveData(bool postData) override;
  // Makes `gameData2` the live record and writes it, without stamping and without upload (the
  // cloud copy replacing the local one).
  platform::Status SaveData(GameData gameData2);
  // Makes a new player and saves it; the result is that of the save.
  platform::Status ResetData();
  GameData& GetGameData() { return gameData; }
  const GameData& GetGameData() const { return gameData; }
  // The services the shop's grants use: new item ids and the player's class.
  platform::IGuidSource& Guids() const { return services_.guids; }
  IPlayerClassify& PlayerClassify() const { return services_.playerClassify; }
  IGameAnalytics& Analytics() const { return services_.analytics; }
  IReminders& Reminders() const { return services_.reminders; }

  // The first task definition with that id; null when none.
  std::shared_ptr<GameTask> GetGameTaskData(const std::string& GameTaskID) const;

  // --- board data ---------------------------------------------------------------------------
  // The plugged main board (nullptr while there is none); until it comes the operations below
  // work on the record alone.
  IMainBoard* MainBoard() const;
  // The plugged room view, else the stand-in; nullptr when there is neither.
  IRoomView* RoomView() const;

  // The main board's operations are those of the live record's BoardState (an event board uses
  // the same operations on its event record). Board items: only free ones (status NONE) count;
  // bubbled, cobwebbed and sealed items are not the player's to hand in yet.
  bool HasItem(std::string_view ItemID) const;
  int CountItem(std::string_view ItemID) const;
  int CountItemOnBoard(std::string_view ID) const { return CountItem(ID); }
  // One of the free board items of that id, each equally likely; nullptr when there is none.
  ItemRef GetRandomIngameItemData(std::string_view ID);

  // The inventory holds at most `InventorySlot` records, kept in chain and level order.
  bool CanPutItemInInventory() const;
  void AddItemInventory(const ItemRef& iid);
  void RemoveItemInventory(const ItemRef& iid);

  // The reward queue; with `autoInit` (and always on removal) the main board refreshes its
  // queue button.
  void AddItemInQueue(const ItemRef& iid, bool autoInit);
  void RemoveItemInQueue(const ItemRef& iid);

  // Merges may drop double bubbles once the configured task is done.
  void CheckCanDropBubble();
  // Some current task asks for items of that id.
  bool TaskConditionContainItem(std::string_view itemID) const;

  std::shared_ptr<ItemDataBase> GetItemDataBase(std::string_view ID) const;
  // The chain description of chain `ID`; nullptr when none.
  const KeyValueMaxLevel* GetInfoMaxLevel(int ID) const;

  // One chest opens at a time: while one is opening the board stops the others.
  void SetCurrentUnlockChest(const std::string& InstanceID);
  // A chest left the board: when it was the one opening, the others may open again.
  void CheckCurrentUnlockChest(const std::string& InstanceID);

  bool IsDoneTutorial(std::string_view TutID) const;
  // A new step is recorded and saved at once (no upload); a known one changes nothing.
  void AddDoneTutorial(const std::string& tutID);

  bool IsUnlockHouse(int ID) const;
  void AddUnlockApartment(const std::string& ApartmenID);
  void AddUnlockRoom(const std::string& RoomID);
  bool IsUnlockRoom(std::string_view RoomID) const;
  // The decoration records, made on first access from the configured houses.
  std::shared_ptr<InGameDecoHouse> GetInGameDecoHouse(int ID);
  // "CH<house>_ROOM<room>" (ParseRoomId); nullptr (and an error in the log) for any other text.
  std::shared_ptr<InGameDecoRoom> GetInGameDecoRoom(std::string_view RoomID);

  // False when "version_data" names a newer app than this one (the settings show a mark).
  bool CheckVersion() const;
  // This device may open the QA cheat panel.
  bool CheckCheat() const;
  void SaveUserID(const std::string& UserID) { gameData.userID = UserID; }

  // --- tasks --------------------------------------------------------------------------------
  // A task is done when its id is in `DoneTasks`, current when it is in `CurrentTasks`, else
  // waiting. The operations that report or touch the board run in the task engine.
  std::shared_ptr<GameTask> GetCurrentTaskData(std::string_view GameTaskID) const;
  bool IsDoneTask(std::string_view TaskID) const;
  bool IsInCurrentTask(std::string_view TaskID) const;
  // The first current task's id; "no_task" when there is none.
  std::string GetCurrentTopTask() const;
  platform::Status ReSetListGameCurrentTasks();
  platform::Status ReCheckGameTask();
  void AddGameDataCurrentTask(const std::string& TaskID);
  // 0, a progress sum to order the task rows by, or 999: the task can be finished.
  int IsCompleteTask(const std::string& ID);
  void AddCheckFADoneTasks(const std::string& TaskID);
  // The task's "can be finished" report may be sent again.
  void RemoveCheckFADoneTasks(std::string_view TaskID);
  // Hands in the task's items from the board, records it, opens the next tasks, saves and
  // reports. A task that is not current, or whose items are not all on the board, is refused
  // (an error, nothing changed).
  platform::Status OnFinishTask(const GameTask& gameTask);
  // Per house (the first part of the task id): the number of task definitions / done tasks.
  std::map<std::string, int> CountTaskByApartment() const;
  std::map<std::string, int> CountTaskInGameByApartment() const;

  // --- currencies, energy, experience and level ----------------------------------------------
  // The properties read and write the live record's fields. Leaving the full energy mark (from
  // exactly MAX_ENERGY to below it) first stamps `EnergyTimeStamp`: regeneration starts there.
  int Level() const { return gameData.Level; }
  void SetLevel(int value) { gameData.Level = value; }
  int EXP() const { return gameData.EXP; }
  void SetEXP(int value) { gameData.EXP = value; }
  int Energy() const { return gameData.Energy; }
  void SetEnergy(int value);
  int Gem() const { return gameData.Gem; }
  void SetGem(int value) { gameData.Gem = value; }
  int Gold() const { return gameData.Gold; }
  void SetGold(int value) { gameData.Gold = value; }

  // A negative value spends. Nothing here caps the balances (callers check before spending);
  // sums past the int range stop at its ends. With `UpdateUI` the displays that exist redraw
  // the counter.
  void AddEnergy(int value, bool UpdateUI);
  void AddGold(int value, bool UpdateUI);
  void AddGem(int value, bool UpdateUI);
  // Experience never drops below 0 here.
  void AddEXP(int value, bool UpdateUI);
  // The first level row of that level; nullptr when there is none.
  const PlayerLevelData* GetPlayerLevelData(int level) const;
  // The experience reaches what the current level's row asks; false at a level without a row.
  bool CanLevelUp() const;

 protected:
  void Start() override;

 private:
  platform::KeptInstance<DataController, platform::KeepRule::FirstWins> instance_;
  double Now() const;
  std::shared_ptr<IAPData> NewShopState() const;
  GameData NewGameData() const;
  platform::Status WriteSaveFile();
  platform::Status ReadSaveFile(const std::string& bytes);
  platform::Status BringUpToDate();
  // False when the file could not be moved (it is then left where it is).
  bool MoveAsideUnreadable();
  void CountNewPlayDay();
  void QueueRoomBundlesOfCurrentTasks();

  DataControllerServices services_;
  GameData gameData;
  bool hasLoadedData_ = false;
  // The file in place is one this run must not write over; every save is refused.
  bool savingBlocked_ = false;
  // The save could not be read: the start goes no further.
  bool loadStopped_ = false;
  platform::IRunControl* runControl_ = nullptr;
};

}  // namespace lumidell
