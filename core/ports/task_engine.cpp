/*
 * Keeps current tasks in the record alone: ids are appended to `CurrentTasks`, and the object list
 * is rebuilt from those ids against the task definitions.
 */
#include "core/ports/task_engine.h"

#include "core/data/data_controller.h"
#include "platform/base/log.h"

namespace lumidell {

void RecordOnlyTaskEngine::AddGameDataCurrentTask(DataController& data, const std::string& TaskID) {
  data.GetGameData().CurrentTasks.push_back(TaskID);
}

platform::Status RecordOnlyTaskEngine::ReSetListGameCurrentTasks(DataController& data) {
  // Cleared first, so a repeated call replaces the list instead of doubling it.
  data.ListGameCurrentTasks.clear();
  for (const std::string& id : data.GetGameData().CurrentTasks) {
    if (auto task = data.GetGameTaskData(id)) {
      data.ListGameCurrentTasks.push_back(std::move(task));
    } else {
      platform::Log::Warning("The current task " + id + " is not in Task_Data; it is left out");
    }
  }
  return platform::Status::Ok();
}

}  // namespace lumidell
