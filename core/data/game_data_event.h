#pragma once
// The saved state of one event: the limited-time event (EventID 1) or the season event (100).
// Its board and task line are a BoardState, as the main record's are.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/battle_pass_data.h"
#include "core/data/board_state.h"
#include "core/data/key_value.h"

namespace lumidell {

// The drawn completion condition of an event task whose condition names alternatives.
class ItemRandomConditionTask {
 public:
  ItemRandomConditionTask() = default;
  explicit ItemRandomConditionTask(std::string taskID) : TaskID(std::move(taskID)) {}

  std::optional<std::string> TaskID;
  std::vector<KeyValue> CompleteCondition;

  template <class V>
  void Fields(V& v) {
    v("TaskID", TaskID);
    v("CompleteCondition", CompleteCondition);
  }
};

class GameDataEvent : public BoardState {
 public:
  int EventStatus = 0;  // 0 none, 1 running, 2 time over
  int EventID = 0;      // 0 none, 1 limited-time event, 100 season event
  double EventTimeStartStamp = 0;
  std::vector<ItemRandomConditionTask> TasksRandomCondition;
  int EXP = 0;
  int Level = 0;
  std::vector<int> IAPShopSlot;
  std::shared_ptr<lumidell::BattlePassData> BattlePassData = std::make_shared<lumidell::BattlePassData>();

  template <class V>
  void Fields(V& v) {
    v("EventStatus", EventStatus);
    v("EventID", EventID);
    v("EventTimeStartStamp", EventTimeStartStamp);
    BoardState::Fields(v);  // the board lists, flat among the record's own keys
    v("TasksRandomCondition", TasksRandomCondition);
    v("EXP", EXP);
    v("Level", Level);
    v("IAPShopSlot", IAPShopSlot);
    v("BattlePassData", BattlePassData);
  }
};

}  // namespace lumidell
