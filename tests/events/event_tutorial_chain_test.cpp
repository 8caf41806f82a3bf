// The event boards' tutorial chains on their tables alone: which step a check shows for what the
// scene holds, what a re-check after a merge or tap does with the step on screen, and where the
// season's queue step puts the queued item.

#include "events/tutorial/event_tutorial_chain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "board/model/board_model.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"

namespace lumidell::events {
namespace {

using Kind = EventTutorialKind;

// Every step of the chain before `upTo` recorded, plus `extra`.
std::set<std::string> RecordedBefore(Kind kind, std::string_view upTo, std::set<std::string> extra = {}) {
  // Rows are taken in table order and the loop stops at upTo itself, so that step stays
  // unrecorded. An upTo that matches no row never breaks the loop and the whole chain counts as
  // done, so a misspelt id in a case would act like a second run instead of failing here.
  for (const EventTutorialRow& row : EventTutorialRows(kind)) {
    if (upTo == row.id) break;
    extra.insert(row.id);
  }
  return extra;
}

// Each case builds a save from the chain's order, asks for one choice and checks both halves of
// it: the row to show and the ids to record at once. Neighbouring cases on one step mostly differ
// in a single scene fact, so a failure points at that step's condition.
TEST(EventTutorialChainTest, TheFirstUnrecordedStepIsShownOrNothing) {
  struct Case {
    const char* name;
    Kind kind;
    const char* upTo;  // every step before it recorded; "" for all of them
    std::set<std::string> extra;
    // Holds just the plain scene facts; the loop fills in the two lookups, isDone and liveItem,
    // because they need the case's own sets.
    EventTutorialSnapshot in;
    std::set<std::string> items;  // live board items
    const char* expected;         // "" for nothing
    // Order counts as well as content. A step whose item is already on the board is listed here,
    // but the passed-over queue step is not: with 0010 next and queueSize 0 the choice is 0011 and
    // this list stays empty, which lets 0010 come back once the queue fills.
    std::vector<std::string> recordNow;
  };
  const Case cases[] = {
      {"event 1, a new player: the story", Kind::kEvent1, "Event_Gameplay_0001", {}, {}, {}, "Event_Gameplay_0001", {}},
      {"event 1, the second producer tap",
       Kind::kEvent1,
       "Event_Gameplay_0005_2",
       {},
       {},
       {},
       "Event_Gameplay_0005_2",
       {}},
      {"event 1, the producer on (4,6) not yet made",
       Kind::kEvent1,
       "Event_Gameplay_0010",
       {},
       {},
       {},
       "Event_Gameplay_0010",
       {}},
      {"event 1, the producer already there: recorded, the next shown",
       Kind::kEvent1,
       "Event_Gameplay_0010",
       {},
       {},
       {"1008_9_73"},
       "Event_Gameplay_0011",
       {"Event_Gameplay_0010"}},
      {"event 1, the task step waits for its panel and never skips to the level panel",
       Kind::kEvent1,
       "Event_Gameplay_0013",
       {},
       {},
       {},
       "",
       {}},
      {"event 1, the task panel open",
       Kind::kEvent1,
       "Event_Gameplay_0013",
       {},
       {.taskPanelOpen = true},
       {},
       "Event_Gameplay_0013",
       {}},
      {"event 1, the level step waits for its panel",
       Kind::kEvent1,
       "Event_Gameplay_0015",
       {},
       {.taskPanelOpen = true},
       {},
       "",
       {}},
      {"event 1, the level panel open",
       Kind::kEvent1,
       "Event_Gameplay_0015",
       {},
       {.levelPanelOpen = true},
       {},
       "Event_Gameplay_0015",
       {}},
      {"event 1, a second run: nothing",
       Kind::kEvent1,
       "",
       {},
       {.taskPanelOpen = true, .levelPanelOpen = true},
       {},
       "",
       {}},
      {"season, a new player: the welcome",
       Kind::kSeason,
       "SSEvent_Gameplay_0001",
       {},
       {},
       {},
       "SSEvent_Gameplay_0001",
       {}},
      {"season, the producer already there",
       Kind::kSeason,
       "SSEvent_Gameplay_0006",
       {},
       {},
       {"1108_9_1"},
       "SSEvent_Gameplay_0007",
       {"SSEvent_Gameplay_0006"}},
      {"season, the queue step passed over while the queue is empty",
       Kind::kSeason,
       "SSEvent_Gameplay_0010",
       {},
       {.queueSize = 0},
       {},
       "SSEvent_Gameplay_0011",
       {}},
      {"season, the queue filled",
       Kind::kSeason,
       "SSEvent_Gameplay_0010",
       {},
       {.queueSize = 2},
       {},
       "SSEvent_Gameplay_0010",
       {}},
      {"season, the passed-over queue step shown once the queue fills, later steps done",
       Kind::kSeason,
       "SSEvent_Gameplay_0010",
       {"SSEvent_Gameplay_0011", "SSEvent_Gameplay_0012", "SSEvent_Gameplay_0013"},
       {.queueSize = 1},
       {},
       "SSEvent_Gameplay_0010",
       {}},
      {"season, the second task waits for its panel", Kind::kSeason, "SSEvent_Gameplay_0015", {}, {}, {}, "", {}},
      {"season, the pass step", Kind::kSeason, "SSEvent_Gameplay_0016", {}, {}, {}, "SSEvent_Gameplay_0016", {}},
      {"season, a second run: nothing", Kind::kSeason, "", {}, {.queueSize = 3}, {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<std::string> recorded = RecordedBefore(c.kind, c.upTo, c.extra);
    // Copied because the cases are const and the lookups added below refer to `recorded` and `c`,
    // which last for one pass of the loop.
    EventTutorialSnapshot in = c.in;
    in.isDone = [&recorded](std::string_view id) { return recorded.contains(std::string(id)); };
    in.liveItem = [&c](std::string_view id) { return c.items.contains(std::string(id)); };
    const EventTutorialChoice choice = ChooseEventTutorialStep(c.kind, in);
    EXPECT_EQ(choice.row ? choice.row->id : "", std::string(c.expected));
    EXPECT_EQ(choice.recordNow, c.recordNow);
  }
}

// A merge drill and a tap step end on a re-check with different results, while steps such as the
// story or the queue step are left on screen. An id from the other chain gives kNothing, as the
// SSEvent id under kEvent1 shows, so the lookup must stay within the given kind.
TEST(EventTutorialChainTest, ReChecksCloseDrillsAndTapStepsOnly) {
  struct Case {
    Kind kind;
    const char* current;
    EventReCheck expected;
  };
  const Case cases[] = {
      {Kind::kEvent1, "", EventReCheck::kNothing},
      {Kind::kEvent1, "Event_Gameplay_0001", EventReCheck::kNothing},
      {Kind::kEvent1, "Event_Gameplay_0002", EventReCheck::kDrillDone},
      {Kind::kEvent1, "Event_Gameplay_0009", EventReCheck::kDrillDone},
      {Kind::kEvent1, "Event_Gameplay_0005_2", EventReCheck::kTapDone},
      {Kind::kEvent1, "Event_Gameplay_0010", EventReCheck::kTapDone},
      {Kind::kEvent1, "Event_Gameplay_0011", EventReCheck::kTapDone},
      {Kind::kEvent1, "Event_Gameplay_0012", EventReCheck::kNothing},
      {Kind::kEvent1, "SSEvent_Gameplay_0002", EventReCheck::kNothing},
      {Kind::kSeason, "SSEvent_Gameplay_0001", EventReCheck::kNothing},
      {Kind::kSeason, "SSEvent_Gameplay_0005", EventReCheck::kDrillDone},
      {Kind::kSeason, "SSEvent_Gameplay_0013", EventReCheck::kDrillDone},
      {Kind::kSeason, "SSEvent_Gameplay_0006", EventReCheck::kTapDone},
      {Kind::kSeason, "SSEvent_Gameplay_0007", EventReCheck::kTapDone},
      {Kind::kSeason, "SSEvent_Gameplay_0010", EventReCheck::kNothing},
      {Kind::kSeason, kSeasonPassLastStep, EventReCheck::kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(EventReCheckFor(c.kind, c.current), c.expected);
  }
}

// The board model takes its account by pointer, so the test has to supply one; balances stay 0 and
// additions are dropped, which keeps currency out of the slot search.
class NoAccount final : public IBoardAccount {
 public:
  int Energy() const override { return 0; }
  void AddEnergy(int) override {}
  int Gems() const override { return 0; }
  void AddGems(int) override {}
  int Coins() const override { return 0; }
  void AddCoins(int) override {}
};

// Gives fixed answers that do not depend on the board, so the policy cannot vary between the three
// stages of the slot test.
class NoRules final : public BoardPolicy {
 public:
  bool MergeMayDropBubble() const override { return false; }
  bool TaskWants(const std::string&) const override { return false; }
  bool FirstProducerTaskDone() const override { return true; }
  std::string NextFirstDrop(const std::string&) override { return ""; }
  const DoubleBubbleConfig& BubbleConfig() const override { return bubbles; }
  int InventorySlots() const override { return 0; }
  // A member, not a local of BubbleConfig(), since that method returns a reference that must stay
  // valid after the call.
  DoubleBubbleConfig bubbles;
};

// One board passes through three states in turn: wanted slot free, wanted slot taken, all cells
// taken. Each stage builds on the items put down before it, so the order of the blocks matters.
TEST(EventTutorialChainTest, TheQueuedItemNeverLandsOnATakenSlot) {
  std::vector<ItemRef> board, inventory, queue;
  std::vector<KeyValue> levels;
  std::string opening;
  platform::SeededRandom random(7);
  platform::SequentialGuidSource guids;
  NoAccount account;
  NoRules rules;
  BoardModelParts parts;
  // The model gets pointers to these local lists, not copies. They are declared before it and so
  // outlive it, and an item pushed into `board` later is seen by model.At() although the model is
  // const.
  parts.lists = {&board, &inventory, &queue, &levels, &opening};
  parts.now = [] { return 0.0; };
  parts.random = &random;
  parts.guids = &guids;
  parts.account = &account;
  parts.policy = &rules;
  const BoardModel model(std::move(parts));
  // Adds without looking for an item already there; callers must pass a free cell, or two items
  // would share it.
  auto put = [&board](Point p) {
    auto item = std::make_shared<IngameItemData>();
    item->ID = "1_1_1";
    item->Point = std::make_shared<Point>(p);
    board.push_back(item);
  };
  const Point wanted = kSeasonQueueSlot.point();

  EXPECT_EQ(TutorialQueueCell(model, wanted), wanted) << "a free slot is used as it is";

  put(wanted);
  const std::optional<Point> moved = TutorialQueueCell(model, wanted);
  ASSERT_TRUE(moved);
  EXPECT_NE(*moved, wanted);
  // Diagonals count as neighbours: from (3,3), (4,4) would pass and (5,3) would not. The check
  // before this one rules out the slot itself, whose distance of 0 would pass here.
  EXPECT_TRUE(std::abs(moved->X - wanted.X) <= 1 && std::abs(moved->Y - wanted.Y) <= 1) << "a neighbour";
  EXPECT_EQ(model.At(*moved), nullptr);

  // Fills what is left, skipping cells already taken, so the search has no free cell at any
  // distance.
  for (int x = 0; x < BoardModel::kColumns; ++x) {
    for (int y = 0; y < BoardModel::kRows; ++y) {
      if (!model.At(Point(x, y))) put(Point(x, y));
    }
  }
  EXPECT_FALSE(TutorialQueueCell(model, wanted)) << "a full board takes nothing";
}

}  // namespace
}  // namespace lumidell::events
