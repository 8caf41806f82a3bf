#pragma once
// The event boards' tutorial chains as plain tables: the limited-time event's and the season's
// steps in order, what each shows and what ends it, and the choice of the step due. Unlike the
// main chain these are strictly sequential: the first unrecorded step is shown or, when its
// condition fails, nothing is; a later step is never reached past it. Two steps are recorded at
// once when their target is already on the board, and the season's queue step is passed over
// (unrecorded) while the queue is empty. Needs no World.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tools/point.h"

namespace lumidell {
class BoardModel;
}

namespace lumidell::events {

enum class EventTutorialKind { kEvent1, kSeason };

enum class EventStepKind {
  kStory,            // the event story's two lines; its end records and checks again
  kWelcome,          // a tap on the screen-centre highlight records and checks again
  kDrill,            // the hinted drag; the re-check records
  kProducerTap,      // the tap makes the highlighted producer drop once; the re-check records
  kWaitForItem,      // shown until the next re-check, which records it; recorded at once when
                     // `liveItem` is already on the board
  kOpenTaskPanel,    // the tap opens the event task panel and records
  kFinishTask,       // needs the task panel open; the tap presses the first row's finish button
  kOpenLevelPanel,   // the tap opens the event level panel and records
  kCloseLevelPanel,  // needs the level panel open; the tap records, closes it, shows the loop
  kQueue,            // passed over while the queue is empty; the tap places the head, records
                     // once the queue is empty
  kOpenPass,         // the tap opens the pass panel, records and starts the pass steps
};

// A board slot of the table (X, Y); X -1 for none.
struct TutorialSlot {
  int X = -1;
  int Y = -1;
  bool set() const { return X >= 0; }
  Point point() const { return Point(X, Y); }
};

struct EventTutorialRow {
  const char* id;
  EventStepKind kind;
  int prefab;                 // the template number
  const char* text;           // the translation key
  TutorialSlot from;          // a drill's source, or the highlighted slot
  TutorialSlot to;            // a drill's target
  const char* liveItem = "";  // kWaitForItem: the item whose presence records the step
};

// What the chain reads of the event scene.
struct EventTutorialSnapshot {
  std::function<bool(std::string_view)> isDone;    // a step recorded in the save
  std::function<bool(std::string_view)> liveItem;  // a live event-board item with that id
  bool taskPanelOpen = false;
  bool levelPanelOpen = false;
  int queueSize = 0;
};

std::span<const EventTutorialRow> EventTutorialRows(EventTutorialKind kind);
const EventTutorialRow* FindEventTutorialRow(EventTutorialKind kind, std::string_view id);

struct EventTutorialChoice {
  const EventTutorialRow* row = nullptr;  // the step to show; null: nothing now
  std::vector<std::string> recordNow;     // steps whose target already exists, recorded first
};
EventTutorialChoice ChooseEventTutorialStep(EventTutorialKind kind, const EventTutorialSnapshot& snapshot);

// What a re-check after a merge, a producer tap, a recipe drop or an oven's opening does with
// the step on screen.
enum class EventReCheck {
  kNothing,
  kDrillDone,  // slots back under the board, record, close, check again (CurrentTut kept)
  kTapDone,    // record, close, CurrentTut cleared, check again
};
EventReCheck EventReCheckFor(EventTutorialKind kind, std::string_view currentTut);

// The battle pass's steps after the season chain's last one: the first is recorded by its tap
// (which claims row 1's free reward), the second only ends on screen.
inline constexpr const char* kSeasonPassStep = "SSEvent_Gameplay_0017";
inline constexpr const char* kSeasonPassLastStep = "SSEvent_Gameplay_0018";
inline constexpr int kSeasonPassPrefab = 17;
inline constexpr int kSeasonPassLastPrefab = 18;
inline constexpr const char* kSeasonPassText = "SSEvent_Gameplay_0005_1";

// Where the season's queue step puts the queue head: the slot it names when free, else the
// nearest free one; nullopt on a full board. Nothing is overwritten or shares a cell.
inline constexpr TutorialSlot kSeasonQueueSlot{3, 4};
std::optional<Point> TutorialQueueCell(const BoardModel& board, Point wanted);

}  // namespace lumidell::events
