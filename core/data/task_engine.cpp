#include "core/data/task_engine.h"

#include <algorithm>
#include <map>

#include "core/data/data_controller.h"
#include "core/data/game_rules.h"
#include "core/data/number_text.h"
#include "core/data/task_requirements.h"
#include "core/ports/delayed_call.h"
#include "core/ports/game_analytics.h"
#include "core/ports/main_board.h"
#include "core/ports/room_view.h"
#include "core/ports/task_hooks.h"
#include "core/ports/task_tracking.h"
#include "core/services/cloud_service_controller.h"
#include "platform/base/log.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {
namespace {

using platform::Log;
using platform::Status;
namespace sa = StandardAnalytics;

using namespace task_requirements;

// Every prerequisite ("1") names a done task; other entries play no part here.
bool PrerequisitesDone(const DataController& data, const GameTask& task) {
  return std::all_of(task.UnlockRequirements.begin(), task.UnlockRequirements.end(), [&](const KeyValue& kv) {
    return !HasKey(kv, kRequirePrerequisite) || (kv.Value && data.IsDoneTask(*kv.Value));
  });
}

// A room or house task opens only with its prerequisites done and the player's level reached.
bool GatesOpen(const DataController& data, const GameTask& task) {
  for (const KeyValue& kv : task.UnlockRequirements) {
    if (HasKey(kv, kRequirePrerequisite) && !(kv.Value && data.IsDoneTask(*kv.Value))) return false;
    if (HasKey(kv, kRequireLevel)) {
      auto level = kv.GetValueToInt();
      if (!level) {
        Log::Error("Task " + task.TaskID.value_or("?") + " has an unreadable level requirement");
        return false;
      }
      if (data.Level() < *level) return false;
    }
  }
  return true;
}

}  // namespace

void TaskEngine::Track(const std::string& id, const char* value) { services_.tracking.TaskTracking("ta_" + id, value); }

void TaskEngine::AddGameDataCurrentTask(DataController& data, const std::string& TaskID) {
  data.GetGameData().CurrentTasks.push_back(TaskID);
  Track(TaskID, "tastart");
  services_.analytics.FASetUserProperty("task_played", TaskID);
  services_.analytics.FASetEvent(sa::kEventLevelStart, {{std::string(sa::kParameterLevelName), TaskID}});
}

Status TaskEngine::ReSetListGameCurrentTasks(DataController& data) {
  data.ListGameCurrentTasks.clear();
  for (const std::string& id : data.GetGameData().CurrentTasks) {
    if (auto task = data.GetGameTaskData(id)) {
      data.ListGameCurrentTasks.push_back(std::move(task));
    } else {
      Log::Warning("ReSetListGameCurrentTasks: the current task " + id + " is not in Task_Data; skipped");
    }
  }
  data.CheckCanDropBubble();
  return Status::Ok();
}

Status TaskEngine::ReCheckGameTask(DataController& data) {
  for (const auto& task : data.ListGameTasksData) {
    if (!task || !task->TaskID) continue;
    const std::string& id = *task->TaskID;
    if (data.IsDoneTask(id) || data.IsInCurrentTask(id) || !PrerequisitesDone(data, *task)) continue;
    AddGameDataCurrentTask(data, id);
    data.ListGameCurrentTasks.push_back(task);
  }
  data.CheckCanDropBubble();

  // Asked again when the call runs: the board may have come or gone meanwhile.
  platform::WeakRef<DataController> weak(data);
  services_.delayedCalls.InvokeRealtime(data, kBoardMarksDelaySeconds, [weak] {
    if (DataController* live = weak.get()) {
      if (IMainBoard* board = live->MainBoard()) board->CheckItemOnBoardTask();
    }
  });
  return Status::Ok();
}

int TaskEngine::IsCompleteTask(DataController& data, const std::string& ID) {
  if (data.IsDoneTask(ID) || !data.IsInCurrentTask(ID)) return 0;
  auto task = data.GetCurrentTaskData(ID);
  if (!task) return 0;  // current in the record but no longer defined
  if (IsRoomOrHouseTask(*task) && !GatesOpen(data, *task)) return 0;
  if (task->CompleteCondition.empty()) return kFinishable;

  // The same rule as the finish itself: two conditions on one item ask for their sum, and a
  // condition without an item can never be met.
  std::map<std::string, long long> needs;
  for (const KeyValue& condition : task->CompleteCondition) {
    if (condition.Key) needs[*condition.Key] += NeededCount(condition);
  }
  long long sum = 0;
  bool anyShort = false;
  for (const KeyValue& condition : task->CompleteCondition) {
    const int have = condition.Key ? data.CountItem(*condition.Key) : 0;
    const int need = NeededCount(condition);
    if (!condition.Key || have < needs[*condition.Key]) {
      sum += have;
      anyShort = true;
      data.RemoveCheckFADoneTasks(ID);
    } else {
      sum += static_cast<long long>(need) + kConditionMetBonus;
    }
  }
  // Huge counts must not add up to the finish mark.
  if (anyShort) return static_cast<int>(std::min<long long>(sum, kFinishable - 1));
  AddCheckFADoneTasks(data, ID);
  return kFinishable;
}

void TaskEngine::AddCheckFADoneTasks(DataController& data, const std::string& TaskID) {
  auto& reported = data.GetGameData().CheckFADoneTasks;
  if (std::find(reported.begin(), reported.end(), TaskID) != reported.end()) return;
  reported.push_back(TaskID);
  Track(TaskID, "tacandone");
}

Status TaskEngine::CheckCanFinish(DataController& data, const GameTask& gameTask) const {
  if (!gameTask.TaskID) return platform::Error{"OnFinishTask: a task without an id"};
  const std::string& id = *gameTask.TaskID;
  if (!data.IsInCurrentTask(id) || data.IsDoneTask(id))
    return platform::Error{"OnFinishTask: task " + id + " is not current"};
  if (IsRoomOrHouseTask(gameTask) && !GatesOpen(data, gameTask)) {
    return platform::Error{"OnFinishTask: task " + id + " is not open yet (prerequisites or level)"};
  }
  // The same item may be asked for by two conditions: what they ask together must be there.
  std::map<std::string, long long> needs;
  for (const KeyValue& condition : gameTask.CompleteCondition) {
    if (!condition.Key) return platform::Error{"OnFinishTask: task " + id + " asks for an item without an id"};
    needs[*condition.Key] += NeededCount(condition);
  }
  for (const auto& [item, need] : needs) {
    if (data.CountItem(item) < need) {
      return platform::Error{"OnFinishTask: task " + id + " needs " + std::to_string(need) + " free " + item +
                             " on the board, there are " + std::to_string(data.CountItem(item))};
    }
  }
  return Status::Ok();
}

void TaskEngine::HandInItems(DataController& data, const GameTask& gameTask) {
  for (const KeyValue& condition : gameTask.CompleteCondition) {
    for (int n = NeededCount(condition); n > 0; --n) {
      ItemRef item = data.GetRandomIngameItemData(*condition.Key);
      if (!item) break;  // counted above; only a board that broke its word gets here
      IMainBoard* board = data.MainBoard();
      if (board != nullptr && board->IsBuilt()) {
        board->DestroyItem(item);
      } else if (board != nullptr) {
        board->RemoveIngameItemData(item);
      }
      // Whatever the board did, the record must not be handed in twice.
      data.GetGameData().RemoveItemOnBoard(item);
    }
  }
}

void TaskEngine::RunFirstHooks(const std::string& id) {
  ITaskHooks& hooks = services_.hooks;
  if (id == "0_1_9") {
    hooks.SetUpShopButton();
    hooks.ShowStarterPack();
    hooks.SetDoneTaskFlag(id);
  } else if (id == "0_1_8" || id == "0_1_16") {
    hooks.SetDoneTaskFlag(id);
  } else if (id == "1_5_1") {
    hooks.SetDoneTaskFlag(id);
    hooks.SetUpBtnEvent();
  } else if (id == "0_4_1") {
    hooks.SetUpBtnEvent();
  }
}

void TaskEngine::RunLaterHooks(DataController& data, const std::string& id) {
  ITaskHooks& hooks = services_.hooks;
  if (id == "0_1_1" || id == "0_1_2" || id == "0_1_3") {
    // The first tasks refill the first producer with two drops.
    if (ItemRef producer = data.GetRandomIngameItemData(rules::kFirstProducer)) {
      producer->Stack = 1;
      producer->CurrentItemCandrop = 2;
    } else {
      Log::Info("OnFinishTask: no free producer " + std::string(rules::kFirstProducer) + " on the board to refill");
    }
  } else if (id == "0_1_13") {
    hooks.OnOpenRateUs();
  } else if (id == "0_1_12") {
    hooks.OnLoginClick();
    hooks.SetDoneTaskFlag(id);
  } else if (id == "0_1_4") {
    hooks.SetDoneTaskFlag(id);
  }
}

void TaskEngine::ReportFinish(DataController& data, const std::string& id) {
  const std::string number = CloudServiceController::ConvertTaskID2Number(id);
  services_.analytics.FASetUserProperty("PlayerTask", number);
  Track(id, "tadone");
  services_.analytics.FASetEvent(sa::kEventLevelEnd, {{std::string(sa::kParameterLevelName), id}});
  if (data.version.FinalTask && *data.version.FinalTask == id) {
    services_.analytics.FASetEvent("user_end_content", {{"task", number}});
  }
}

Status TaskEngine::OnFinishTask(DataController& data, const GameTask& gameTask) {
  if (Status can = CheckCanFinish(data, gameTask); !can) {
    Log::Error(can.message());
    return can;
  }
  // Copies: `gameTask` may be the current-task entry that is removed below.
  const std::string id = *gameTask.TaskID;
  const std::optional<std::string> bundle = gameTask.Bundle;
  HandInItems(data, gameTask);

  GameData& record = data.GetGameData();
  std::erase_if(data.ListGameCurrentTasks, [&](const auto& task) { return task && task->TaskID == id; });
  std::erase(record.CurrentTasks, id);
  record.DoneTasks.push_back(id);

  (void)ReCheckGameTask(data);
  if (bundle && !bundle->empty()) {
    // The room view fetches the room bundle the finished task points to.
    if (IRoomView* view = data.RoomView()) {
      view->CheckPreDownloadRoom(record, *bundle);
    } else {
      Log::Error("OnFinishTask: no room view to fetch the room bundle " + *bundle);
    }
  }
  RunFirstHooks(id);
  // Withdrawn before the save, not after: a done task is never scored again, so a mark that
  // reached the file would stay in every later save.
  data.RemoveCheckFADoneTasks(id);
  Status saved = data.SaveData(false);
  ReportFinish(data, id);
  services_.hooks.GetPlayerClassifyLevel();
  RunLaterHooks(data, id);
  return saved;
}

}  // namespace lumidell
