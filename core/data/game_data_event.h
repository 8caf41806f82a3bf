#pragma once
// The saved state of one event: the limited-time event (EventID 1) or the season event (100).
// Its board and task line are a BoardState, as the main record's are.

#include <cstdint>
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
  // The season record's schedule row, by its TimeStampUTCStart; 0 for the limited-time event and
  // for a season record saved before seasons were told apart.
  std::int64_t SeasonTimeStampUTCStart = 0;

  // The drawn condition of a task (the stored list itself), or a new empty list when none is
  // stored.
  std::vector<KeyValue>& GetItemRandomConditionTask(const std::string& TaskID) {
    for (auto& entry : TasksRandomCondition) {
      if (entry.TaskID && *entry.TaskID == TaskID) return entry.CompleteCondition;
    }
    noCondition_.clear();
    return noCondition_;
  }
  void AddItemRandomConditionTask(ItemRandomConditionTask task) { TasksRandomCondition.push_back(std::move(task)); }
  void RemoveItemRandomConditionTask(const std::string& TaskID) {
    std::erase_if(TasksRandomCondition, [&](const auto& entry) { return entry.TaskID && *entry.TaskID == TaskID; });
  }
  // The event shop's purchase count of a slot; the list grows with zeros up to it.
  void CheckIAPShopSlot(int slot) {
    if (slot < 0) return;
    while (static_cast<int>(IAPShopSlot.size()) <= slot) IAPShopSlot.push_back(0);
  }
  int GetIAPShopSlot(int slot) {
    CheckIAPShopSlot(slot);
    return slot < 0 ? 0 : IAPShopSlot[static_cast<std::size_t>(slot)];
  }
  void SetIAPShopSlot(int slot, int value) {
    CheckIAPShopSlot(slot);
    if (slot >= 0) IAPShopSlot[static_cast<std::size_t>(slot)] = value;
  }
  void AddIAPShopSlot(int slot) { SetIAPShopSlot(slot, GetIAPShopSlot(slot) + 1); }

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
    v("SeasonTimeStampUTCStart", SeasonTimeStampUTCStart);
  }

 private:
  std::vector<KeyValue> noCondition_;  // what a task without a drawn condition answers
};

}  // namespace lumidell
