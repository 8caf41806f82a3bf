#include "core/ports/task_engine.h"

#include "core/data/game_data.h"

namespace lumidell {

void RecordOnlyTaskEngine::AddGameDataCurrentTask(GameData& gameData, const std::string& TaskID) {
  gameData.CurrentTasks.push_back(TaskID);
}

}  // namespace lumidell
