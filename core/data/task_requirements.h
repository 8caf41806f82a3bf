#pragma once
// How a task's lists read, for the house tasks and the event tasks alike: the codes of its unlock
// requirements and the count each of its conditions asks for.

#include <climits>
#include <string_view>

#include "core/data/game_task.h"
#include "core/data/key_value.h"

namespace lumidell::task_requirements {

inline constexpr std::string_view kStartTask = "0";
inline constexpr std::string_view kRequirePrerequisite = "1";
inline constexpr std::string_view kRequireLevel = "2";

inline bool HasKey(const KeyValue& kv, std::string_view key) { return kv.Key && *kv.Key == key; }

inline bool IsRoomOrHouseTask(const GameTask& task) { return task.TaskType == 4 || task.TaskType == 5; }

// A count that cannot be read can never be met.
inline int NeededCount(const KeyValue& condition) {
  auto need = condition.GetValueToInt();
  return need ? *need : INT_MAX;
}

}  // namespace lumidell::task_requirements
