#pragma once
// The main task engine: which tasks are current, how far each is from being finishable (the score
// the task panel shows and sorts by; 999 offers the finish button), what finishing a task does to
// the save record, and the reports each step sends to analytics and to the log server.
//
// It works on the DataController it is handed (its task definitions, current task objects and
// live record); its outward calls go through the interfaces below. DataController offers its
// operations to the rest of the game.

#include <string>

#include "core/ports/task_engine.h"

namespace lumidell {

class IGameAnalytics;
class ITaskTracking;
class ITaskHooks;
class IDelayedCall;

struct TaskEngineServices {
  IGameAnalytics& analytics;
  ITaskTracking& tracking;     // the log server's "ta_" records
  ITaskHooks& hooks;           // what particular tasks set off elsewhere
  IDelayedCall& delayedCalls;  // the board's task marks are refreshed a moment after a change
};

class TaskEngine final : public ITaskEngine {
 public:
  static constexpr int kFinishable = 999;
  // A condition met adds its count plus this, so rows nearer completion sort first.
  static constexpr int kConditionMetBonus = 20;
  static constexpr double kBoardMarksDelaySeconds = 0.05;

  // The services must outlive the engine.
  explicit TaskEngine(TaskEngineServices services) : services_(services) {}

  // Appends the id to `CurrentTasks` and reports the start.
  void AddGameDataCurrentTask(DataController& data, const std::string& TaskID) override;
  // Current ids that "Task_Data" no longer defines (the texts changed) are skipped with a log
  // line and stay in the record; the rest of the save is kept.
  platform::Status ReSetListGameCurrentTasks(DataController& data) override;
  platform::Status ReCheckGameTask(DataController& data) override;
  int IsCompleteTask(DataController& data, const std::string& ID) override;
  void AddCheckFADoneTasks(DataController& data, const std::string& TaskID) override;
  // An error for a task that is not current or whose items are not all free on the board; then
  // nothing has changed. Otherwise the result is that of the save.
  platform::Status OnFinishTask(DataController& data, const GameTask& gameTask) override;

 private:
  platform::Status CheckCanFinish(DataController& data, const GameTask& gameTask) const;
  void HandInItems(DataController& data, const GameTask& gameTask);
  void RunFirstHooks(const std::string& id);
  void RunLaterHooks(DataController& data, const std::string& id);
  void ReportFinish(DataController& data, const std::string& id);
  void Track(const std::string& id, const char* value);

  TaskEngineServices services_;
};

}  // namespace lumidell
