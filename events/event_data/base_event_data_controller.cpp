/*
 * Runs one event from its saved record: it loads the event's tables, opens tasks, measures and
 * finishes them against the items on the board, pays rewards and keeps the event's level. record_
 * holds the progress and must be bound before the tables load, since their names come from its
 * EventID. ListGameCurrentTasks mirrors the ids in record_->CurrentTasks with full task data, so
 * opening and finishing a task update both. scene_ may be null; progress is then still recorded,
 * with nothing shown.
 */
#include "events/event_data/base_event_data_controller.h"

#include <algorithm>
#include <map>

#include "core/data/config_readers.h"
#include "core/data/game_rules.h"
#include "core/data/item_id.h"
#include "core/data/save_data.h"
#include "core/data/task_requirements.h"
#include "core/ports/analytics.h"
#include "core/ports/game_analytics.h"
#include "core/ports/task_tracking.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/game_clock.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace lumidell {
namespace {

using platform::Log;
using platform::Status;
namespace sa = StandardAnalytics;

using namespace task_requirements;

// A comma in a condition's key lists alternatives, as in "a,b", of which GetGameTaskData draws
// one.
bool HasChoice(const GameTask& task) {
  return std::any_of(task.CompleteCondition.begin(), task.CompleteCondition.end(),
                     [](const KeyValue& kv) { return kv.Key && kv.Key->find(',') != std::string::npos; });
}

// Empty parts are kept, so "a,,b" gives three, and text without a comma gives one part, so the
// result is never empty.
std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Event 3 with "_Task_Data" gives "EV3_Task_Data".
std::string EventText(int EventID, std::string_view ending) {
  return "EV" + std::to_string(EventID) + std::string(ending);
}

// Levels count from 1, so level 3 reads table[2]; a level below 1 or past the end gives 0 instead
// of reading outside the table.
template <std::size_t N>
int TableEntry(const std::array<int, N>& table, int level) {
  if (level < 1 || level > static_cast<int>(N)) return 0;
  return table[static_cast<std::size_t>(level - 1)];
}

}  // namespace

void BaseEventDataController::Track(const std::string& id, const char* value) {
  services_.tracking.TaskTracking("ta_event_" + id, value);
}

// --- the record and the configuration -----------------------------------------------------------

void BaseEventDataController::SetUpData() {
  const auto& saved = services_.gameData.CurrentGameEvent;
  if (saved && saved->EventID != 0) {
    Bind(saved);
    (void)LoadDataDefault();
  }
}

// Reads just the tables that are still empty, so it can be called again at little cost, as
// PrepareEventData does after StartNewEvent. A missing text does not stop the others; the status
// returned is the last failure.
Status BaseEventDataController::LoadDataDefault() {
  if (!record_) return platform::Error{"LoadDataDefault: no event record is bound"};
  const int id = record_->EventID;
  Status result = Status::Ok();
  auto read = [&](std::string_view ending, auto reader) {
    const std::string name = EventText(id, ending);
    auto text = services_.texts.GetEventText(name);
    if (!text) {
      Log::Error("The event text " + name + " is missing: " + text.error().message);
      result = platform::Error{name + ": " + text.error().message};
      return;
    }
    if (Status status = reader(*text); !status) result = status;
  };
  if (ItemDataBases.empty()) read("_Item_Data", [&](const std::string& t) { return ReadItemData(t, ItemDataBases); });
  // The recipe table is read for this one event, so for other events it stays empty and is not
  // reported missing.
  if (id == kLimitedEventID && ItemType8Configs.empty()) {
    read("_Item_Type_8_Data", [&](const std::string& t) { return ReadItemType8Data(t, ItemType8Configs); });
  }
  if (ListGameEventTasksData.empty()) {
    read("_Task_Data", [&](const std::string& t) { return ReadTaskData(t, ListGameEventTasksData); });
  }
  if (PlayerLevelDatas.empty())
    read("_Level_Data", [&](const std::string& t) { return ReadLevelData(t, PlayerLevelDatas); });
  return result;
}

// --- starting a run -----------------------------------------------------------------------------

Status BaseEventDataController::StartNewEvent(int EventID) {
  auto record = std::make_shared<GameDataEvent>();
  record->EventID = EventID;
  services_.gameData.CurrentGameEvent = record;
  // The record must be bound before LoadDataDefault, which takes the event id from it.
  Bind(record);
  Status loaded = LoadDataDefault();

  auto board = services_.texts.GetEventText(EventText(EventID, "_First_Board_Data"));
  if (board) {
    // A failed step is remembered in loaded and the start goes on, so the caller can get an error
    // for a run that has nevertheless begun.
    if (Status status = ReadFirstBoardData(*board, record->IIDOnBoard, services_.guids); !status) loaded = status;
  } else {
    Log::Error("StartNewEvent: no first board for event " + std::to_string(EventID));
    loaded = platform::Error{board.error().message};
  }
  record->EventTimeStartStamp = services_.clock.GetUnixTimeStampNow();
  if (auto drops = services_.texts.GetEventText(EventText(EventID, "_First_Drop_Data"))) {
    if (Status status = ReadFirstDropsData(*drops, record->ListInitItemIDs); !status) loaded = status;
  }
  for (const auto& task : ListGameEventTasksData) {
    // Just the first requirement is checked for the start key, so kStartTask further down the list
    // does not open a task here.
    if (task && task->TaskID && !task->UnlockRequirements.empty() &&
        HasKey(task->UnlockRequirements.front(), kStartTask)) {
      OpenTask(*task->TaskID, "start task");
    }
  }
  record->Level = 1;
  record->EventStatus = 1;
  PrepareEventData();
  services_.analytics.FALogEvent("game_event_" + std::to_string(EventID) + "_start");
  return loaded;
}

void BaseEventDataController::PrepareEventData() {
  if (!record_) return;
  (void)LoadDataDefault();
  ReSetListGameCurrentTasks();
  ReCheckGameTask();
  record_->EventStatus = 1;
}

// --- the task engine ----------------------------------------------------------------------------

void BaseEventDataController::ReSetListGameCurrentTasks() {
  ListGameCurrentTasks.clear();
  if (!record_) return;
  for (const std::string& id : record_->CurrentTasks) {
    if (auto task = GetGameTaskData(id)) {
      ListGameCurrentTasks.push_back(std::move(task));
    } else {
      // The id stays in the record, so IsInCurrentTask still finds it while IsCompleteTask answers
      // 0 for want of task data.
      Log::Warning("ReSetListGameCurrentTasks: the current event task " + id + " is not in the task table; skipped");
    }
  }
}

void BaseEventDataController::ReCheckGameTask() {
  if (!record_) return;
  for (const auto& task : ListGameEventTasksData) {
    if (!task || !task->TaskID) continue;
    const std::string& id = *task->TaskID;
    // Repeatable tasks are left out because OnFinishTask does not add them to DoneTasks, and they
    // would reopen on each pass. A task without requirements is left out as well, since all_of on
    // an empty list is true.
    if (IsDoneTask(id) || task->TaskType == kRepeatableTaskType || IsInCurrentTask(id) ||
        task->UnlockRequirements.empty()) {
      continue;
    }
    // Only prerequisites count here; a level requirement passes and is left to GatesOpen, which is
    // applied to room and house tasks.
    const bool ready = std::all_of(
        task->UnlockRequirements.begin(), task->UnlockRequirements.end(),
        [&](const KeyValue& kv) { return !HasKey(kv, kRequirePrerequisite) || (kv.Value && IsDoneTask(*kv.Value)); });
    if (ready) OpenTask(id, "re-check");
  }
  if (scene_ != nullptr) scene_->CheckItemOnBoardTaskSoon();
}

// The lookup comes before any write, so an id missing from the table does not enter CurrentTasks.
// True means this call opened the task; why serves only the log.
bool BaseEventDataController::OpenTask(const std::string& TaskID, std::string_view why) {
  if (IsInCurrentTask(TaskID) || IsDoneTask(TaskID)) {
    Log::Info("Event task " + TaskID + " (" + std::string(why) + ") is already current or done; not opened again");
    return false;
  }
  auto task = GetGameTaskData(TaskID);
  if (!task) {
    Log::Warning("Event task " + TaskID + " (" + std::string(why) + ") is not in the task table; skipped");
    return false;
  }
  AddGameDataCurrentTask(TaskID);
  ListGameCurrentTasks.push_back(std::move(task));
  return true;
}

void BaseEventDataController::AddGameDataCurrentTask(const std::string& TaskID) {
  if (!record_) return;
  record_->CurrentTasks.push_back(TaskID);
  Track(TaskID, "tastart");
  services_.analytics.FASetUserProperty("task_played", "ta_event_" + TaskID);
  services_.analytics.FASetEvent(sa::kEventLevelStart, {{std::string(sa::kParameterLevelName), TaskID}});
}

// Returns the shared table entry for a fixed task and a copy for one with choices, so the table
// keeps its alternatives while the record keeps the draw. Null means the id is not in the table.
std::shared_ptr<GameTask> BaseEventDataController::GetGameTaskData(const std::string& GameTaskID) {
  auto found = std::find_if(ListGameEventTasksData.begin(), ListGameEventTasksData.end(),
                            [&](const auto& task) { return task && task->TaskID == GameTaskID; });
  if (found == ListGameEventTasksData.end()) return nullptr;
  const std::shared_ptr<GameTask>& task = *found;
  if (!HasChoice(*task) || !record_) return task;

  auto copy = std::make_shared<GameTask>(*task);
  std::vector<KeyValue>& drawn = record_->GetItemRandomConditionTask(GameTaskID);
  // An earlier draw is reused, so the task asks for the same items after a reload.
  if (!drawn.empty()) {
    copy->CompleteCondition = drawn;
    return copy;
  }
  ItemRandomConditionTask entry(GameTaskID);
  for (const KeyValue& condition : task->CompleteCondition) {
    if (!condition.Key || condition.Key->find(',') == std::string::npos) continue;
    std::vector<std::string> parts = SplitComma(*condition.Key);
    // "a,b" splits into two parts, so Range(0, 2) picks the one that becomes the key; the amount
    // is carried over with it.
    const int pick = services_.random.Range(0, static_cast<int>(parts.size()));
    entry.CompleteCondition.emplace_back(parts[static_cast<std::size_t>(pick)], condition.Value.value_or(""));
  }
  copy->CompleteCondition = entry.CompleteCondition;
  record_->AddItemRandomConditionTask(std::move(entry));
  return copy;
}

std::shared_ptr<GameTask> BaseEventDataController::GetCurrentTaskData(const std::string& GameTaskID) const {
  for (const auto& task : ListGameCurrentTasks) {
    if (task && task->TaskID == GameTaskID) return task;
  }
  return nullptr;
}

std::string BaseEventDataController::GetCurrentTopTask() const {
  if (!record_ || record_->CurrentTasks.empty()) return "no_task";
  return record_->CurrentTasks.front();
}

// A prerequisite without a value or a level that cannot be read keeps the task shut. A required
// level of 5 is refused at event level 4 and accepted at 5.
bool BaseEventDataController::GatesOpen(const GameTask& task) const {
  for (const KeyValue& kv : task.UnlockRequirements) {
    if (HasKey(kv, kRequirePrerequisite) && !(kv.Value && IsDoneTask(*kv.Value))) return false;
    if (HasKey(kv, kRequireLevel)) {
      auto level = kv.GetValueToInt();
      if (!level || LevelEvent() < *level) return false;
    }
  }
  return true;
}

// Gives 0 for a task that is not current or still gated, kFinishable when everything is on the
// board, and otherwise a progress score below that. It also writes to the record: it adds or
// removes the task's CheckFADoneTasks entry.
int BaseEventDataController::IsCompleteTask(const std::string& ID) {
  if (!record_ || IsDoneTask(ID) || !IsInCurrentTask(ID)) return 0;
  auto task = GetCurrentTaskData(ID);
  if (!task) return 0;
  if (IsRoomOrHouseTask(*task) && !GatesOpen(*task)) return 0;
  if (task->CompleteCondition.empty()) return kFinishable;

  std::map<std::string, long long> needs;
  for (const KeyValue& condition : task->CompleteCondition) {
    // Conditions asking for the same item are added up: wanting 1 and then 2 of it needs 3 on the
    // board.
    if (condition.Key) needs[*condition.Key] += NeededCount(condition);
  }
  long long sum = 0;
  bool anyShort = false;
  // With 1 of 3 for one item and 2 of 2 for another, the score is 1 + 2 + kConditionMetBonus.
  for (const KeyValue& condition : task->CompleteCondition) {
    const int have = condition.Key ? CountItem(*condition.Key) : 0;
    if (!condition.Key || have < needs[*condition.Key]) {
      sum += have;
      anyShort = true;
    } else {
      sum += static_cast<long long>(NeededCount(condition)) + kConditionMetBonus;
    }
  }
  if (anyShort) {
    // Dropping the entry lets the task be reported again if it becomes finishable once more.
    RemoveCheckFADoneTasks(ID);
    // The cap keeps an unfinished task from reaching kFinishable, whatever the bonuses add up to.
    return static_cast<int>(std::min<long long>(sum, kFinishable - 1));
  }
  AddCheckFADoneTasks(ID);
  return kFinishable;
}

bool BaseEventDataController::IsDoneTask(std::string_view TaskID) const {
  return record_ && record_->IsDoneTask(TaskID);
}
bool BaseEventDataController::IsInCurrentTask(std::string_view TaskID) const {
  return record_ && record_->IsInCurrentTask(TaskID);
}

void BaseEventDataController::AddCheckFADoneTasks(const std::string& TaskID) {
  if (!record_) return;
  auto& reported = record_->CheckFADoneTasks;
  // Stops the event from being sent on every check: the id stays listed until it is removed.
  if (std::find(reported.begin(), reported.end(), TaskID) != reported.end()) return;
  reported.push_back(TaskID);
  Track(TaskID, "tacandone");
}

void BaseEventDataController::RemoveCheckFADoneTasks(const std::string& TaskID) {
  if (record_) record_->RemoveCheckFADoneTasks(TaskID);
}

// Changes nothing, so OnFinishTask can refuse before any item is taken.
Status BaseEventDataController::CheckCanFinish(const GameTask& gameTask) {
  if (!record_) return platform::Error{"OnFinishTask: no event record is bound"};
  if (!gameTask.TaskID) return platform::Error{"OnFinishTask: an event task without an id"};
  const std::string& id = *gameTask.TaskID;
  if (!IsInCurrentTask(id) || IsDoneTask(id))
    return platform::Error{"OnFinishTask: event task " + id + " is not current"};
  if (IsRoomOrHouseTask(gameTask) && !GatesOpen(gameTask)) {
    return platform::Error{"OnFinishTask: event task " + id + " is not open yet (prerequisites or level)"};
  }
  std::map<std::string, long long> needs;
  for (const KeyValue& condition : gameTask.CompleteCondition) {
    // OnFinishTask dereferences each Key without a test and relies on this refusal.
    if (!condition.Key) return platform::Error{"OnFinishTask: event task " + id + " asks for an item without an id"};
    needs[*condition.Key] += NeededCount(condition);
  }
  for (const auto& [item, need] : needs) {
    if (CountItem(item) < need) {
      return platform::Error{"OnFinishTask: event task " + id + " needs " + std::to_string(need) + " free " + item +
                             " on the board, there are " + std::to_string(CountItem(item))};
    }
  }
  return Status::Ok();
}

Status BaseEventDataController::OnFinishTask(const GameTask& gameTask) {
  if (Status can = CheckCanFinish(gameTask); !can) {
    Log::Error(can.message());
    return can;
  }
  // Copies: `gameTask` may be the current-task entry removed below.
  const GameTask task = gameTask;
  const std::string id = *task.TaskID;

  for (const KeyValue& condition : task.CompleteCondition) {
    for (int n = NeededCount(condition); n > 0; --n) {
      ItemRef item = GetRandomIngameItemData(*condition.Key);
      if (!item) break;
      // The scene is used only when its board is built; the record loses the item either way.
      if (scene_ != nullptr && scene_->IsBoardBuilt()) scene_->DestroyItem(item);
      record_->RemoveItemOnBoard(item);
    }
  }
  std::erase_if(ListGameCurrentTasks, [&](const auto& current) { return current && current->TaskID == id; });
  std::erase(record_->CurrentTasks, id);
  // Entered before the unlocks and the re-check, which looks for finished prerequisites in
  // DoneTasks. A repeatable task is not entered, so that it can be opened again.
  if (task.TaskType != kRepeatableTaskType) record_->DoneTasks.push_back(id);
  if (task.TaskUnlock) {
    // TaskUnlock opens these without looking at their requirements; the re-check below skips them
    // as already current.
    for (const std::string& next : *task.TaskUnlock) OpenTask(next, "unlocked by " + id);
  }
  ReCheckGameTask();
  RemoveCheckFADoneTasks(id);
  // A later lookup of a repeatable task then draws new items.
  record_->RemoveItemRandomConditionTask(id);
  // Paid before the save, so the save that records the task done also holds its rewards.
  PayTaskRewards(task);
  Status saved = services_.save.SaveData(false);

  services_.analytics.FASetUserProperty("PlayerTaskEvent", CloudServiceController::ConvertTaskID2Number(id));
  Track(id, "tadone");
  services_.analytics.FASetEvent(sa::kEventLevelEnd, {{std::string(sa::kParameterLevelName), id}});
  if (scene_ != nullptr) scene_->ShowTaskReward(task);
  return saved;
}

void BaseEventDataController::PayTaskRewards(const GameTask& task) {
  GameData& main = services_.gameData;
  for (const KeyValue& reward : task.Rewards) {
    if (!reward.Key) continue;
    auto parts = ParseItemId(*reward.Key);
    auto count = reward.GetValueToInt();
    // A reward that cannot be read or has no positive count is logged and skipped, and the others
    // are still paid.
    if (!parts || !count || *count <= 0) {
      Log::Error("Event task " + task.TaskID.value_or("?") + " has an unreadable reward " + reward.Key.value_or(""));
      continue;
    }
    // Pays one unit at a time: each item bound for the queue needs its own record, and 2 level-3
    // coin items add kGoldItem[2] twice.
    for (int n = 0; n < *count; ++n) {
      // The event's EXP chains raise the event level; kExpChain below uses the same table but adds
      // to the main game's EXP.
      if (std::find(rules::kEventExpChains.begin(), rules::kEventExpChains.end(), parts->chain) !=
          rules::kEventExpChains.end()) {
        AddEXPEvent(TableEntry(rules::kExpItem, parts->level), true);
      } else if (parts->chain == rules::kCoinChain) {
        main.Gold += TableEntry(rules::kGoldItem, parts->level);
      } else if (parts->chain == rules::kEnergyChain) {
        main.Energy += TableEntry(rules::kEnergyItem, parts->level);
      } else if (parts->chain == rules::kGemChain) {
        main.Gem += TableEntry(rules::kGemItem, parts->level);
      } else if (parts->chain == rules::kExpChain) {
        main.EXP += TableEntry(rules::kExpItem, parts->level);
      } else {
        AddItemInQueue(std::make_shared<IngameItemData>(*reward.Key, nullptr, services_.guids), true);
      }
    }
  }
}

// An exact comparison works for tasks with choices too, because the current list holds the drawn
// keys.
bool BaseEventDataController::TaskConditionContainItem(std::string_view itemID) const {
  for (const auto& task : ListGameCurrentTasks) {
    if (!task) continue;
    for (const KeyValue& condition : task->CompleteCondition) {
      if (condition.Key && *condition.Key == itemID) return true;
    }
  }
  return false;
}

std::vector<KeyValue>& BaseEventDataController::GetItemRandomConditionTask(const std::string& TaskID) {
  static std::vector<KeyValue> none;
  if (!record_) {
    // The shared fallback list is emptied on each call, so nothing a caller writes into it
    // survives to the next.
    none.clear();
    return none;
  }
  return record_->GetItemRandomConditionTask(TaskID);
}

// --- the board record ---------------------------------------------------------------------------

int BaseEventDataController::CountItem(std::string_view ItemID) const {
  return record_ ? record_->CountItem(ItemID) : 0;
}
bool BaseEventDataController::HasItem(std::string_view ItemID) const { return record_ && record_->HasItem(ItemID); }
ItemRef BaseEventDataController::GetRandomIngameItemData(std::string_view ID) const {
  return record_ ? record_->GetRandomIngameItemData(ID, &services_.random) : nullptr;
}

// --- lookups ------------------------------------------------------------------------------------

const ItemDataBase* BaseEventDataController::GetItemDataBase(std::string_view ID) const {
  for (const auto& item : ItemDataBases) {
    if (item && item->ID && *item->ID == ID) return item.get();
  }
  return nullptr;
}

const ItemType8Config* BaseEventDataController::GetType8Config(std::string_view itemID) const {
  for (const auto& config : ItemType8Configs) {
    if (config.ItemID && *config.ItemID == itemID) return &config;
  }
  return nullptr;
}

std::vector<std::string> BaseEventDataController::ListSlotItremType8Required(std::string_view IDItem, int slot) const {
  const ItemType8Config* config = GetType8Config(IDItem);
  const std::vector<std::string>* ids = config ? config->SlotIds(slot) : nullptr;
  return ids ? *ids : std::vector<std::string>{};
}

std::vector<ItemType8Receipt> BaseEventDataController::GetReceipts(std::string_view itemID) const {
  std::vector<ItemType8Receipt> found;
  for (const auto& config : ItemType8Configs) {
    for (const auto& receipt : config.Receipts) {
      if (receipt.Final && *receipt.Final == itemID) found.push_back(receipt);
    }
  }
  return found;
}

const PlayerLevelData* BaseEventDataController::GetPlayerEventLevelData(int Level) const {
  for (const auto& row : PlayerLevelDatas) {
    if (row.Level == Level) return &row;
  }
  return nullptr;
}

// --- levels and EXP -----------------------------------------------------------------------------

int BaseEventDataController::CanLevelUpEvent() const {
  const PlayerLevelData* row = GetPlayerEventLevelData(LevelEvent());
  // AddEXPEvent switches on the three answers: -1 for no row, taken as the top level; 1 for enough
  // EXP; 0 for not yet.
  if (!row) return -1;
  return EXPEvent() >= row->Exp ? 1 : 0;
}

void BaseEventDataController::AddEXPEvent(int value, bool UpdateUI) {
  if (!record_) return;
  // Negative values are allowed, but the total stops at zero: 10 with -25 gives 0.
  record_->EXP = std::max(0, record_->EXP + value);
  auto sound = [&](std::string_view name) {
    if (value > 0 && scene_ != nullptr) scene_->PlaySound(name);
  };
  switch (CanLevelUpEvent()) {
    case 1:
      // Uses the row of the old level, so Level rises afterwards; the row exists because
      // CanLevelUpEvent returned 1. With a row of 100, 90 EXP plus 30 leaves 20 at the next level.
      // One call raises at most one level.
      record_->EXP -= GetPlayerEventLevelData(record_->Level)->Exp;
      record_->Level += 1;
      sound("sfx_lv_up");
      break;
    case -1:
      // The top level: EXP stays at what the last row asked for. Without a row below (an
      // empty level table) it stays as it is.
      if (const PlayerLevelData* below = GetPlayerEventLevelData(record_->Level - 1)) {
        record_->EXP = below->Exp;
      } else {
        Log::Warning("AddEXPEvent: the event level table has no row for level " + std::to_string(record_->Level) +
                     " or the one below");
      }
      sound("sfx_lv_up");
      break;
    default: sound("sfx_lv_up_available"); break;
  }
  if (UpdateUI && scene_ != nullptr) scene_->SetTextLevelEvent();
}

// --- the reward queue and the shop counts -------------------------------------------------------

void BaseEventDataController::AddItemInQueue(const ItemRef& iid, bool autoInit) {
  if (!record_ || !iid) return;
  record_->AddItemInQueue(iid);
  if (autoInit && scene_ != nullptr) scene_->InitInQueueItem();
}

void BaseEventDataController::RemoveItemInQueue(const ItemRef& iid) {
  if (!record_) return;
  record_->RemoveItemInQueue(iid);
  if (scene_ != nullptr) scene_->InitInQueueItem();
}

int BaseEventDataController::GetIAPShopSlot(int slot) { return record_ ? record_->GetIAPShopSlot(slot) : 0; }
void BaseEventDataController::SetIAPShopSlot(int slot, int value) {
  if (record_) record_->SetIAPShopSlot(slot, value);
}
void BaseEventDataController::AddIAPShopSlot(int slot) {
  if (record_) record_->AddIAPShopSlot(slot);
}

std::string BaseEventDataController::GetCloudTrackString(std::string_view baseString) const {
  // Event 3 with "item" gives "game_event_3_item"; without a record the number is 0.
  return "game_event_" + std::to_string(record_ ? record_->EventID : 0) + "_" + std::string(baseString);
}

double BaseEventDataController::Now() const { return services_.clock.GetUnixTimeStampNow(); }

double BaseEventDataController::RunRemaining() const {
  if (!record_ || record_->EventID == 0) return 0;
  // Counts down from the start stamp and turns negative once the run time is over: 60 seconds
  // after the start, kRunSeconds - 60 are left.
  return record_->EventTimeStartStamp + kRunSeconds - Now();
}

}  // namespace lumidell
