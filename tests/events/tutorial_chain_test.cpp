/*
 * Checks which tutorial step is chosen from three things: the steps already recorded, the tasks
 * done or current, and a snapshot of what the game shows. The tests fill these in and ask for a
 * step, which computes the choice afresh each time, so a test can change one condition and ask
 * again. The rows are tried in order: one that is recorded or whose conditions fail is passed
 * over, and the next may be chosen. The last test compares the rows with the list of ids that
 * skipping records.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "events/tutorial/tutorial_chain.h"

namespace lumidell::events {
namespace {

// Every main step before `upTo` recorded.
std::set<std::string> RecordedBefore(std::string_view upTo) {
  // The order matters, as everything in front of the given id counts as recorded: "0004" gives
  // 0001 and 0003. An id that is not in the list, such as the empty one, never stops the loop and
  // gives the whole list.
  static const char* const kOrder[] = {"0001", "0003",   "0004", "0005", "0006", "0006_1", "0006_2", "0006_3",
                                       "0007", "0007_1", "0010", "0011", "0013", "0014",   "0020",   "Event1_01"};
  std::set<std::string> done;
  for (const char* id : kOrder) {
    if (id == upTo) break;
    done.insert(id);
  }
  return done;
}

struct Game {
  std::set<std::string> recorded;
  std::set<std::string> doneTasks;
  std::set<std::string> currentTasks;
  TutorialSnapshot snapshot;

  TutorialStep Choose() {
    // The predicates are set on each call because they point at this object's sets, and because a
    // test may replace the whole snapshot, which would take predicates set earlier with it.
    snapshot.isDone = [this](std::string_view id) { return recorded.contains(std::string(id)); };
    snapshot.isDoneTask = [this](std::string_view id) { return doneTasks.contains(std::string(id)); };
    snapshot.isCurrentTask = [this](std::string_view id) { return currentTasks.contains(std::string(id)); };
    return ChooseTutorialStep(snapshot);
  }
};

// Each case records everything before one step, so that step is the first candidate. Where its
// conditions fail, the later rows are tried as well: with "0010" and an empty queue, the chest,
// time skip, shop and later rows find nothing either, and the result is kNone.
TEST(TutorialChainTest, TheFirstStepWhoseConditionsHoldIsShown) {
  struct Case {
    const char* name;
    const char* upTo;  // every step before it recorded
    TutorialSnapshot in;
    std::set<std::string> doneTasks;
    std::set<std::string> currentTasks;
    TutorialStep expected;
  };
  const Case cases[] = {
      {"a new player at home: no board step", "0003", {}, {}, {}, TutorialStep::kNone},
      {"a new player on the board: the first drill", "0003", {.boardShown = true}, {}, {}, TutorialStep::kDrill0003},
      {"the second drill", "0004", {.boardShown = true}, {}, {}, TutorialStep::kDrill0004},
      {"the producer taps after the third drill", "0006", {.boardShown = true}, {}, {}, TutorialStep::kProducer0006},
      {"the second producer tap", "0006_1", {.boardShown = true}, {}, {}, TutorialStep::kProducer0006_1},
      {"the last drill", "0006_3", {.boardShown = true}, {}, {}, TutorialStep::kDrill0006_3},
      {"the first task's item on the board",
       "0007",
       {.boardShown = true, .liveFirstTaskItem = true},
       {},
       {},
       TutorialStep::kFirstTaskItem},
      {"the task panel open wins over the item",
       "0007",
       {.boardShown = true, .taskPanelOpen = true, .liveFirstTaskItem = true},
       {},
       {},
       TutorialStep::kFirstTaskFinish},
      {"the task panel open without the item", "0007", {.taskPanelOpen = true}, {}, {}, TutorialStep::kFirstTaskFinish},
      {"the chain list open comes first in the walkthrough",
       "0007_1",
       {.boardShown = true, .taskPanelOpen = true, .chainListOpen = true},
       {},
       {},
       TutorialStep::kChainList},
      {"the walkthrough from the task panel",
       "0007_1",
       {.boardShown = true, .taskPanelOpen = true},
       {},
       {},
       TutorialStep::kChainTaskRow},
      {"the walkthrough from the board", "0007_1", {.boardShown = true}, {}, {}, TutorialStep::kChainTaskButton},
      {"an empty queue passes the queue step", "0010", {.boardShown = true}, {}, {}, TutorialStep::kNone},
      {"a queued item", "0010", {.boardShown = true, .queueSize = 3}, {}, {}, TutorialStep::kQueue},
      {"a saved chest", "0011", {.boardShown = true, .savedChest = true}, {}, {}, TutorialStep::kChest},
      {"a chest hint already scheduled",
       "0011",
       {.boardShown = true, .savedChest = true, .chestScheduled = true},
       {},
       {},
       TutorialStep::kNone},
      {"a time skip on the board", "0013", {.boardShown = true, .liveTimeSkip = true}, {}, {}, TutorialStep::kTimeSkip},
      {"the shop hint at home", "0014", {}, {"0_1_9"}, {}, TutorialStep::kShop},
      {"the shop hint on the board", "0014", {.boardShown = true}, {"0_1_9"}, {}, TutorialStep::kShop},
      {"the new room task, panel closed", "0020", {}, {}, {"0_4_1"}, TutorialStep::kNewRoomButton},
      {"the new room task, panel open", "0020", {.taskPanelOpen = true}, {}, {"0_4_1"}, TutorialStep::kNewRoomFinish},
      {"the event intro", "Event1_01", {}, {"1_5_1"}, {}, TutorialStep::kEventIntro},
      {"everything recorded",
       "",
       {.boardShown = true, .taskPanelOpen = true, .queueSize = 2},
       {"0_1_9", "1_5_1"},
       {"0_4_1"},
       TutorialStep::kNone},
  };
  for (const Case& c : cases) {
    Game game;
    game.recorded = RecordedBefore(c.upTo);
    game.doneTasks = c.doneTasks;
    game.currentTasks = c.currentTasks;
    game.snapshot = c.in;
    // The choice has to come after the snapshot is copied in, since Choose adds the predicates
    // that the table's snapshots leave empty.
    EXPECT_EQ(game.Choose(), c.expected) << c.name;
  }
}

TEST(TutorialChainTest, AnUnrecordedEarlierStepComesFirstAndSkippedStepsAreLookedAtAgain) {
  Game game;
  // The queue step was never met (the queue was empty), the shop hint is due: the queue step
  // shows as soon as an item waits.
  game.recorded = {"0003", "0004", "0005", "0006", "0006_1", "0006_2", "0006_3", "0007", "0007_1", "0011", "0013"};
  // This done task makes the shop hint due. Step 0010 is unrecorded but its queue is empty, so the
  // choice falls through to the hint; with one queued item the earlier row wins. Step 0001 is not
  // recorded here either, and that does not affect the choice.
  game.doneTasks = {"0_1_9"};
  game.snapshot.boardShown = true;
  EXPECT_EQ(game.Choose(), TutorialStep::kShop);
  game.snapshot.queueSize = 1;
  EXPECT_EQ(game.Choose(), TutorialStep::kQueue);
  // A drill left unfinished (the app closed) is shown again before anything later.
  game.recorded.erase("0004");
  EXPECT_EQ(game.Choose(), TutorialStep::kDrill0004);
}

// A row whose id were absent from the list would still be unrecorded after a skip, and its step
// could show again.
TEST(TutorialChainTest, EveryRowBelongsToAStepIdThatSkippingRecords) {
  const auto all = AllTutorialStepIds();
  for (const TutorialChainRow& row : TutorialChainRows()) {
    EXPECT_NE(std::find_if(all.begin(), all.end(), [&](const char* id) { return std::string_view(id) == row.id; }),
              all.end())
        << row.id;
  }
  // Skipping records the event chains too, and never the play hint, which is not a step.
  std::set<std::string> ids(all.begin(), all.end());
  // A set drops duplicates, so equal sizes mean that no id is listed twice.
  EXPECT_EQ(ids.size(), all.size());
  EXPECT_TRUE(ids.contains("Event_Gameplay_0015"));
  EXPECT_TRUE(ids.contains("SSEvent_Gameplay_0017"));
  EXPECT_FALSE(ids.contains("0002"));
  EXPECT_FALSE(ids.contains("SSEvent_Gameplay_0018"));
}

}  // namespace
}  // namespace lumidell::events
