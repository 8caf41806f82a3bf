#pragma once
// The bot's judgement: from a snapshot of the game (what is on the board, in the queue and the
// inventory, the open tasks, energy and level) it picks the one thing a careful player would do
// next. It knows nothing of screens or input: the driver (bot_driver.h) takes the snapshot and
// performs the answer, so the choices can be checked on small boards of their own.
//
// In order of preference: claim a level-up; finish the finishable task the task panel lists
// first; collect currencies; open chests that are ready; take items out of the queue and the
// inventory while there is room; merge what climbs towards an open task (never an item a task
// needs at its own level) and producer lines; put into a recipe container, slot by slot, the
// ingredients of a recipe that makes what a task lacks (the missing ones count as needs); tap the producer that drops
// what a task still lacks; make room when the board is full; and otherwise wait for energy or a producer's refill.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/item_data_base.h"
#include "core/data/item_status.h"
#include "core/tools/point.h"

namespace lumidell::app::bot {

struct BoardPiece {
  std::string id;
  Point cell;
  ITEM_STATUS status = ITEM_STATUS::NONE;
  int stock = 0;        // taps left (producers, open chests)
  int unlockStart = 0;  // chests: 0 closed, 1 opening, 2 open
  double refillAt = 0;  // producers without stock: when the next taps come back (game clock)
  // The producer's stock comes back with time. Its refill time may lie before the clock's 0: a
  // time skip moves the stamp of a producer that never dropped (stamp 0) below it.
  bool refills = false;
  // A recipe container: its recipes (slot by slot) and what its slots hold ("" for a free one).
  struct Recipe {
    std::string makes;                 // the item the recipe leads to
    std::vector<std::string> sources;  // the ingredient of each slot in use
  };
  std::vector<Recipe> recipes;
  std::vector<std::string> slots;
};

struct TaskNeed {
  std::string id;
  int count = 0;
};

struct OpenTask {
  std::string id;
  int kind = 0;
  std::vector<TaskNeed> needs;
  bool finishable = false;
};

enum class ActionKind {
  ClaimLevel,
  FinishTask,
  Collect,      // a currency item: select, then tap
  TapProducer,  // a producer or an open chest
  OpenChest,    // start a closed chest opening
  TakeQueue,
  TakeInventory,
  Merge,  // drag `from` onto `to`
  Store,  // drag `from` into the inventory
  Sell,
  Wait,  // jump the clock by `seconds`
  Stuck,
};

struct GameSnapshot {
  std::vector<BoardPiece> board;
  int queued = 0;
  std::vector<std::string> inventory;  // item ids, in the panel's order
  bool inventoryOpen = false;          // the inventory takes items (unlocked, a slot free)
  bool sellingOpen = false;            // the information bar sells
  // The open tasks in the order the task panel lists them.
  std::vector<OpenTask> tasks;
  int energy = 0;
  bool canLevelUp = false;
  bool chestOpening = false;  // one chest opens at a time
  double now = 0;             // game clock
  // The definition of an item id; null when unknown.
  std::function<const ItemDataBase*(std::string_view)> define;
  // The board's own rule: the item at the first cell would merge onto the one at the second.
  // Empty: the planner's reading of the pieces alone.
  std::function<bool(Point, Point)> canMerge;
  // The board's rule for recipe containers: the slot the item at the first cell would fill in
  // the container at the second; -1 when it takes none. Empty: no board with containers.
  std::function<int(Point, Point)> containerSlot;
  // What each kind of recipe container makes (container id to the items of its recipes): a
  // producer that drops a container is a way to those items.
  std::map<std::string, std::vector<std::string>> containerMakes;
  // Actions that were tried and changed nothing: the planner looks for something else. A cell
  // action is named by its kind and cell (a merge by either cell); TakeQueue and
  // TakeInventory by their kind alone.
  std::vector<std::pair<ActionKind, Point>> avoid;
};

struct Action {
  ActionKind kind = ActionKind::Stuck;
  Point from;
  Point to;
  std::string task;    // FinishTask; Stuck: the task it cannot go on with
  std::string item;    // TakeInventory: the item id to take
  double seconds = 0;  // Wait
  std::string why;     // for the log
};

// The cells a drop needs to land in; below this the bot makes room before it taps.
inline constexpr int kRoomToTap = 1;
// Waiting for energy brings back this many units at a time (2 minutes each).
inline constexpr int kEnergyWaitUnits = 10;
inline constexpr double kEnergyPeriod = 120.0;

Action Plan(const GameSnapshot& game);

// The limited-time event seen from the home display: the run's state, what the bot has done
// with it and what lies over the display.
enum class EventRun { Cooldown, Ready, Running, Over };

struct EventHome {
  EventRun run = EventRun::Ready;
  bool started = false;          // the bot has started a run (kept across its restarts)
  bool tasksLeft = false;        // the run has open tasks
  bool tasksDone = false;        // and has finished some
  double homeWait = 0;           // game seconds the event board asked to be left alone
  double runRemaining = 0;       // seconds of the run left
  double cooldownRemaining = 0;  // seconds of the cool-down left
  bool eventPanelOpen = false;   // the event panel shows its buttons
  // Something (a shop, an offer) lies over the button to press next: the panel's own while it
  // is open, else the event button.
  bool buttonCovered = false;
};

enum class EventMove {
  Done,        // the run the bot started has been claimed
  Wait,        // let `seconds` pass at home
  ClosePanel,  // close what covers the event button
  PressEvent,  // the event button: the panel, or the running event's board
  Start,       // the panel's play and its confirmation
  Claim,       // the panel's claim (or Ok at level 1)
};

struct EventAction {
  EventMove move = EventMove::Wait;
  double seconds = 0;
  std::string why;
};

EventAction PlanEventHome(const EventHome& home);
// The season seen from the home display: whether one runs, what the bot has left to do there
// and what lies over the display.
struct SeasonHome {
  bool running = false;      // a season runs now (its board can be entered)
  bool announced = false;    // the next one is announced: its button counts down to the start
  double startsIn = 0;       // seconds to the announced season's start
  bool goalReached = false;  // its level and free rewards are where the bot wanted them
  double homeWait = 0;       // game seconds the season board asked to be left alone
  bool introOpen = false;    // the intro pop-up shows its Play
  // Something lies over the button to press next (the intro's Play while it shows, else the
  // season button).
  bool buttonCovered = false;
};

enum class SeasonMove {
  Done,         // the season's level and free rewards are reached and claimed
  Wait,         // let `seconds` pass at home
  ClosePanel,   // close what covers the button to press
  PressSeason,  // the season button: the intro on the first tap, else the season board
  PlayIntro,    // the intro's Play
  NoSeason,     // no season runs nor is announced: nothing to enter
};

struct SeasonAction {
  SeasonMove move = SeasonMove::Wait;
  double seconds = 0;
  std::string why;
};

SeasonAction PlanSeasonHome(const SeasonHome& home);

// The season level the bot plays to, claiming the pass's free rewards up to it.
inline constexpr int kSeasonGoalLevel = 5;

// The season board's pass as the bot sees it.
struct SeasonPass {
  int level = 1;                // the season level
  std::vector<int> claimable;   // the free rewards that can be claimed now, by level
  std::vector<int> pressed;     // the free rewards the bot has pressed already
  bool passOpen = false;        // the pass panel shows its rows
  bool otherPanelOpen = false;  // another panel lies over the board (the VIP panel, say)
};

enum class PassMove {
  Done,       // level reached, its free rewards claimed: the run's goal
  Play,       // nothing to claim: play the board
  OpenPass,   // the pass button
  Claim,      // the free reward of `level`
  ClosePass,  // close the pass panel (or what lies over the board)
  Stuck,      // a reward pressed once is still unclaimed
};

struct PassAction {
  PassMove move = PassMove::Play;
  int level = 0;
  std::string why;
};

PassAction PlanSeasonPass(const SeasonPass& pass);

// The task the bot is held up by: the first in the panel's order that lacks an item; "no_task"
// when there are none.
std::string TaskInNeed(const GameSnapshot& game);

// The item a chain continues with after `id`; "" at the top of its chain.
std::string NextInChain(const ItemDataBase& definition);

}  // namespace lumidell::app::bot
