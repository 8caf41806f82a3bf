#pragma once
// What making a new player needs of the main task engine.

#include <string>

namespace lumidell {

class GameData;

class ITaskEngine {
 public:
  virtual ~ITaskEngine() = default;
  // Makes one task current (appends it to `gameData.CurrentTasks`) and reports its start.
  virtual void AddGameDataCurrentTask(GameData& gameData, const std::string& TaskID) = 0;
  // Rebuilds the current task objects from `gameData.CurrentTasks`.
  virtual void ReSetListGameCurrentTasks(GameData& gameData) = 0;
};

// Until the task engine exists: tasks become current in the record, no reports are sent and
// there are no task objects to rebuild.
class RecordOnlyTaskEngine final : public ITaskEngine {
 public:
  void AddGameDataCurrentTask(GameData& gameData, const std::string& TaskID) override;
  void ReSetListGameCurrentTasks(GameData&) override {}
};

}  // namespace lumidell
