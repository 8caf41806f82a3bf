#pragma once
// One row of "Task_Data": a task of the main game (the event boards read the same record from
// their own texts).

#include <optional>
#include <string>
#include <vector>

#include "core/data/key_value.h"

namespace lumidell {

class GameTask {
 public:
  std::optional<std::string> TaskID;  // three numbers joined by "_"; the first is the house
  int TaskType = 0;                   // 4 opens a room, 5 a house, anything else is a furniture task
  // "0": a start task (first entry only); "1": a prerequisite task id; "2": the least player level.
  std::vector<KeyValue> UnlockRequirements;
  std::vector<KeyValue> CompleteCondition;  // item id and count to hand in
  std::optional<std::string> FunitureID;    // "CH<house>_ROOM<room>_<slot>_<style 1..3>"
  std::vector<KeyValue> Rewards;
  std::optional<std::string> Bundle;
  std::optional<std::string> NewRoomID;
  std::optional<std::string> NewApartmentID;
  std::optional<std::vector<std::string>> TaskUnlock;  // read by the event boards only

  template <class V>
  void Fields(V& v) {
    v("TaskID", TaskID);
    v("TaskType", TaskType);
    v("UnlockRequirements", UnlockRequirements);
    v("CompleteCondition", CompleteCondition);
    v("FunitureID", FunitureID);
    v("Rewards", Rewards);
    v("Bundle", Bundle);
    v("NewRoomID", NewRoomID);
    v("NewApartmentID", NewApartmentID);
    v("TaskUnlock", TaskUnlock);
  }
};

}  // namespace lumidell
