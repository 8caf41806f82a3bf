/*
 * Picks the next tutorial step by walking a constant table from top to bottom and taking the first
 * row whose id is not recorded and whose condition holds on the snapshot. The order of the table
 * is therefore the priority of the steps. A second table lists the ids to record when tutorials
 * are skipped, including some that no row waits for. Nothing here keeps state between calls.
 */
#include "events/tutorial/tutorial_chain.h"

#include <algorithm>
#include <array>

namespace lumidell::events {
namespace {

// An unset function answers no, so a snapshot with only boardShown set leaves every row unrecorded
// and yields kDrill0003.
bool Done(const TutorialSnapshot& s, std::string_view id) { return s.isDone && s.isDone(id); }
bool DoneTask(const TutorialSnapshot& s, std::string_view id) { return s.isDoneTask && s.isDoneTask(id); }
bool CurrentTask(const TutorialSnapshot& s, std::string_view id) { return s.isCurrentTask && s.isCurrentTask(id); }

bool BoardShown(const TutorialSnapshot& s) { return s.boardShown; }

constexpr const char* kFirstTask = "0007";
constexpr const char* kChainWalk = "0007_1";
constexpr const char* kNewRoom = "0020";

// A row whose condition fails is passed over and does not block the rows below. With the board
// hidden, both panels closed and task "0_1_9" done, kShop is chosen even while "0003" is
// unrecorded. The array size must equal the number of rows: a missing one would leave a zeroed row
// with a null id and a null function.
constexpr std::array<TutorialChainRow, 19> kRows{{
    {TutorialStep::kDrill0003, "0003", BoardShown},
    {TutorialStep::kDrill0004, "0004", BoardShown},
    {TutorialStep::kDrill0005, "0005", BoardShown},
    {TutorialStep::kProducer0006, "0006", BoardShown},
    {TutorialStep::kProducer0006_1, "0006_1", BoardShown},
    {TutorialStep::kDrill0006_2, "0006_2", BoardShown},
    {TutorialStep::kDrill0006_3, "0006_3", BoardShown},
    {TutorialStep::kFirstTaskItem, kFirstTask,
     [](const TutorialSnapshot& s) { return s.liveFirstTaskItem && s.boardShown && !s.taskPanelOpen; }},
    // Only when the row above does not hold, which its place in the table gives.
    {TutorialStep::kFirstTaskFinish, kFirstTask, [](const TutorialSnapshot& s) { return s.taskPanelOpen; }},
    {TutorialStep::kChainList, kChainWalk, [](const TutorialSnapshot& s) { return s.chainListOpen; }},
    {TutorialStep::kChainTaskRow, kChainWalk, [](const TutorialSnapshot& s) { return s.taskPanelOpen; }},
    {TutorialStep::kChainTaskButton, kChainWalk, BoardShown},
    {TutorialStep::kQueue, "0010", [](const TutorialSnapshot& s) { return s.boardShown && s.queueSize > 0; }},
    {TutorialStep::kChest, "0011",
     [](const TutorialSnapshot& s) { return s.boardShown && !s.chestScheduled && s.savedChest; }},
    {TutorialStep::kTimeSkip, "0013", [](const TutorialSnapshot& s) { return s.boardShown && s.liveTimeSkip; }},
    {TutorialStep::kShop, "0014", [](const TutorialSnapshot& s) { return DoneTask(s, "0_1_9"); }},
    {TutorialStep::kNewRoomFinish, kNewRoom,
     [](const TutorialSnapshot& s) { return CurrentTask(s, "0_4_1") && s.taskPanelOpen; }},
    {TutorialStep::kNewRoomButton, kNewRoom,
     [](const TutorialSnapshot& s) { return CurrentTask(s, "0_4_1") && !s.taskPanelOpen; }},
    {TutorialStep::kEventIntro, "Event1_01", [](const TutorialSnapshot& s) { return DoneTask(s, "1_5_1"); }},
}};

// "0001", "0008", "0009" and "0012" have no row in kRows and are listed by hand. The three terms
// of the size count the three groups; too large a size would leave null pointers that the search
// below reads as strings.
constexpr std::array<const char*, 19 + 16 + 17> kAllIds{
    // The main chain with the story, the inventory and the level-up steps.
    "0001", "0003", "0004", "0005", "0006", "0006_1", "0006_2", "0006_3", "0007", "0007_1", "0008", "0009", "0010",
    "0011", "0012", "0013", "0014", "0020", "Event1_01",
    // Event 1.
    "Event_Gameplay_0001", "Event_Gameplay_0002", "Event_Gameplay_0003", "Event_Gameplay_0004", "Event_Gameplay_0005",
    "Event_Gameplay_0005_2", "Event_Gameplay_0006", "Event_Gameplay_0007", "Event_Gameplay_0008", "Event_Gameplay_0009",
    "Event_Gameplay_0010", "Event_Gameplay_0011", "Event_Gameplay_0012", "Event_Gameplay_0013", "Event_Gameplay_0014",
    "Event_Gameplay_0015",
    // The season event.
    "SSEvent_Gameplay_0001", "SSEvent_Gameplay_0002", "SSEvent_Gameplay_0003", "SSEvent_Gameplay_0004",
    "SSEvent_Gameplay_0005", "SSEvent_Gameplay_0006", "SSEvent_Gameplay_0007", "SSEvent_Gameplay_0008",
    "SSEvent_Gameplay_0009", "SSEvent_Gameplay_0010", "SSEvent_Gameplay_0011", "SSEvent_Gameplay_0012",
    "SSEvent_Gameplay_0013", "SSEvent_Gameplay_0014", "SSEvent_Gameplay_0015", "SSEvent_Gameplay_0016",
    "SSEvent_Gameplay_0017"};

}  // namespace

std::span<const TutorialChainRow> TutorialChainRows() { return kRows; }

TutorialStep ChooseTutorialStep(const TutorialSnapshot& snapshot) {
  for (const TutorialChainRow& row : kRows) {
    if (Done(snapshot, row.id)) continue;
    if (row.holds(snapshot)) return row.step;
  }
  return TutorialStep::kNone;
}

// Not reversible: kFirstTaskItem and kFirstTaskFinish both give "0007".
std::string_view TutorialStepId(TutorialStep step) {
  for (const TutorialChainRow& row : kRows) {
    if (row.step == step) return row.id;
  }
  return "";
}

std::span<const char* const> AllTutorialStepIds() { return kAllIds; }

bool RecordEveryTutorialStep(std::vector<std::string>& recorded) {
  bool added = false;
  for (const char* id : kAllIds) {
    // Compares text, not pointers. Ids already present keep their place, so a second call adds
    // nothing and returns false.
    if (std::find(recorded.begin(), recorded.end(), id) != recorded.end()) continue;
    recorded.emplace_back(id);
    added = true;
  }
  return added;
}

}  // namespace lumidell::events
