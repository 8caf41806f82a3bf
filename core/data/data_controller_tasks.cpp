// The task operations of the data controller: the questions answered from the record, and the
// steps that report or touch the board, handed to the task engine.

#include <algorithm>

#include "core/data/data_controller.h"
#include "core/ports/task_engine.h"

namespace lumidell {
namespace {

// Takes the text before the first "_", so "CH1_ROOM2_5_1" gives "CH1". Without a "_", find returns
// npos and substr keeps the whole id.
std::string HouseOf(std::string_view TaskID) { return std::string(TaskID.substr(0, TaskID.find('_'))); }

}  // namespace

// Entries that are null or have no TaskID are passed over, and the first match wins. The result
// shares the list's object, so a change made through it shows in the list too; nullptr means no
// match.
std::shared_ptr<GameTask> DataController::GetCurrentTaskData(std::string_view GameTaskID) const {
  for (const auto& task : ListGameCurrentTasks) {
    if (task && task->TaskID && *task->TaskID == GameTaskID) return task;
  }
  return nullptr;
}

bool DataController::IsDoneTask(std::string_view TaskID) const { return gameData.IsDoneTask(TaskID); }

bool DataController::IsInCurrentTask(std::string_view TaskID) const { return gameData.IsInCurrentTask(TaskID); }

// Looks at the front entry alone: if that one is null or has no id, the answer is "no_task" even
// when later entries are usable.
std::string DataController::GetCurrentTopTask() const {
  if (ListGameCurrentTasks.empty() || !ListGameCurrentTasks.front() || !ListGameCurrentTasks.front()->TaskID) {
    return "no_task";
  }
  return *ListGameCurrentTasks.front()->TaskID;
}

platform::Status DataController::ReSetListGameCurrentTasks() {
  return services_.taskEngine.ReSetListGameCurrentTasks(*this);
}

platform::Status DataController::ReCheckGameTask() { return services_.taskEngine.ReCheckGameTask(*this); }

void DataController::AddGameDataCurrentTask(const std::string& TaskID) {
  services_.taskEngine.AddGameDataCurrentTask(*this, TaskID);
}

int DataController::IsCompleteTask(const std::string& ID) { return services_.taskEngine.IsCompleteTask(*this, ID); }

void DataController::AddCheckFADoneTasks(const std::string& TaskID) {
  services_.taskEngine.AddCheckFADoneTasks(*this, TaskID);
}

// Unlike AddCheckFADoneTasks, this goes straight to the record and does not pass through the task
// engine.
void DataController::RemoveCheckFADoneTasks(std::string_view TaskID) { gameData.RemoveCheckFADoneTasks(TaskID); }

platform::Status DataController::OnFinishTask(const GameTask& gameTask) {
  return services_.taskEngine.OnFinishTask(*this, gameTask);
}

// A house without tasks gets no key at all, so a missing key means zero.
std::map<std::string, int> DataController::CountTaskByApartment() const {
  std::map<std::string, int> counts;
  for (const auto& task : ListGameTasksData) {
    if (task && task->TaskID) ++counts[HouseOf(*task->TaskID)];
  }
  return counts;
}

// Uses the same house keys as CountTaskByApartment, so the two maps can be compared key by key. An
// id listed twice in DoneTasks counts twice.
std::map<std::string, int> DataController::CountTaskInGameByApartment() const {
  std::map<std::string, int> counts;
  for (const std::string& id : gameData.DoneTasks) ++counts[HouseOf(id)];
  return counts;
}

}  // namespace lumidell
