#pragma once
// The main tutorial's choice of its next step, as a plain model: a snapshot of what the driver
// reads in the scene (recorded steps, board and panels on screen, queue, tasks, items) goes in,
// the first step of the chain whose conditions hold comes out. The driver turns the step into
// its overlay and action; this model decides nothing else and needs no World.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumidell::events {

// Every step of the chain, in the order the chain looks at them. A step with several overlays
// (the first task, the chain walkthrough, the new-room task) has one entry per overlay.
enum class TutorialStep {
  kNone,
  kDrill0003,
  kDrill0004,
  kDrill0005,
  kProducer0006,
  kProducer0006_1,
  kDrill0006_2,
  kDrill0006_3,
  kFirstTaskItem,    // "0007": the task's item on the board, open the task panel
  kFirstTaskFinish,  // "0007": the task panel is open, press the first row's finish button
  kChainList,        // "0007_1": the merge-chain list is open, three pages then close it
  kChainTaskRow,     // "0007_1": the task panel is open, open the first row's chain list
  kChainTaskButton,  // "0007_1": on the board, open the task panel
  kQueue,            // "0010"
  kChest,            // "0011"
  kTimeSkip,         // "0013"
  kShop,             // "0014"
  kNewRoomFinish,    // "0020": the task panel is open, press the new room task's finish button
  kNewRoomButton,    // "0020": open the task panel
  kEventIntro,       // "Event1_01"
};

// What the chain reads of the game. `isDone`, `isDoneTask`, `isCurrentTask` answer for ids.
struct TutorialSnapshot {
  std::function<bool(std::string_view)> isDone;      // a step recorded in the save
  std::function<bool(std::string_view)> isDoneTask;  // a task finished
  std::function<bool(std::string_view)> isCurrentTask;
  bool boardShown = false;
  bool taskPanelOpen = false;
  bool chainListOpen = false;
  int queueSize = 0;
  // A live board item with status NONE of "3_1_3" (the first task's item) and "27_4_1" (the
  // time skip); a saved chest "23_6_1" or "24_6_1" with status NONE.
  bool liveFirstTaskItem = false;
  bool liveTimeSkip = false;
  bool savedChest = false;
  // The chest hint was already scheduled in this scene's lifetime.
  bool chestScheduled = false;
};

struct TutorialChainRow {
  TutorialStep step;
  const char* id;  // the step id the row waits for (recorded by this row or a later one)
  bool (*holds)(const TutorialSnapshot&);
};

// The chain, in order.
std::span<const TutorialChainRow> TutorialChainRows();

// The first row whose id is not recorded and whose condition holds; kNone when none does.
TutorialStep ChooseTutorialStep(const TutorialSnapshot& snapshot);

// The step id a step belongs to ("" for kNone).
std::string_view TutorialStepId(TutorialStep step);

// Every step id of the main chain (the story, the hints and the level-up steps included) and of
// both event chains: what a player who skips the tutorials has recorded.
std::span<const char* const> AllTutorialStepIds();

// Appends every id of AllTutorialStepIds that `recorded` lacks, in that order; true when one was
// missing (the caller saves once).
bool RecordEveryTutorialStep(std::vector<std::string>& recorded);

}  // namespace lumidell::events
