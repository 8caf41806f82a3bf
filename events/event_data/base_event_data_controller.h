#pragma once
// The data of one event run, bound to its record inside the save (GameData.CurrentGameEvent for
// the limited-time event): the event's configuration, its own task line, levels and EXP, its
// reward queue and its shop counts. A plain model: the event scenes, panels and the kept
// EventDataManager work through it, and tests use it without a world.
//
// The task engine is the main one (core/data/task_engine.*) with the event's differences:
// - tasks of TaskType 7 are repeatable: never recorded as done, never opened by the re-check;
//   tasks without requirements are not opened by it either;
// - a finished task opens its `TaskUnlock` list (ids already current or done, or unknown to the
//   table, are skipped with a log line);
// - a condition key listing ids joined by "," is drawn once per run (kept in the record until
//   the task is finished); a task with such a key asks only for its drawn entries;
// - room and house gates read the event level;
// - finishing pays the task's rewards into the records before the one save that records the
//   task done, so a kill never loses them and never pays them twice;
// - the reports are named "ta_event_" + id and "PlayerTaskEvent".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/game_task.h"
#include "core/data/item_data_base.h"
#include "core/data/item_type8_config.h"
#include "core/data/player_level_data.h"
#include "core/time/timer.h"
#include "events/event_data/event_ports.h"
#include "platform/base/result.h"

namespace lumidell {

class IGameAnalytics;
class IGameClock;
class ISaveData;
class ITaskTracking;
namespace platform {
class IGuidSource;
class IRandom;
}  // namespace platform

struct EventDataServices {
  GameData& gameData;  // the main record; the event record lives inside it
  ISaveData& save;
  IEventTexts& texts;
  IGameClock& clock;
  IGameAnalytics& analytics;
  ITaskTracking& tracking;
  platform::IRandom& random;
  platform::IGuidSource& guids;
};

class BaseEventDataController : public ITimer {
 public:
  static constexpr int kFinishable = 999;
  static constexpr int kConditionMetBonus = 20;
  static constexpr int kRepeatableTaskType = 7;
  static constexpr int kLimitedEventID = 1;
  static constexpr double kRunSeconds = 259200;  // a run lasts three days

  // The services must outlive the controller.
  explicit BaseEventDataController(EventDataServices services) : services_(services) {}
  ~BaseEventDataController() override = default;

  // --- the record and the configuration -------------------------------------------------------
  // Binds the saved run of GameData.CurrentGameEvent when it holds one, and reads its texts.
  virtual void SetUpData();
  // Reads the configuration texts of the bound record's event into the lists still empty.
  virtual platform::Status LoadDataDefault();
  void Bind(std::shared_ptr<GameDataEvent> record) { record_ = std::move(record); }
  GameDataEvent* Record() const { return record_.get(); }

  std::vector<std::shared_ptr<ItemDataBase>> ItemDataBases;
  std::vector<ItemType8Config> ItemType8Configs;
  std::vector<std::shared_ptr<GameTask>> ListGameEventTasksData;  // in the text's order
  std::vector<PlayerLevelData> PlayerLevelDatas;
  // The current tasks in the order of `CurrentTasks`, each with its drawn condition.
  std::vector<std::shared_ptr<GameTask>> ListGameCurrentTasks;

  // The event board and display while the event scene is shown; null otherwise.
  void SetScene(IEventScene* scene) { scene_ = scene; }
  IEventScene* Scene() const { return scene_; }

  // --- starting a run ----------------------------------------------------------------------
  // A new record in GameData.CurrentGameEvent with the event's first board and drops, its start
  // tasks current, level 1 and running. It is saved with the event board's next save.
  platform::Status StartNewEvent(int EventID);
  // The texts read, the task lists rebuilt and the run marked running: what entering the event
  // scene needs of the data.
  void PrepareEventData();

  // --- the task engine ---------------------------------------------------------------------
  void ReSetListGameCurrentTasks();
  void ReCheckGameTask();
  void AddGameDataCurrentTask(const std::string& TaskID);
  // The table's task, or a copy carrying its drawn condition; null for an unknown id.
  std::shared_ptr<GameTask> GetGameTaskData(const std::string& GameTaskID);
  std::shared_ptr<GameTask> GetCurrentTaskData(const std::string& GameTaskID) const;
  std::string GetCurrentTopTask() const;  // "no_task" when none is current
  // 0 (done, not current, gated), 999 (can be finished) or the progress sum.
  int IsCompleteTask(const std::string& ID);
  bool IsDoneTask(std::string_view TaskID) const;
  bool IsInCurrentTask(std::string_view TaskID) const;
  void AddCheckFADoneTasks(const std::string& TaskID);
  void RemoveCheckFADoneTasks(const std::string& TaskID);
  // An error, with nothing changed, for a task that is not current or whose items are not all
  // free on the board; otherwise the result of the save.
  virtual platform::Status OnFinishTask(const GameTask& gameTask);
  bool TaskConditionContainItem(std::string_view itemID) const;
  std::vector<KeyValue>& GetItemRandomConditionTask(const std::string& TaskID);

  // --- the board record ---------------------------------------------------------------------
  int CountItem(std::string_view ItemID) const;
  bool HasItem(std::string_view ItemID) const;
  ItemRef GetRandomIngameItemData(std::string_view ID) const;

  // --- lookups ------------------------------------------------------------------------------
  const ItemDataBase* GetItemDataBase(std::string_view ID) const;
  const ItemType8Config* GetType8Config(std::string_view itemID) const;
  std::vector<std::string> ListSlotItremType8Required(std::string_view IDItem, int slot) const;
  std::vector<ItemType8Receipt> GetReceipts(std::string_view itemID) const;
  const PlayerLevelData* GetPlayerEventLevelData(int Level) const;

  // --- levels and EXP -----------------------------------------------------------------------
  int LevelEvent() const { return record_ ? record_->Level : 0; }
  int EXPEvent() const { return record_ ? record_->EXP : 0; }
  // -1 when the current level has no row (the top level), 1 when EXP reaches its row, else 0.
  int CanLevelUpEvent() const;
  // Adds EXP and rises at most one level; at the top level EXP stays at the last row's need.
  void AddEXPEvent(int value, bool UpdateUI);

  // --- the reward queue and the shop counts ---------------------------------------------------
  void AddItemInQueue(const ItemRef& iid, bool autoInit);
  void RemoveItemInQueue(const ItemRef& iid);
  int GetIAPShopSlot(int slot);
  void SetIAPShopSlot(int slot, int value);
  void AddIAPShopSlot(int slot);

  std::string GetCloudTrackString(std::string_view baseString) const;
  // The game clock's "now", and the seconds left of the bound run's three days (0 without one).
  double Now() const;
  double RunRemaining() const;

  // --- the game clock and the hooks of the two events -----------------------------------------
  void OnTick() override {}
  void OnAddTime(int /*sec*/) override {}
  // Whether merges may drop double bubbles on this event's board.
  virtual bool GetIsTaskComplete(std::string_view /*str*/) const { return true; }

 protected:
  EventDataServices& services() { return services_; }
  const EventDataServices& services() const { return services_; }
  // Opens a task made current by a start, a re-check or a finished task's unlock list; a task
  // already current or done, or unknown to the table, is skipped with a log line.
  bool OpenTask(const std::string& TaskID, std::string_view why);
  // Pays one finished task's rewards into the records (event EXP, counters, reward queue).
  void PayTaskRewards(const GameTask& task);

 private:
  void Track(const std::string& id, const char* value);
  platform::Status CheckCanFinish(const GameTask& gameTask);
  bool GatesOpen(const GameTask& task) const;

  EventDataServices services_;
  std::shared_ptr<GameDataEvent> record_;
  IEventScene* scene_ = nullptr;
};

}  // namespace lumidell
