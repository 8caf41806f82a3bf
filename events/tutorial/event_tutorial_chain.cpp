/*
 * Picks the event tutorial step due and tells the controller how a board event ends it, keeping no
 * state of its own. Two constant tables hold the steps in play order, and a table's order is the
 * order of the tutorial. The chooser scans from the top on each call, reading progress only
 * through the snapshot, so a step has to be recorded before the next call can move past it. The
 * re-check goes the other way, from the id on screen back to its row and the row's kind.
 */
#include "events/tutorial/event_tutorial_chain.h"

#include <utility>

#include "board/model/board_model.h"

namespace lumidell::events {

namespace {

using K = EventStepKind;

// Drills build on each other's slots: 0002 drags to (3, 3), where 0003 starts, and 0003 drags to
// (3, 5), where 0004 starts. Changing one slot means checking the rows after it. Ids are the save
// keys, so the two producer taps on (2, 2) need separate ones although they share template 5.
constexpr EventTutorialRow kEvent1[] = {
    {"Event_Gameplay_0001", K::kStory, 0, ""},
    {"Event_Gameplay_0002", K::kDrill, 1, "Event_Gameplay_0002_1", {3, 4}, {3, 3}},
    {"Event_Gameplay_0003", K::kDrill, 2, "Event_Gameplay_0003_1", {3, 3}, {3, 5}},
    {"Event_Gameplay_0004", K::kDrill, 3, "Event_Gameplay_0004_1", {3, 5}, {3, 2}},
    {"Event_Gameplay_0005", K::kProducerTap, 5, "Event_Gameplay_0005_1", {2, 2}},
    {"Event_Gameplay_0005_2", K::kProducerTap, 5, "Event_Gameplay_0005_2", {2, 2}},
    {"Event_Gameplay_0006", K::kDrill, 6, "Event_Gameplay_0006_1", {3, 4}, {3, 6}},
    {"Event_Gameplay_0007", K::kDrill, 7, "Event_Gameplay_0007_1", {3, 6}, {4, 6}},
    {"Event_Gameplay_0008", K::kDrill, 8, "Event_Gameplay_0007_1", {3, 3}, {4, 6}},
    {"Event_Gameplay_0009", K::kDrill, 9, "Event_Gameplay_0007_1", {3, 2}, {4, 6}},
    {"Event_Gameplay_0010", K::kWaitForItem, 10, "Event_Gameplay_0010", {4, 6}, {}, "1008_9_73"},
    {"Event_Gameplay_0011", K::kProducerTap, 11, "Event_Gameplay_0011", {4, 6}},
    {"Event_Gameplay_0012", K::kOpenTaskPanel, 12, "Event_Gameplay_0012"},
    {"Event_Gameplay_0013", K::kFinishTask, 13, "Event_Gameplay_0013"},
    {"Event_Gameplay_0014", K::kOpenLevelPanel, 14, "Event_Gameplay_0014"},
    {"Event_Gameplay_0015", K::kCloseLevelPanel, 15, "Event_Gameplay_0015"},
};

constexpr EventTutorialRow kSeason[] = {
    {"SSEvent_Gameplay_0001", K::kWelcome, 1, "SSEvent_Gameplay_0001_1"},
    {"SSEvent_Gameplay_0002", K::kDrill, 2, "SSEvent_Gameplay_0001_2", {3, 4}, {3, 3}},
    {"SSEvent_Gameplay_0003", K::kDrill, 3, "SSEvent_Gameplay_0001_2", {3, 3}, {3, 2}},
    {"SSEvent_Gameplay_0004", K::kDrill, 4, "SSEvent_Gameplay_0002_1", {3, 2}, {2, 2}},
    {"SSEvent_Gameplay_0005", K::kDrill, 5, "SSEvent_Gameplay_0002_1", {4, 2}, {2, 2}},
    {"SSEvent_Gameplay_0006", K::kWaitForItem, 6, "SSEvent_Gameplay_0002_2", {2, 2}, {}, "1108_9_1"},
    {"SSEvent_Gameplay_0007", K::kProducerTap, 7, "SSEvent_Gameplay_0002_2", {2, 2}},
    {"SSEvent_Gameplay_0008", K::kOpenTaskPanel, 8, "SSEvent_Gameplay_0002_3"},
    {"SSEvent_Gameplay_0009", K::kFinishTask, 9, "SSEvent_Gameplay_0002_3"},
    {"SSEvent_Gameplay_0010", K::kQueue, 10, "SSEvent_Gameplay_0003_1"},
    {"SSEvent_Gameplay_0011", K::kDrill, 11, "SSEvent_Gameplay_0004_1", {3, 4}, {3, 5}},
    {"SSEvent_Gameplay_0012", K::kDrill, 12, "SSEvent_Gameplay_0004_1", {3, 5}, {3, 6}},
    {"SSEvent_Gameplay_0013", K::kDrill, 13, "SSEvent_Gameplay_0004_1", {3, 6}, {4, 6}},
    {"SSEvent_Gameplay_0014", K::kOpenTaskPanel, 14, "SSEvent_Gameplay_0004_2"},
    // The second task's finish reuses the first one's template.
    {"SSEvent_Gameplay_0015", K::kFinishTask, 9, "SSEvent_Gameplay_0004_2"},
    {"SSEvent_Gameplay_0016", K::kOpenPass, 16, "SSEvent_Gameplay_0005_1"},
};

// Without an `isDone` callback each step counts as recorded, so an unfilled snapshot shows nothing
// instead of restarting the chain.
bool Done(const EventTutorialSnapshot& s, std::string_view id) { return !s.isDone || s.isDone(id); }

}  // namespace

// The spans view static tables, so row pointers taken from them stay valid after the call.
std::span<const EventTutorialRow> EventTutorialRows(EventTutorialKind kind) {
  if (kind == EventTutorialKind::kEvent1) return kEvent1;
  return kSeason;
}

const EventTutorialRow* FindEventTutorialRow(EventTutorialKind kind, std::string_view id) {
  for (const EventTutorialRow& row : EventTutorialRows(kind)) {
    if (id == row.id) return &row;
  }
  return nullptr;
}

// `recordNow` can be filled even when `row` is null, so the caller has to handle both. With the
// season's steps up to 0005 recorded and "1108_9_1" live, 0006 goes into `recordNow` and 0007
// becomes `row` in the same call.
EventTutorialChoice ChooseEventTutorialStep(EventTutorialKind kind, const EventTutorialSnapshot& snapshot) {
  EventTutorialChoice choice;
  for (const EventTutorialRow& row : EventTutorialRows(kind)) {
    if (Done(snapshot, row.id)) continue;
    switch (row.kind) {
      case K::kWaitForItem:
        // The item it waits for is already there: nothing to wait for.
        if (snapshot.liveItem && snapshot.liveItem(row.liveItem)) {
          choice.recordNow.emplace_back(row.id);
          continue;
        }
        break;
      // Since 0010 stays unrecorded, 0011 can be shown first; once the queue fills, the next scan
      // meets 0010 again before any later step.
      case K::kQueue:
        // Nothing queued yet: shown at a later check that finds the queue filled.
        if (snapshot.queueSize <= 0) continue;
        break;
      case K::kFinishTask:
        // Returns instead of continuing: with the panel closed, an unrecorded 0009 holds back 0010
        // and everything after it.
        if (!snapshot.taskPanelOpen) return choice;
        break;
      case K::kCloseLevelPanel:
        if (!snapshot.levelPanelOpen) return choice;
        break;
      default: break;
    }
    choice.row = &row;
    return choice;
  }
  return choice;
}

EventReCheck EventReCheckFor(EventTutorialKind kind, std::string_view currentTut) {
  if (currentTut.empty()) return EventReCheck::kNothing;
  const EventTutorialRow* row = FindEventTutorialRow(kind, currentTut);
  // The battle pass ids, such as "SSEvent_Gameplay_0017", are in neither table and end up here, so
  // a merge doesn't close those steps.
  if (!row) return EventReCheck::kNothing;
  switch (row->kind) {
    case K::kDrill: return EventReCheck::kDrillDone;
    case K::kProducerTap:
    case K::kWaitForItem: return EventReCheck::kTapDone;
    default: return EventReCheck::kNothing;
  }
}

std::optional<Point> TutorialQueueCell(const BoardModel& board, Point wanted) {
  for (Point cell : board.FreeCells()) {
    if (cell == wanted) return wanted;
  }
  return board.NearestFreeCell(wanted);
}

}  // namespace lumidell::events
