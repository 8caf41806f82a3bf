// The bot's choices on small boards: what comes first, which producer it taps, that it never
// merges away what a task needs, how it makes room, and when it waits or gives up.

#include "app/bot/bot_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumidell::app::bot {
namespace {

std::shared_ptr<ItemDataBase> Item(const std::string& id, int type, const std::string& next,
                                   std::vector<KeyValue> drops = {}) {
  auto d = std::make_shared<ItemDataBase>();
  d->ID = id;
  d->ItemType = type;
  d->MergeID = next;
  if (!drops.empty()) {
    d->DropItem = std::move(drops);
    d->NumberDropPerStack = 4;
    d->MaxStack = 4;
    d->StackRecharge = 180;
  }
  return d;
}

// Two product chains of three levels (candles 3, rags 4; fruit 5), two producers (the toolbox
// drops candles and rags, the pantry fruit), a coin and a closed parcel.
class BotPlannerTest : public ::testing::Test {
 protected:
  BotPlannerTest() {
    for (int chain : {3, 4, 5}) {
      const std::string c = std::to_string(chain);
      Add(Item(c + "_1_1", 1, c + "_1_2"));
      Add(Item(c + "_1_2", 1, c + "_1_3"));
      Add(Item(c + "_1_3", 1, ""));
    }
    Add(Item("1_2_4", 2, "1_2_5", {{"3_1_1", "40"}, {"3_1_2", "10"}, {"4_1_1", "40"}, {"4_1_2", "10"}}));
    Add(Item("2_2_1", 2, "2_2_2", {{"5_1_1", "80"}, {"5_1_2", "20"}}));
    Add(Item("20_4_1", 4, "20_4_2"));
    Add(Item("23_6_1", 6, "0", {{"20_4_1", "100"}}));
    game.energy = 50;
    game.now = 1000.0;
    game.define = [this](std::string_view id) -> const ItemDataBase* {
      auto it = items.find(std::string(id));
      return it == items.end() ? nullptr : it->second.get();
    };
  }

  void Add(std::shared_ptr<ItemDataBase> d) { items[*d->ID] = std::move(d); }
  void Put(const std::string& id, int x, int y, ITEM_STATUS status = ITEM_STATUS::NONE, int stock = 0) {
    game.board.push_back({.id = id, .cell = Point(x, y), .status = status, .stock = stock});
  }
  void Task(const std::string& id, std::vector<TaskNeed> needs, bool finishable = false) {
    game.tasks.push_back({.id = id, .kind = 1, .needs = std::move(needs), .finishable = finishable});
  }
  void FillBoardWith(const std::string& id) {
    for (int x = 0; x < 7; ++x) {
      for (int y = 0; y < 9; ++y) {
        bool taken = false;
        for (const BoardPiece& p : game.board) taken = taken || (p.cell.X == x && p.cell.Y == y);
        if (!taken) Put(id, x, y);
      }
    }
  }

  std::map<std::string, std::shared_ptr<ItemDataBase>> items;
  GameSnapshot game;
};

TEST_F(BotPlannerTest, TheLevelUpAndThenThePanelsFirstFinishableTaskComeBeforeTheBoard) {
  Put("1_2_4", 0, 0, ITEM_STATUS::NONE, 4);
  Put("20_4_1", 1, 0);
  Task("0_1_2", {{"4_1_1", 1}});
  Task("0_1_3", {{"3_1_1", 1}}, true);
  Task("0_1_4", {{"3_1_1", 1}}, true);
  game.canLevelUp = true;
  EXPECT_EQ(Plan(game).kind, ActionKind::ClaimLevel);

  game.canLevelUp = false;
  const Action finish = Plan(game);
  EXPECT_EQ(finish.kind, ActionKind::FinishTask);
  EXPECT_EQ(finish.task, "0_1_3");

  game.tasks.erase(game.tasks.begin() + 1, game.tasks.end());
  const Action collect = Plan(game);
  EXPECT_EQ(collect.kind, ActionKind::Collect);
  EXPECT_EQ(collect.from, Point(1, 0));
}

TEST_F(BotPlannerTest, ItTapsTheProducerThatDropsTheChainATaskLacks) {
  Put("1_2_4", 0, 0, ITEM_STATUS::NONE, 4);
  Put("2_2_1", 6, 8, ITEM_STATUS::NONE, 4);
  Task("0_1_5", {{"5_1_2", 1}});
  const Action tap = Plan(game);
  ASSERT_EQ(tap.kind, ActionKind::TapProducer) << tap.why;
  EXPECT_EQ(tap.from, Point(6, 8));
}

TEST_F(BotPlannerTest, ItMergesTowardsATaskButNeverAwayAnItemATaskNeedsAtItsLevel) {
  Put("1_2_4", 0, 0, ITEM_STATUS::NONE, 4);
  Put("3_1_1", 2, 2);
  Put("3_1_1", 4, 4);
  Task("0_1_6", {{"3_1_2", 1}, {"4_1_1", 1}});
  const Action climb = Plan(game);
  ASSERT_EQ(climb.kind, ActionKind::Merge) << climb.why;
  EXPECT_TRUE((climb.from == Point(2, 2) && climb.to == Point(4, 4)) ||
              (climb.from == Point(4, 4) && climb.to == Point(2, 2)));

  // The same two candles, but a task asks for both of them as they are: it taps for a third
  // candle pair instead of spending them on the next level.
  game.tasks.clear();
  Task("0_1_7", {{"3_1_1", 2}, {"3_1_2", 1}});
  const Action tap = Plan(game);
  EXPECT_EQ(tap.kind, ActionKind::TapProducer) << tap.why;
}

TEST_F(BotPlannerTest, AFreeTwinFreesACobwebbedOneWhenItClimbsTowardsATask) {
  Put("1_2_4", 0, 0, ITEM_STATUS::NONE, 4);
  Put("4_1_2", 1, 1);
  Put("4_1_2", 5, 5, ITEM_STATUS::COBWEBBED);
  Put("4_1_2", 6, 6, ITEM_STATUS::SEAL_CARTON);
  Task("0_1_8", {{"4_1_3", 1}});
  const Action merge = Plan(game);
  ASSERT_EQ(merge.kind, ActionKind::Merge) << merge.why;
  EXPECT_EQ(merge.from, Point(1, 1));
  EXPECT_EQ(merge.to, Point(5, 5));
}

TEST_F(BotPlannerTest, ItWaitsForEnergyOrARefillAndGivesUpOnlyWhenNothingCanMakeTheItem) {
  struct Case {
    const char* what;
    int energy;
    int stock;
    double refillAt;
    bool refills;
    ActionKind expected;
    double seconds;  // of the wait
  };
  const Case cases[] = {
      {"out of energy", 0, 4, 0.0, false, ActionKind::Wait, kEnergyWaitUnits * kEnergyPeriod + 1.0},
      {"the producer is empty", 50, 0, 1100.0, true, ActionKind::Wait, 101.0},
      // A time skip moved the stamp of a producer that never dropped below the clock's start:
      // its refill is due, the next tick brings it.
      {"the producer is empty, its refill long due", 50, 0, -500.0, true, ActionKind::Wait, 1.0},
      {"energy and stock", 50, 4, 0.0, false, ActionKind::TapProducer, 0.0},
  };
  for (const Case& c : cases) {
    game.board.clear();
    game.tasks.clear();
    game.energy = c.energy;
    Put("2_2_1", 3, 3, ITEM_STATUS::NONE, c.stock);
    game.board.back().refillAt = c.refillAt;
    game.board.back().refills = c.refills;
    Task("0_1_9", {{"5_1_3", 1}});
    const Action a = Plan(game);
    EXPECT_EQ(a.kind, c.expected) << c.what << ": " << a.why;
    if (c.expected == ActionKind::Wait) {
      EXPECT_DOUBLE_EQ(a.seconds, c.seconds) << c.what;
    }
  }

  // Nothing on the board drops rags: the bot names the task it cannot go on with.
  game.board.clear();
  game.tasks.clear();
  Put("2_2_1", 3, 3, ITEM_STATUS::NONE, 4);
  Task("0_1_10", {{"4_1_2", 1}});
  const Action stuck = Plan(game);
  EXPECT_EQ(stuck.kind, ActionKind::Stuck);
  EXPECT_EQ(stuck.task, "0_1_10");
}

TEST_F(BotPlannerTest, WhatChangedNothingIsLeftAloneForSomethingElse) {
  Put("20_4_1", 0, 1);
  Put("1_2_4", 3, 3, ITEM_STATUS::NONE, 4);
  Put("3_1_1", 6, 7);
  Put("3_1_1", 6, 8);
  Task("0_1_13", {{"3_1_3", 1}});
  ASSERT_EQ(Plan(game).kind, ActionKind::Collect);

  // The coin under something drawn over the board: the merge comes next, then the taps.
  game.avoid.emplace_back(ActionKind::Collect, Point(0, 1));
  const Action merge = Plan(game);
  ASSERT_EQ(merge.kind, ActionKind::Merge) << merge.why;
  game.avoid.emplace_back(ActionKind::Merge, merge.to);
  const Action tap = Plan(game);
  ASSERT_EQ(tap.kind, ActionKind::TapProducer) << tap.why;
  EXPECT_EQ(tap.from, Point(3, 3));
  // With the only producer left alone too, nothing else is left.
  game.avoid.emplace_back(ActionKind::TapProducer, tap.from);
  EXPECT_EQ(Plan(game).kind, ActionKind::Stuck);
}

TEST_F(BotPlannerTest, TheBoardsOwnMergeRuleHasTheLastWord) {
  Put("3_1_1", 0, 0);
  Put("3_1_1", 0, 1);
  Task("0_1_14", {{"3_1_2", 1}});
  ASSERT_EQ(Plan(game).kind, ActionKind::Merge);
  game.canMerge = [](Point, Point) { return false; };
  EXPECT_NE(Plan(game).kind, ActionKind::Merge);
}

TEST_F(BotPlannerTest, AFullBoardMakesRoomWithWhatNoTaskWantsAndKeepsTheRest) {
  Put("1_2_4", 0, 0, ITEM_STATUS::NONE, 4);
  Put("3_1_1", 0, 1);      // what the task climbs from
  Put("5_1_1", 6, 8);      // nothing asks for fruit: the one to go
  FillBoardWith("3_1_3");  // top of its chain, and the task needs all of them
  const int tops = static_cast<int>(game.board.size()) - 3;
  Task("0_1_11", {{"3_1_2", 1}, {"3_1_3", tops}});

  game.inventoryOpen = true;
  const Action store = Plan(game);
  ASSERT_EQ(store.kind, ActionKind::Store) << store.why;
  EXPECT_EQ(store.from, Point(6, 8));

  game.inventoryOpen = false;
  game.sellingOpen = true;
  const Action sell = Plan(game);
  ASSERT_EQ(sell.kind, ActionKind::Sell) << sell.why;
  EXPECT_EQ(sell.from, Point(6, 8));

  // Neither open: it does not throw away the task's items, it says where it is stuck.
  game.sellingOpen = false;
  const Action stuck = Plan(game);
  EXPECT_EQ(stuck.kind, ActionKind::Stuck);
  EXPECT_EQ(stuck.task, "0_1_11");
}

TEST_F(BotPlannerTest, ChestsOpenOneAtATimeAndQueuedItemsComeOutWhileThereIsRoom) {
  Put("23_6_1", 2, 2);
  Task("0_1_12", {{"5_1_3", 1}});
  EXPECT_EQ(Plan(game).kind, ActionKind::OpenChest);
  game.chestOpening = true;
  game.queued = 2;
  EXPECT_EQ(Plan(game).kind, ActionKind::TakeQueue);

  game.board.back().unlockStart = 2;
  game.board.back().stock = 5;
  const Action open = Plan(game);
  EXPECT_EQ(open.kind, ActionKind::TapProducer);
  EXPECT_EQ(open.from, Point(2, 2));
}

// A pot (9_8_1) has two recipes, slot by slot: candle 3_1_2 then rag 4_1_1 make the soup
// 6_1_1; rag 4_1_2 then fruit 5_1_1 make the stew 7_1_1. The pot puts each item into the
// lowest free slot that takes it (here: the slot of the recipe that lists it).
TEST_F(BotPlannerTest, ContainersAreFilledSlotBySlotForTheRecipeATaskWants) {
  Add(Item("9_8_1", 8, "0"));
  Add(Item("6_1_1", 1, "6_1_2"));
  Add(Item("6_1_2", 1, ""));
  Add(Item("7_1_1", 1, ""));
  struct Case {
    const char* name;
    std::vector<TaskNeed> needs;
    std::vector<std::string> slots;  // what the pot holds
    ActionKind expect;
    Point from, to;
  };
  const Point pot(0, 0), candle(1, 0), rag(2, 0), bigRag(3, 0);
  const std::vector<Case> cases = {
      {"the soup is wanted: its first free slot", {{"6_1_1", 1}}, {"", ""}, ActionKind::Merge, candle, pot},
      {"what climbs to the soup counts too", {{"6_1_2", 1}}, {"3_1_2", ""}, ActionKind::Merge, rag, pot},
      {"the stew: its own rag, not the soup's", {{"7_1_1", 1}}, {"", ""}, ActionKind::Merge, bigRag, pot},
      // The soup's candle fills a slot: the stew cannot be made in this pot.
      {"a slot holds the other recipe's item", {{"7_1_1", 1}}, {"3_1_2", ""}, ActionKind::Stuck, {}, {}},
      {"nothing wants either dish", {{"5_1_3", 1}}, {"", ""}, ActionKind::TapProducer, Point(4, 0), {}},
      {"a task needs the only candle as it is: the rag goes first",
       {{"6_1_1", 1}, {"3_1_2", 1}},
       {"", ""},
       ActionKind::Merge,
       rag,
       pot},
  };
  for (const Case& c : cases) {
    game.board.clear();
    game.tasks.clear();
    Put("9_8_1", pot.X, pot.Y);
    game.board.back().recipes = {{"6_1_1", {"3_1_2", "4_1_1"}}, {"7_1_1", {"4_1_2", "5_1_1"}}};
    game.board.back().slots = c.slots;
    Put("3_1_2", candle.X, candle.Y);
    Put("4_1_1", rag.X, rag.Y);
    Put("4_1_2", bigRag.X, bigRag.Y);
    Put("2_2_1", 4, 0, ITEM_STATUS::NONE, 4);
    Task("1_1_1", c.needs);
    game.containerSlot = [this](Point from, Point to) {
      if (to != Point(0, 0)) return -1;
      for (const BoardPiece& p : game.board) {
        if (p.cell != from) continue;
        if (p.id == "3_1_2" || p.id == "4_1_2") return 0;
        if (p.id == "4_1_1" || p.id == "5_1_1") return 1;
      }
      return -1;
    };
    const Action a = Plan(game);
    const bool intoPot = a.kind == ActionKind::Merge && a.to == pot;
    if (c.expect == ActionKind::Merge && c.to == pot) {
      EXPECT_TRUE(intoPot) << c.name << ": " << a.why;
      EXPECT_EQ(a.from, c.from) << c.name << ": " << a.why;
    } else {
      EXPECT_FALSE(intoPot) << c.name << ": " << a.why;
      if (c.expect != ActionKind::Merge) {
        EXPECT_EQ(a.kind, c.expect) << c.name << ": " << a.why;
      }
    }
  }
}

// Producers drop pots faster than they are filled. Only the fullest pot per dish is filled, so
// the candles the other pots would hold back still climb towards a task, and the empty pots are
// what goes when the board is full.
TEST_F(BotPlannerTest, OnePotPerDishIsFilledTheFullestFirstAndSparePotsMakeRoom) {
  Add(Item("9_8_1", 8, "0"));
  Add(Item("6_1_1", 1, ""));
  const auto pot = [this](int x, std::vector<std::string> slots) {
    Put("9_8_1", x, 0);
    game.board.back().recipes = {{"6_1_1", {"3_1_2", "4_1_1"}}};
    game.board.back().slots = std::move(slots);
  };
  game.containerSlot = [this](Point from, Point to) {
    bool isPot = false;
    for (const BoardPiece& p : game.board) isPot = isPot || (p.cell == to && p.id == "9_8_1");
    if (!isPot) return -1;
    for (const BoardPiece& p : game.board) {
      if (p.cell == from && p.id == "3_1_2") return 0;
      if (p.cell == from && p.id == "4_1_1") return 1;
    }
    return -1;
  };
  Task("1_1_1", {{"6_1_1", 1}, {"3_1_3", 1}});
  for (int x = 0; x < 4; ++x) pot(x, {"", ""});
  for (int x = 0; x < 3; ++x) Put("3_1_2", x, 1);
  Action a = Plan(game);
  EXPECT_EQ(a.kind, ActionKind::Merge) << a.why;
  EXPECT_NE(a.to.Y, 0) << "a candle went into a pot instead of climbing: " << a.why;

  game.board.clear();
  pot(0, {"", ""});
  pot(1, {"3_1_2", ""});
  pot(2, {"", ""});
  Put("4_1_1", 0, 1);
  a = Plan(game);
  EXPECT_EQ(a.kind, ActionKind::Merge) << a.why;
  EXPECT_EQ(a.to, Point(1, 0)) << "the rag belongs in the pot that holds the candle: " << a.why;

  game.board.clear();
  pot(0, {"3_1_2", ""});
  Put("1_2_4", 0, 1, ITEM_STATUS::NONE, 4);  // it drops the rag the pot lacks
  FillBoardWith("9_8_1");
  game.sellingOpen = true;
  a = Plan(game);
  EXPECT_EQ(a.kind, ActionKind::Sell) << a.why;
  EXPECT_NE(a.from, Point(0, 0)) << "it sold the pot it fills";
}

// An oven (8_9_1) bakes soup on its clock like a chest opening; a container-dropping producer
// (the crate 8_2_1 drops pots) is a way to the soup while no pot waits on the board.
TEST_F(BotPlannerTest, OvensAreWaitedForAndTappedAndPotsAreProducedForTheirDish) {
  Add(Item("9_8_1", 8, "0"));
  Add(Item("6_1_1", 1, "6_1_2"));
  Add(Item("6_1_2", 1, ""));
  Add(Item("8_9_1", 9, "0", {{"6_1_1", "100"}}));
  Add(Item("8_2_1", 2, "0", {{"9_8_1", "5"}, {"5_1_1", "95"}}));
  game.containerMakes = {{"9_8_1", {"6_1_1"}}};
  Task("1_1_1", {{"6_1_2", 1}});

  game.board = {{.id = "8_9_1", .cell = Point(0, 0), .unlockStart = 1, .refillAt = 1300.0}};
  Action a = Plan(game);
  EXPECT_EQ(a.kind, ActionKind::Wait) << a.why;
  EXPECT_DOUBLE_EQ(a.seconds, 301.0);

  game.board = {{.id = "8_9_1", .cell = Point(0, 0), .stock = 4, .unlockStart = 2}};
  a = Plan(game);
  EXPECT_EQ(a.kind, ActionKind::TapProducer) << a.why;
  EXPECT_EQ(a.from, Point(0, 0));

  game.board = {{.id = "8_2_1", .cell = Point(1, 0), .stock = 4}};
  a = Plan(game);
  EXPECT_EQ(a.kind, ActionKind::TapProducer) << a.why;
  // With a pot waiting on the board the crate is no way to the soup.
  Put("9_8_1", 2, 0);
  EXPECT_EQ(Plan(game).kind, ActionKind::Stuck);
}

}  // namespace
}  // namespace lumidell::app::bot

namespace lumidell::app::bot {
namespace {

// At home the event's state decides: claim, start, enter, wait; whatever lies over the button to
// press (the starter offer the home shows on every arrival, a pop-up over the event panel) is
// closed first, or the press would land on it for ever.
TEST(BotEventHome, TheRunsStateAndWhatCoversTheButtonDecide) {
  struct Case {
    const char* what;
    EventHome home;
    EventMove move;
    double seconds;
  };
  const Case cases[] = {
      {"a new run: the panel", {.run = EventRun::Ready}, EventMove::PressEvent, 0},
      {"the panel open: play", {.run = EventRun::Ready, .eventPanelOpen = true}, EventMove::Start, 0},
      {"running: in",
       {.run = EventRun::Running, .started = true, .tasksLeft = true, .runRemaining = 9000},
       EventMove::PressEvent,
       0},
      {"an offer over the button",
       {.run = EventRun::Running, .started = true, .tasksLeft = true, .runRemaining = 9000, .buttonCovered = true},
       EventMove::ClosePanel,
       0},
      {"the event panel open while running",
       {.run = EventRun::Running, .started = true, .tasksLeft = true, .eventPanelOpen = true, .buttonCovered = true},
       EventMove::ClosePanel,
       0},
      {"a wait asked for, shortened to the run's end",
       {.run = EventRun::Running,
        .started = true,
        .tasksLeft = true,
        .homeWait = 5000,
        .runRemaining = 600,
        .buttonCovered = true},
       EventMove::Wait,
       601},
      {"the tasks all done: the run's end",
       {.run = EventRun::Running, .started = true, .tasksDone = true, .runRemaining = 7200},
       EventMove::Wait,
       7201},
      {"over, an offer over the button",
       {.run = EventRun::Over, .started = true, .buttonCovered = true},
       EventMove::ClosePanel,
       0},
      {"over: the panel", {.run = EventRun::Over, .started = true}, EventMove::PressEvent, 0},
      {"over, the panel open: claim",
       {.run = EventRun::Over, .started = true, .eventPanelOpen = true},
       EventMove::Claim,
       0},
      {"a pop-up over the panel's play",
       {.run = EventRun::Ready, .eventPanelOpen = true, .buttonCovered = true},
       EventMove::ClosePanel,
       0},
      {"a pop-up over the panel's claim",
       {.run = EventRun::Over, .started = true, .eventPanelOpen = true, .buttonCovered = true},
       EventMove::ClosePanel,
       0},
      {"claimed", {.run = EventRun::Cooldown, .started = true, .cooldownRemaining = 100}, EventMove::Done, 0},
      {"an earlier cool-down", {.run = EventRun::Cooldown, .cooldownRemaining = 100}, EventMove::Wait, 101},
  };
  for (const Case& c : cases) {
    const EventAction action = PlanEventHome(c.home);
    EXPECT_EQ(action.move, c.move) << c.what;
    EXPECT_DOUBLE_EQ(action.seconds, c.seconds) << c.what;
  }
}

// The season from the home display: the intro on the first entry, what covers the button to
// press, the board's wait, an announced season's start.
TEST(BotSeasonHome, EntersAsAPlayerWould) {
  struct Case {
    const char* what;
    SeasonHome home;
    SeasonMove move;
    double seconds;
  };
  const Case cases[] = {
      {"running: to the season", {.running = true}, SeasonMove::PressSeason, 0},
      {"the intro shows: its Play", {.running = true, .introOpen = true}, SeasonMove::PlayIntro, 0},
      {"an offer over the season button", {.running = true, .buttonCovered = true}, SeasonMove::ClosePanel, 0},
      {"an offer over the intro's Play",
       {.running = true, .introOpen = true, .buttonCovered = true},
       SeasonMove::ClosePanel,
       0},
      {"the board asked for time", {.running = true, .homeWait = 900, .buttonCovered = true}, SeasonMove::Wait, 900},
      {"announced: its start", {.announced = true, .startsIn = 3600}, SeasonMove::Wait, 3601},
      {"no season at all", {}, SeasonMove::NoSeason, 0},
      {"the goal reached", {.running = true, .goalReached = true, .introOpen = true}, SeasonMove::Done, 0},
  };
  for (const Case& c : cases) {
    const SeasonAction action = PlanSeasonHome(c.home);
    EXPECT_EQ(action.move, c.move) << c.what;
    EXPECT_DOUBLE_EQ(action.seconds, c.seconds) << c.what;
  }
}

// The pass on the season board: free rewards up to the goal level claimed lowest first and each
// pressed once, nothing above the goal, done only at the goal level with nothing left to claim.
TEST(BotSeasonPass, ClaimsTheFreeRewardsUpToTheGoalOnce) {
  struct Case {
    const char* what;
    SeasonPass pass;
    PassMove move;
    int level;
  };
  const Case cases[] = {
      {"nothing to claim: play", {.level = 2}, PassMove::Play, 0},
      {"a reward: open the pass", {.level = 2, .claimable = {1, 2}}, PassMove::OpenPass, 0},
      {"the pass open: the lowest first", {.level = 3, .claimable = {3, 1}, .passOpen = true}, PassMove::Claim, 1},
      {"the one pressed is paid: the next",
       {.level = 3, .claimable = {3}, .pressed = {1}, .passOpen = true},
       PassMove::Claim,
       3},
      {"pressed and still unpaid",
       {.level = 3, .claimable = {1, 3}, .pressed = {1}, .passOpen = true},
       PassMove::Stuck,
       1},
      {"the VIP panel over the pass",
       {.level = 2, .claimable = {2}, .passOpen = true, .otherPanelOpen = true},
       PassMove::ClosePass,
       0},
      {"all claimed below the goal: back to the board",
       {.level = 4, .pressed = {1, 2, 3, 4}, .passOpen = true},
       PassMove::ClosePass,
       0},
      {"above the goal is not the bot's", {.level = 7, .claimable = {6, 7}}, PassMove::Done, 0},
      {"the goal reached and claimed", {.level = 5, .pressed = {1, 2, 3, 4, 5}, .passOpen = true}, PassMove::Done, 0},
      {"the goal reached, its reward left",
       {.level = 5, .claimable = {5}, .pressed = {1, 2, 3, 4}},
       PassMove::OpenPass,
       0},
  };
  for (const Case& c : cases) {
    const PassAction action = PlanSeasonPass(c.pass);
    EXPECT_EQ(action.move, c.move) << c.what;
    EXPECT_EQ(action.level, c.level) << c.what;
  }
}

}  // namespace
}  // namespace lumidell::app::bot
