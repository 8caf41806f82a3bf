#pragma once
// `lumidell --headless --bot`: the game plays itself as a careful player would. After every
// frame the driver waits until the game is idle (no scene change, no input blocker, no flight,
// no drag, and the short pause a player's eye needs), reads the game's state, asks the planner
// (bot_planner.h) what to do and does it through the same pointer events a mouse gives: the
// title's play button, the board's cells, the task panel's finish buttons, the level panel, the
// queue and inventory buttons, the information bar, the room pop-ups.
//
// Waiting for energy or a refill jumps the bot's calendar ahead (app/run_calendar.h) and brings the
// game clock along, as a return to the app would. The run ends, saving the game and the bot's
// own record ("bot.json" in the data folder: its clock and the figures per room), when the next
// house has been entered (exit 0), when a limit given on the command line is reached (exit 0; a
// later run goes on), or when no task has been finished for a long while (exit 4, naming the
// task it is stuck on). The figures of every room played so far are printed at the end of
// every run.
//
// With `untilEvent` the bot plays on past house 1. Once the event opens (task "1_5_1" done) it
// starts a limited-time event run from the home display's event panel, plays the event board
// (merges, producers and ovens, ingredients into recipe containers) and finishes the event's
// tasks from the event task panel. When the board leaves it waiting it goes home, lets the
// time pass there and comes back; when the tasks are all done it waits at home for the run's
// end. At the end it claims the run (exit 0); stuck on the event board, it exits 4 naming the
// event task. The event's figures are kept as the room "EVENT1".
//
// With `untilSeason` it enters the season as soon as task "0_4_1" is done and a season runs
// (through the intro's Play on the first entry), plays the season board the same way, opens the
// pass from its button whenever a free reward up to level 5 can be claimed and claims it (each
// once; it buys nothing, so no VIP reward), and goes home between visits. At season level 5 with
// those rewards claimed it exits 0; stuck, it exits 4 naming the season task. The season's
// figures are kept as the room "SEASON100".

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/bot_planner.h"
#include "app/bot/bot_record.h"
#include "app/pointer_gestures.h"
#include "core/data/ingame_item_data.h"
#include "platform/engine/geometry.h"

namespace lumidell {
class BaseEventDataController;
class BoardController;
class DataController;
namespace platform {
class GameObject;
class Input;
class ScriptedInputSource;
class World;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::app {

class App;
class RunCalendarClock;

namespace bot {

struct BotLimits {
  std::optional<long> actions;
  std::optional<double> hours;
  // Plays on past house 1 until one limited-time event run is played and claimed.
  bool untilEvent = false;
  // Plays on until the season's level 5 is reached and its free rewards up to it are claimed.
  bool untilSeason = false;
};

class BotDriver {
 public:
  static constexpr int kStuck = 4;
  // No task finished within this many actions or game hours: the bot is stuck.
  static constexpr long kStuckActions = 6000;
  static constexpr double kStuckHours = 96.0;
  // A screen that stays busy this long (game seconds) will not become idle by waiting.
  static constexpr double kBusySeconds = 180.0;
  // An action that changed nothing (board, queue, inventory, currencies, panels) this many times
  // in a row is looked into and then left alone for a while: the bot does something else.
  static constexpr int kNoEffectTries = 3;
  static constexpr long kAvoidActions = 40;

  BotDriver(platform::World& world, platform::Input& input, platform::ScriptedInputSource& pointer,
            RunCalendarClock& calendar, BotRecord& record, std::filesystem::path dataFolder, BotLimits limits);

  // Called after every frame; false once the run should end.
  bool AfterFrame();
  // The run is ending (for whatever reason): keeps the record and prints the figures.
  void RunEnded();
  int exitCode() const { return exitCode_; }
  const std::string& outcome() const { return outcome_; }

 private:
  void Step();
  bool Idle() const;
  void Finish(int code, std::string outcome);
  void WaitFor(double seconds);

  // --- what the bot reads -------------------------------------------------------------------
  GameSnapshot Snapshot(DataController& data, BoardController* board);
  BoardController* BoardOnScreen() const;
  platform::GameObject* Active(const std::string& name) const;
  std::string CurrentRoom(DataController& data);
  bool HouseEntered(DataController& data) const;
  // The board's item records: the event board's own while it is on screen, else the save's.
  const std::vector<ItemRef>& OnBoard(DataController& data, BoardController* board) const;

  // --- the limited-time event (with `untilEvent`) ------------------------------------------------
  void EventStep(DataController& data, const std::string& scene);
  GameSnapshot EventSnapshot(DataController& data, BoardController& board, BaseEventDataController& event);
  bool FinishEventTask(const std::string& taskID);
  // Something lies over the active button of that name (false without the button).
  bool Covered(const char* name) const;
  // The first open event (or season) task, for the reason the bot is stuck; "no_task" without one.
  std::string EventTaskInNeed() const;
  // At home between the event's (or the season's) boards: lets `seconds` pass for `why`; closes
  // what lies over the button `target`, saying what it is (true when something was closed).
  void WaitAtHome(const std::string& why, double seconds);
  bool UncoverAtHome(const std::string& why, const char* target);
  // Counts a press of `target` that may lead nowhere; past the limit the run ends stuck on the
  // `word` ("event" or "season") task, with the event's `state` said, and it answers true.
  bool PressedTooOften(const char* word, const char* target, const char* state = nullptr);
  // Counts a step at home; too many in a row that did nothing end the run stuck.
  void CountHomeStep(bool acted, const char* word, const char* state = nullptr);

  // --- the season (with `untilSeason`) ------------------------------------------------------------
  void SeasonStep(DataController& data, const std::string& scene);
  // On the season board: the pass's claims. True when the step was spent on them.
  bool SeasonPassStep();
  // Drags the pass's rows so that `button` comes into view.
  void ScrollPassTo(const platform::GameObject& button);
  // "season" on the season board (or on the way to it), else "event": for the stuck lines.
  const char* BoardWord() const { return limits_.untilSeason ? "season" : "event"; }

  // --- what the bot does --------------------------------------------------------------------
  void Do(const Action& action, DataController& data, BoardController* board);
  bool TapObject(const std::string& name);
  bool TapObject(const platform::GameObject& go);
  bool TapCell(BoardController& board, Point cell);
  // Taps an item twice when it is not yet the selected one: the second tap acts.
  void ActOnItem(BoardController& board, Point cell);
  bool ShowBoard();
  bool ShowHome();
  bool FinishTask(const std::string& taskID);
  bool ClaimLevel();
  bool CloseOpenPanel();
  void JumpClock(double seconds);
  // A tutorial step on screen: do what it asks (its tap area, the drag its hand shows), as a new
  // player would. True when the step took this turn.
  bool FollowTutorial();
  void CountLastAction(DataController& data, BoardController* board);
  // What an action can change, written out so that two states compare as text.
  std::string Fingerprint(DataController& data, BoardController* board) const;
  // The last action changed nothing: why not, and what to do about it. True when something was
  // done about it (a panel closed, a wait).
  bool LookIntoNoEffect(const Action& action, BoardController* board);
  std::string WhatIsOnTop(platform::Vec2 screen) const;

  platform::World& world_;
  platform::Input& input_;
  platform::ScriptedInputSource& pointer_;
  RunCalendarClock& calendar_;
  BotRecord& record_;
  std::filesystem::path dataFolder_;
  BotLimits limits_;

  PointerGestures gestures_;
  double resumeAt_ = 0;  // world clock
  double busySince_ = -1;
  std::function<void()> followUp_;
  // The screen-level steps that did not take (a button that is not there): given up after a few.
  int misses_ = 0;
  // The tutorial step followed last and how often in a row; a step that does not go is left.
  std::string tutorialStep_;
  int tutorialTries_ = 0;

  long actions_ = 0;
  long actionsAtLastFinish_ = 0;
  double elapsedAtLastFinish_ = 0;
  std::size_t doneTasks_ = 0;
  double roomClockMark_ = 0;
  std::string room_;

  struct PendingTap {
    ItemRef record;
    int stock = 0;
    int energy = 0;
  };
  std::optional<PendingTap> pendingTap_;
  struct PendingMerge {
    Point to;
    std::string result;
  };
  std::optional<PendingMerge> pendingMerge_;
  // The last action that acted on the board or its buttons, and the state before it.
  struct Tried {
    Action action;
    std::string before;
  };
  std::optional<Tried> tried_;
  std::optional<std::string> triedPrint_;  // the state before the action being done now
  int noEffect_ = 0;
  int dueWaits_ = 0;  // short waits in a row for what is due already
  struct Avoid {
    ActionKind kind;
    Point cell;
    long until = 0;  // actions_
  };
  std::vector<Avoid> avoid_;
  long noEffectTotal_ = 0;  // printed at the end of the run
  struct Finishing {
    std::string task;
    double since = 0;  // world clock
  };
  std::optional<Finishing> finishing_;
  // Game seconds the bot lets pass at home before it goes back to the event board.
  double homeWait_ = 0;
  std::size_t eventDone_ = 0;
  int eventPresses_ = 0;          // presses at home in a row (event button, play, claim) that led nowhere
  std::vector<int> pressedFree_;  // the season pass's free rewards pressed, by level
  int passDrags_ = 0;             // drags in a row towards a pass reward outside the view

  bool finished_ = false;
  int exitCode_ = 0;
  std::string outcome_;
};

// The figures of every room, one line each, and the outcome.
std::string FiguresText(const BotRecord& record);

}  // namespace bot

// Hooks the bot into the app's frames; the result must live until App::Run returns.
std::unique_ptr<bot::BotDriver> StartBot(App& app, platform::Input& input, platform::ScriptedInputSource& pointer);

}  // namespace lumidell::app
