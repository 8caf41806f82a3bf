// The main tasks: what they refer to, which furniture styles they unlock, the tasks the code
// hooks into, and whether a player can reach every one of them.

#include <map>
#include <set>

#include "tools/content_check/checks.h"
#include "tools/content_check/game_rules.h"
#include "tools/content_check/task_graph.h"

namespace lumidell::content_check {
namespace {

// Types 4 and 5 open a new room and a new house. Any other value, even an unknown one, is handled
// as a furniture task, and CheckFurnitureTask then reports a type that isn't 1.
bool IsRoomTask(const GameTask& task) { return task.TaskType == 4 || task.TaskType == 5; }

// Takes the highest level rather than the last row's, so rows in the wrong order don't distort it.
// Without rows the result is 0, and then any level requirement is too high.
int MaxLevel(const Content& content) {
  int top = 0;
  for (const PlayerLevelData& row : content.levels) top = std::max(top, row.Level);
  return top;
}

// The key decides how the value is read: "0" marks a start task, "1" names a task that must be
// done first, and "2" gives a player level. A requirement yields at most one problem, because the
// tests form one chain.
void CheckRequirements(const Content& content, Problems& problems, const GameTask& task, const std::string& id) {
  for (std::size_t i = 0; i < task.UnlockRequirements.size(); ++i) {
    const KeyValue& requirement = task.UnlockRequirements[i];
    const std::string& key = Str(requirement.Key);
    const std::string& value = Str(requirement.Value);
    if (key == "0") {
      if (i != 0) problems.Add(text::kTasks, id, "the start mark (key \"0\") must be the first requirement");
    } else if (key == "1") {
      // Tested before the lookup: a task that names itself does exist, so the lookup alone would
      // accept it.
      if (value == id) {
        problems.Add(text::kTasks, id, "needs itself");
      } else if (content.Task(value) == nullptr) {
        problems.Add(text::kTasks, id, "needs the task \"" + value + "\", which does not exist");
      }
    } else if (key == "2") {
      // Text that isn't a number and a level below 1 get the same report. The upper limit is
      // compared last, so it applies only to a valid level on a room or house task.
      auto level = requirement.GetValueToInt();
      if (!level || level.value() < 1) {
        problems.Add(text::kTasks, id, "the level requirement \"" + value + "\" is not a level");
      } else if (!IsRoomTask(task)) {
        problems.Add(text::kTasks, id, "a level requirement on a furniture task is never checked");
      } else if (content.Has(text::kLevels) && level.value() > MaxLevel(content)) {
        problems.Add(text::kTasks, id, "needs level " + value + ", beyond the last row of Level_Data");
      }
    } else {
      problems.Add(text::kTasks, id, "unknown requirement key \"" + key + "\"");
    }
  }
}

// The slot and style of a furniture task; false when FunitureID does not have the form.
bool ParseFurniture(const std::string& furnitureId, std::string& slot, int& house, int& style) {
  // On failure the three output values stay as they were, so the caller must not use them after a
  // false result.
  const auto parts = ParseTaskFurnitureId(furnitureId);
  if (!parts) return false;
  slot = std::string(parts->furnitureId);
  house = parts->furniture.house;
  style = parts->style;
  return true;
}

void CheckFurnitureTask(const Content& content, Problems& problems, const GameTask& task, const std::string& id,
                        std::map<std::string, std::map<int, std::vector<std::string>>>& styles) {
  if (task.TaskType != 1) {
    problems.Add(text::kTasks, id,
                 "TaskType " + std::to_string(task.TaskType) +
                     " is not used; furniture tasks have type 1, new rooms 4 and new houses 5");
  }
  if (task.CompleteCondition.empty()) {
    problems.Add(text::kTasks, id, "a furniture task needs at least one item to hand in");
  }
  std::string slot;
  int house = 0;
  int style = 0;
  if (!ParseFurniture(Str(task.FunitureID), slot, house, style)) {
    problems.Add(text::kTasks, id,
                 "FunitureID \"" + Str(task.FunitureID) + "\" is not CH<house>_ROOM<room>_<slot>_<style>");
    return;
  }
  if (style < 1 || style > 3) {
    problems.Add(
        text::kTasks, id,
        "FunitureID \"" + Str(task.FunitureID) + "\" names style " + std::to_string(style) + "; styles are 1 to 3");
  }
  if (content.Has(text::kDecorate) && !content.HasSlot(slot)) {
    problems.Add(text::kTasks, id, "FunitureID names the slot \"" + slot + "\", which DecorateConfig does not have");
  }
  // ParseItemId fits task ids as well, since both are three numbers joined by "_". The first
  // number is the house: task 0_1_1 must have its furniture in CH0. An id that doesn't parse is
  // skipped because CheckTask has already reported it.
  auto key = ParseItemId(id);
  if (key && key->chain != house) {
    problems.Add(text::kTasks, id,
                 "the task id says house " + std::to_string(key->chain) + " but its furniture is in house " +
                     std::to_string(house));
  }
  styles[slot][style].push_back(id);
}

// `openedRooms` is shared by all tasks of the run. It finds rooms that are opened twice here, and
// later tells CheckRoomsOpened which rooms are covered.
void CheckRoomTask(const Content& content, Problems& problems, const GameTask& task, const std::string& id,
                   std::set<std::string>& openedRooms) {
  if (!task.CompleteCondition.empty()) {
    problems.Add(text::kTasks, id, "a room or house task shows no items to hand in; keep CompleteCondition empty");
  }
  if (!task.Rewards.empty()) problems.Add(text::kTasks, id, "the rewards of a room or house task are never paid");
  const std::string& room = Str(task.NewRoomID);
  const std::string& house = Str(task.NewApartmentID);
  // With neither id there is no room to look up or record, so the remaining checks are skipped.
  if (room.empty() && house.empty()) {
    problems.Add(text::kTasks, id, "opens neither a room (NewRoomID) nor a house (NewApartmentID)");
    return;
  }
  // A new house is entered through its room 0, so CH1 becomes CH1_ROOM0. If both ids are set,
  // NewRoomID decides.
  const std::string opened = room.empty() ? house + "_ROOM0" : room;
  if (content.Has(text::kDecorate) && content.Room(opened) == nullptr) {
    problems.Add(text::kTasks, id, "opens \"" + opened + "\", which DecorateConfig does not have");
  }
  if (task.TaskType == 4 && room.empty()) problems.Add(text::kTasks, id, "a new-room task (type 4) needs NewRoomID");
  if (task.TaskType == 5 && !room.empty()) {
    problems.Add(text::kTasks, id, "a new-house task (type 5) names its house in NewApartmentID, not NewRoomID");
  }
  // The insert both records the room and tells whether it was there already. It runs even after
  // the problems above, so a task with a wrong type or field still counts as opening its room.
  if (!openedRooms.insert(opened).second) problems.Add(text::kTasks, id, "opens \"" + opened + "\" a second time");
}

// Does the checks that all tasks share, then hands over to the room or the furniture check. A
// problem in one field doesn't stop the others, so a single run shows everything wrong with the
// task.
void CheckTask(const Content& content, Problems& problems, const GameTask& task,
               std::map<std::string, std::map<int, std::vector<std::string>>>& styles,
               std::set<std::string>& openedRooms) {
  const std::string& id = Str(task.TaskID);
  if (!ParseItemId(id)) problems.Add(text::kTasks, id, "the id is not three numbers joined by \"_\"");
  CheckRequirements(content, problems, task, id);
  // Item and count are tested independently, so one condition can give two problems. The count
  // needs no item table and is checked even without one.
  for (const KeyValue& condition : task.CompleteCondition) {
    if (content.Has(text::kItems) && content.Item(Str(condition.Key)) == nullptr) {
      problems.Add(text::kTasks, id, "asks for \"" + Str(condition.Key) + "\", which has no definition");
    }
    if (!IsPositiveCount(condition.Value)) {
      problems.Add(text::kTasks, id, "the count of \"" + Str(condition.Key) + "\" is not a positive number");
    }
  }
  for (const KeyValue& reward : task.Rewards) {
    std::string why;
    if (content.Has(text::kItems) && !IsValidRewardId(content, Str(reward.Key), why)) {
      problems.Add(text::kTasks, id, "reward \"" + Str(reward.Key) + "\" " + why);
    }
    if (!IsPositiveCount(reward.Value)) {
      problems.Add(text::kTasks, id, "the count of reward \"" + Str(reward.Key) + "\" is not a positive number");
    }
  }
  const std::string& bundle = Str(task.Bundle);
  // An empty bundle is allowed. Otherwise it must equal the bundle name that RoomBundle derives
  // for a configured room; any room will do, not just the one the task belongs to.
  if (!bundle.empty() && content.Has(text::kDecorate)) {
    bool known = false;
    for (const auto& house : content.houses) {
      for (const auto& room : house->Rooms) known = known || RoomBundle(Str(room->RoomID)) == bundle;
    }
    if (!known) problems.Add(text::kTasks, id, "Bundle \"" + bundle + "\" is not the bundle of a configured room");
  }
  if (IsRoomTask(task)) {
    CheckRoomTask(content, problems, task, id, openedRooms);
  } else {
    CheckFurnitureTask(content, problems, task, id, styles);
  }
}

// Starts from the configured slots rather than from the tasks, since only that way can a slot
// without a task be noticed. All tasks must have been recorded before this runs.
void CheckStyles(const Content& content, Problems& problems,
                 const std::map<std::string, std::map<int, std::vector<std::string>>>& styles) {
  if (!content.Has(text::kDecorate)) return;
  for (const auto& [slot, room] : content.SlotRooms()) {
    // A slot that no task names has no entry here. The loop still runs, so such a slot gives three
    // problems, one for each style.
    auto it = styles.find(slot);
    for (int style = 1; style <= 3; ++style) {
      const std::vector<std::string>* tasks = nullptr;
      if (it != styles.end()) {
        if (auto s = it->second.find(style); s != it->second.end()) tasks = &s->second;
      }
      if (tasks == nullptr) {
        problems.Add(text::kTasks, slot,
                     "no task unlocks style " + std::to_string(style) + ", so the slot is never finished");
      } else if (tasks->size() > 1) {
        // Reading the first two ids is valid because the list has at least two here. They are the
        // first two in task order; the count covers the rest.
        problems.Add(text::kTasks, slot,
                     "style " + std::to_string(style) + " is unlocked by " + std::to_string(tasks->size()) +
                         " tasks (" + (*tasks)[0] + ", " + (*tasks)[1] + ")");
      }
    }
  }
}

void CheckRoomsOpened(const Content& content, Problems& problems, const std::set<std::string>& openedRooms) {
  if (!content.Has(text::kDecorate)) return;
  for (const auto& house : content.houses) {
    for (const auto& room : house->Rooms) {
      const std::string& id = Str(room->RoomID);
      // CH0_ROOM0 is where the player begins, so it needs no task to open it. The progress check
      // makes the same exception.
      if (id == "CH0_ROOM0" || openedRooms.count(id) != 0) continue;
      problems.Add(text::kTasks, id, "no task opens this room");
    }
  }
}

void CheckHookedTasks(const Content& content, Problems& problems, const TaskGraph& graph) {
  for (std::string_view hooked : rules::kHookedTasks) {
    if (content.Task(std::string(hooked)) == nullptr) {
      problems.Add(text::kTasks, std::string(hooked), "is missing; the game hooks a feature to it");
    }
  }
  // Only the type is checked here. If one of these tasks is missing, the lookup gives null and it
  // is passed over.
  for (std::string_view refill : {"0_1_1", "0_1_2", "0_1_3"}) {
    const GameTask* task = content.Task(std::string(refill));
    if (task != nullptr && IsRoomTask(*task)) {
      problems.Add(text::kTasks, std::string(refill),
                   "must be a furniture task: finishing it refills the first producer");
    }
  }
  // With no start task at all, both this problem and the next are reported: the first names the
  // task that needs the mark, the second says that the whole graph has no beginning.
  if (graph.startTasks.count(std::string(rules::kStartTask)) == 0) {
    problems.Add(text::kTasks, std::string(rules::kStartTask), "must be a start task (requirement key \"0\")");
  }
  if (graph.startTasks.empty()) problems.Add(text::kTasks, "", "no task is a start task");
  if (content.Has(text::kVersion)) {
    // The final task and the bubble unlock task are set in other tables but name a task, so they
    // are checked here and filed under the table where the value has to be corrected.
    const std::string& final = Str(content.version.FinalTask);
    if (final.empty() || content.Task(final) == nullptr) {
      problems.Add(text::kVersion, "FinalTask", "\"" + final + "\" is not a task");
    }
  }
  if (content.Has(text::kBubble)) {
    const std::string& unlock = Str(content.bubble.UnlockTaskID);
    if (content.Task(unlock) == nullptr) {
      problems.Add(text::kBubble, "UnlockTaskID", "\"" + unlock + "\" is not a task, so merges never drop bubbles");
    }
  }
}

// Whether following the prerequisites of `id` leads back to it.
bool WaitsForItself(const TaskGraph& graph, const std::string& id) {
  // A depth-first walk with its own stack. If A waits for B while B and C wait for each other, the
  // walk from A goes B, C, finds B in `seen` and ends with false; the walk from B comes back to B
  // and gives true. So only the tasks on the cycle itself are blamed, not those behind it.
  std::vector<std::string> pending{id};
  std::set<std::string> seen;
  while (!pending.empty()) {
    const std::string current = pending.back();
    pending.pop_back();
    auto it = graph.prerequisites.find(current);
    // An id without an entry has nothing further to follow, so this branch of the walk ends.
    if (it == graph.prerequisites.end()) continue;
    for (const std::string& p : it->second) {
      if (p == id) return true;
      // `seen` keeps an id from being queued twice. Without it, a cycle that doesn't contain `id`
      // would keep the walk going forever.
      if (seen.insert(p).second) pending.push_back(p);
    }
  }
  return false;
}

// A task that waits for a missing task or for itself is the cause; the tasks after it only
// follow, and are counted in one line.
void CheckReachable(const Content& content, Problems& problems, const TaskGraph& graph) {
  // Counts the tasks that are blocked only through others. With five of them, the first is named
  // and the message adds "4 more".
  std::size_t following = 0;
  std::string firstFollowing;
  for (const auto& task : content.tasks) {
    const std::string& id = Str(task->TaskID);
    if (graph.reachable.count(id) != 0) continue;
    bool missing = false;
    auto prerequisites = graph.prerequisites.find(id);
    if (prerequisites != graph.prerequisites.end()) {
      // Only direct prerequisites are looked at, so the missing task is blamed on the one that
      // names it. Tasks further down the line count as following.
      for (const std::string& p : prerequisites->second) missing = missing || content.Task(p) == nullptr;
    }
    const bool onCycle = WaitsForItself(graph, id);
    // The order sets the priority: a task that waits for a missing task and is also on a cycle is
    // reported for the missing one only.
    if (missing) {
      problems.Add(text::kTasks, id, "can never become current: it waits for a task that does not exist");
    } else if (onCycle) {
      problems.Add(text::kTasks, id, "can never become current: its prerequisites lead back to itself");
    } else if (following++ == 0) {
      firstFollowing = id;
    }
  }
  if (following > 0) {
    problems.Add(text::kTasks, firstFollowing,
                 "waits on a task above and can never become current (so do " + std::to_string(following - 1) +
                     " more tasks after it)");
  }
}

}  // namespace

// The order matters: the loop fills `styles` and `openedRooms`, and the two checks after it read
// them. The graph is built once and shared by the last two checks.
void CheckTasks(const Content& content, Problems& problems) {
  if (!content.Has(text::kTasks)) return;
  std::set<std::string> seen;
  std::map<std::string, std::map<int, std::vector<std::string>>> styles;
  std::set<std::string> openedRooms;
  for (const auto& task : content.tasks) {
    // The later row is skipped entirely. If it were checked too, its style would count as unlocked
    // twice or its room as opened twice, and one mistake would give several problems.
    if (!seen.insert(Str(task->TaskID)).second) {
      problems.Add(text::kTasks, Str(task->TaskID), "is defined twice; the first row wins");
      continue;
    }
    CheckTask(content, problems, *task, styles, openedRooms);
  }
  CheckStyles(content, problems, styles);
  CheckRoomsOpened(content, problems, openedRooms);
  TaskGraph graph = BuildTaskGraph(content);
  CheckHookedTasks(content, problems, graph);
  CheckReachable(content, problems, graph);
}

}  // namespace lumidell::content_check
