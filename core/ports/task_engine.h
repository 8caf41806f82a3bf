#pragma once
// The main task engine as the data controller reaches it: what making a new player and loading
// a save need, and the scoring and finishing of tasks that DataController offers the rest of the
// game. The engine works on the data controller's tables (the task definitions, the current task
// objects) and its live record. TaskEngine (core/data/task_engine.h) is the game's engine.

#include <string>

#include "platform/base/result.h"

namespace lumidell {

class DataController;
class GameTask;

class ITaskEngine {
 public:
  virtual ~ITaskEngine() = default;
  // Makes one task current (appends it to the record's `CurrentTasks`) and reports its start.
  virtual void AddGameDataCurrentTask(DataController& data, const std::string& TaskID) = 0;
  // Rebuilds `ListGameCurrentTasks` from the record's `CurrentTasks`. A failure while loading a
  // save counts as an unreadable save.
  virtual platform::Status ReSetListGameCurrentTasks(DataController& data) = 0;
  // Makes current every waiting task whose prerequisites are done.
  virtual platform::Status ReCheckGameTask(DataController& data) = 0;

  // The bodies here are an engine that scores no task finishable and finishes none, for the
  // stand-ins of tests that only load and save.
  // 0, a progress sum, or 999 when the task can be finished.
  virtual int IsCompleteTask(DataController& /*data*/, const std::string& /*ID*/) { return 0; }
  // Sends the report that the task can be finished, once until it is withdrawn.
  virtual void AddCheckFADoneTasks(DataController& /*data*/, const std::string& /*TaskID*/) {}
  virtual platform::Status OnFinishTask(DataController& /*data*/, const GameTask& /*gameTask*/) {
    return platform::Error{"no task engine"};
  }
};

// For tests that only load and save: tasks become current in the record and the current task
// objects are the definitions of those ids (ids without a definition are left out, and logged);
// no reports are sent, no waiting task is looked at, and no task scores or finishes.
class RecordOnlyTaskEngine final : public ITaskEngine {
 public:
  void AddGameDataCurrentTask(DataController& data, const std::string& TaskID) override;
  platform::Status ReSetListGameCurrentTasks(DataController& data) override;
  platform::Status ReCheckGameTask(DataController&) override { return platform::Status::Ok(); }
};

}  // namespace lumidell
