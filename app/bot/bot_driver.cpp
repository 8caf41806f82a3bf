/*
 * Plays the game through its own screen: AfterFrame lets queued gestures go out and the screen
 * come to rest, then Step reads the game into a snapshot, asks the planner for one action and
 * turns it into taps and drags. A gesture is not taken as success; the next step compares the game
 * with what was noted before it, to count taps and merges and to drop actions that change nothing.
 * The limited-time event and the season add their own steps for moving between home and board, but
 * share the planner and the board actions. Figures and milestones go into the BotRecord, which
 * RunEnded saves for the next run. Finish only marks the end, so code that calls it has to return
 * by itself.
 */
#include "app/bot/bot_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "app/app.h"
#include "app/run_calendar.h"
#include "board/board_controller.h"
#include "board/drop_item_fly.h"
#include "board/game_play_controller.h"
#include "board/iholder.h"
#include "board/iitem.h"
#include "board/inventory.h"
#include "board/model/board_model.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/data/deco_ids.h"
#include "core/data/season_event_config.h"
#include "core/time/global_timer.h"
#include "decoration/tasks/task_panel.h"
#include "events/battle_pass/battle_pass_panels.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/battle_pass_data_controller.h"
#include "events/event_data/event_data_manager.h"
#include "events/event_data/game_season_event_data_controller.h"
#include "events/home/home_season.h"
#include "events/panels/panel_event_controller.h"
#include "events/panels/task_event_panel.h"
#include "events/tutorial/event_tutorial.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_controller.h"
#include "events/tutorial/tutorial_templates.h"
#include "events/ui/ui_event_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "shell/hud/ui_main_controller.h"

namespace lumidell::app {
namespace bot {

using platform::GameObject;
using platform::Log;
using platform::Vec2;

namespace {

// Game seconds the bot leaves the screen alone after each kind of gesture, so that what it set
// moving (a drop's flight, a merge, a panel opening) has landed before it looks again.
constexpr double kAfterTap = 0.1;
constexpr double kAfterMerge = 0.15;
constexpr double kAfterButton = 1.0;
// Turns a tutorial step may take before the bot leaves it alone.
constexpr int kTutorialTries = 40;
constexpr double kAfterScreenChange = 2.5;
constexpr double kAfterFinish = 2.0;
// Frames between the tap that selects an item and the tap that acts on it; ActOnItem puts both in
// the same gesture queue.
constexpr int kSelectFrames = 3;
// How long a finish chain may take before the bot looks at the task again.
constexpr double kFinishSeconds = 12.0;
// Screen steps that find nothing to press, one after the other, before the bot gives up.
constexpr int kMaxMisses = 25;
// A wait this short is for what is due already; after this many of them in a row the bot
// reopens the board.
constexpr double kDueWaitSeconds = 1.5;
// With 3, the fourth short wait in a row is the one that closes the board.
constexpr int kDueWaits = 3;
// The task that opens the limited-time event, and the name its figures are kept under.
constexpr const char* kEventOpensTask = "1_5_1";
// Also compared with room_ wherever the player's level is written, so that the event's row keeps
// the event level.
constexpr const char* kEventRoom = "EVENT1";
// The season's scene and the name its figures are kept under.
constexpr const char* kSeasonScene = "GamePlaySeasonEvent100";
constexpr const char* kSeasonRoom = "SEASON100";
// Presses of one pass reward (or drags towards it) before the bot gives up on it.
constexpr int kPassTries = 6;

// Rounds to whole minutes before splitting, so the minutes never show 60: 3570 s is 59.5 minutes,
// rounds to 60 and prints "1h00". Negative spans print as "0h00".
std::string Hours(double seconds) {
  const long minutes = std::lround(std::max(0.0, seconds) / 60.0);
  char text[32];
  std::snprintf(text, sizeof text, "%ldh%02ld", minutes / 60, minutes % 60);
  return text;
}

const char* KindName(ActionKind kind) {
  switch (kind) {
    case ActionKind::ClaimLevel: return "claim level";
    case ActionKind::FinishTask: return "finish task";
    case ActionKind::Collect: return "collect";
    case ActionKind::TapProducer: return "tap";
    case ActionKind::OpenChest: return "open chest";
    case ActionKind::TakeQueue: return "take from queue";
    case ActionKind::TakeInventory: return "take from inventory";
    case ActionKind::Merge: return "merge";
    case ActionKind::Store: return "store";
    case ActionKind::Sell: return "sell";
    case ActionKind::Wait: return "wait";
    case ActionKind::Stuck: return "stuck";
  }
  return "?";
}

}  // namespace

// Builds one row per room and a total row. The total leaves the level out, because levels of
// different rooms do not add up.
std::string FiguresText(const BotRecord& record) {
  std::ostringstream out;
  out << "bot: room              taps  merges  energy  game time  level\n";
  long taps = 0, merges = 0, energy = 0;
  double seconds = 0;
  for (const RoomFigures& room : record.Rooms) {
    char line[160];
    std::snprintf(line, sizeof line, "bot: %-16s %6ld  %6ld  %6ld  %9s  %5d\n", room.Room.c_str(), room.Taps,
                  room.Merges, room.Energy, Hours(room.Seconds).c_str(), room.Level);
    out << line;
    taps += room.Taps;
    merges += room.Merges;
    energy += room.Energy;
    seconds += room.Seconds;
  }
  char total[160];
  std::snprintf(total, sizeof total, "bot: %-16s %6ld  %6ld  %6ld  %9s\n", "all", taps, merges, energy,
                Hours(seconds).c_str());
  out << total;
  return out.str();
}

BotDriver::BotDriver(platform::World& world, platform::Input& input, platform::ScriptedInputSource& pointer,
                     RunCalendarClock& calendar, BotRecord& record, std::filesystem::path dataFolder, BotLimits limits)
    : world_(world),
      input_(input),
      pointer_(pointer),
      calendar_(calendar),
      record_(record),
      dataFolder_(std::move(dataFolder)),
      limits_(limits) {
  // Counted at the start, so the summary and the saved record already include this run.
  record_.Runs += 1;
  // Game time is charged from here on; the gap since the last run belongs to no room.
  roomClockMark_ = calendar_.Seconds();
}

// Called once a frame; false ends the run. The order is fixed: pending gestures first, then the
// pause set by WaitFor, then the test for a quiet screen, and only then a new decision, so Step
// never looks at a half-done action.
bool BotDriver::AfterFrame() {
  if (finished_) return false;
  if (gestures_.Flush(pointer_)) return true;
  const double now = world_.time().clock().Now();
  if (now < resumeAt_) return true;
  if (!Idle()) {
    // A negative busySince_ means the screen is not busy. The first busy frame sets the mark and
    // later ones measure from it.
    if (busySince_ < 0) busySince_ = now;
    if (now - busySince_ > kBusySeconds) Finish(kStuck, "the screen stayed busy for " + Hours(now - busySince_));
    return !finished_;
  }
  // Any quiet look clears the mark, so only one unbroken busy stretch can end the run as stuck.
  busySince_ = -1;
  Step();
  return !finished_;
}

// Counts on the world's clock, not on the calendar that JumpClock moves. At 15 frames a second a
// wait of 0.1 s is over on the second frame. A later call replaces an earlier one, even when it is
// shorter.
void BotDriver::WaitFor(double seconds) { resumeAt_ = world_.time().clock().Now() + seconds; }

void BotDriver::Finish(int code, std::string outcome) {
  finished_ = true;
  exitCode_ = code;
  outcome_ = std::move(outcome);
  // Gestures still queued are dropped, so nothing more is pressed after the decision to stop.
  gestures_.clear();
  if (code == 0) {
    Log::Info("Bot: " + outcome_);
  } else {
    Log::Error("Bot: " + outcome_);
  }
}

// Closes the books whichever way the run ended: charges the last stretch of game time, notes the
// clock, saves the record and prints the summary. A run stopped by a frame or time limit never
// came through Finish, so its outcome is filled in here.
void BotDriver::RunEnded() {
  if (!finished_) {
    finished_ = true;
    outcome_ = "the run was ended from outside";
  }
  if (DataController* data = DataController::Instance(world_);
      data && data->HasLoadedData() && !room_.empty() && !record_.HouseEntered) {
    RoomFigures& figures = record_.Room(room_);
    // Step charges time only when it runs, so the part since its last mark is still open here.
    figures.Seconds += calendar_.Seconds() - roomClockMark_;
    if (room_ != kEventRoom && room_ != kSeasonRoom) figures.Level = data->Level();
  }
  roomClockMark_ = calendar_.Seconds();
  // The next run starts no earlier than this, which keeps the game's timers from seeing time run
  // backwards.
  record_.Clock = calendar_.Seconds();
  if (auto saved = SaveBotRecord(dataFolder_, record_);
      !saved && saved.error().kind != platform::ErrorKind::NotDurable) {
    Log::Error("Bot: could not keep its record: " + saved.message());
  }
  std::string text = FiguresText(record_);
  if (noEffectTotal_ > 0) text += "bot: " + std::to_string(noEffectTotal_) + " of its actions changed nothing\n";
  text += "bot: run " + std::to_string(record_.Runs) + ", " + std::to_string(actions_) + " actions: " + outcome_ + "\n";
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// --- reading the game --------------------------------------------------------------------------

bool BotDriver::Idle() const {
  // Any one of these holds the bot back: a scene loading, a blocking display, a reward in flight,
  // an item being dragged or an item not yet at rest. A tap during them could land on the wrong
  // thing.
  if (const SceneController* scenes = SceneController::Instance(world_); scenes && scenes->isLoading()) return false;
  for (const UIMainController* display : world_.FindObjectsOfType<UIMainController>()) {
    if (display->IsBlocking()) return false;
  }
  for (const DropItemFly* flight : world_.FindObjectsOfType<DropItemFly>()) {
    if (flight->isFlying()) return false;
  }
  const BoardController* board = BoardOnScreen();
  // The checks that follow concern board items only; at home the screen counts as quiet here.
  if (!board) return true;
  if (board->CurrentMoveItem) return false;
  // An item still travelling to its cell (a drop, a merge, a swap) is not under its cell yet.
  for (IItem* item : board->LiveItems()) {
    const platform::Vec3 offset = item->GetTransform().localPosition();
    // The offset is local, so it measures how far the item is from its resting place. One at (0.3,
    // 0.2) has landed, one at (0.6, 0) has not; z is ignored.
    if (std::abs(offset.x) > 0.5 || std::abs(offset.y) > 0.5) return false;
  }
  return true;
}

// A board object may exist while the home is shown, so being present is not enough; null means no
// board is being played.
BoardController* BotDriver::BoardOnScreen() const {
  for (BoardController* board : world_.FindObjectsOfType<BoardController>()) {
    if (board->IsInGamePlay()) return board;
  }
  return nullptr;
}

GameObject* BotDriver::Active(const std::string& name) const { return world_.FindActiveObject(name); }

// Takes the room from the first open task that names furniture, for example house 1 and room 2
// give "CH1_ROOM2". Tasks of type 4 and 5 are passed over. When none names a room, the old value
// stays, so time and actions between rooms still have a row to go to.
std::string BotDriver::CurrentRoom(DataController& data) {
  for (const auto& task : data.ListGameCurrentTasks) {
    if (!task || task->TaskType == 4 || task->TaskType == 5 || !task->FunitureID) continue;
    if (auto slot = ParseTaskFurnitureId(*task->FunitureID)) {
      room_ = "CH" + std::to_string(slot->furniture.house) + "_ROOM" + std::to_string(slot->furniture.room);
      break;
    }
  }
  return room_;
}

// Reads the save and not the screen: one finished task of type 5 is the sign.
bool BotDriver::HouseEntered(DataController& data) const {
  for (const auto& task : data.ListGameTasksData) {
    if (task && task->TaskType == 5 && task->TaskID && data.IsDoneTask(*task->TaskID)) return true;
  }
  return false;
}

GameSnapshot BotDriver::Snapshot(DataController& data, BoardController* board) {
  GameSnapshot game;
  GameData& record = data.GetGameData();
  game.now = board ? board->Now()
                   : (GlobalTimer::Instance(world_) ? GlobalTimer::Instance(world_)->GetUnixTimeStampNow() : 0.0);
  // The board's model, also while the home is on screen, once the board has been built; before,
  // the save's lists, which the model works on.
  const BoardModel* model = board ? board->Model() : nullptr;
  // The scene's main board may hold a model even when no board is on screen; only if that is
  // missing too are the save's lists read.
  if (!model) {
    if (const GamePlayController* main = GamePlayController::Instance(world_)) model = main->Model();
  }
  const std::vector<ItemRef>& onBoard = model ? model->OnBoard() : record.IIDOnBoard;
  const std::vector<ItemRef>& inventory = model ? model->Inventory() : record.IIDInInventory;
  game.queued = static_cast<int>(model ? model->Queue().size() : record.ListItemInQueue.size());
  if (model) {
    // The lambdas keep a bare pointer to the model, so the snapshot is good only for the step that
    // made it.
    game.define = [model](std::string_view id) { return model->Definition(std::string(id)).get(); };
    game.canMerge = [model](Point from, Point to) { return model->CanMerge(from, to); };
  } else {
    // Without a model, definitions come from the game data and canMerge stays unset.
    game.define = [&data](std::string_view id) { return data.GetItemDataBase(id).get(); };
  }
  for (const ItemRef& item : onBoard) {
    // A piece without an ID or a cell can be neither judged nor tapped, so it is left out.
    if (!item || !item->ID || !item->Point) continue;
    BoardPiece piece{.id = *item->ID,
                     .cell = *item->Point,
                     .status = item->ITEM_STATUS,
                     .stock = item->CurrentItemCandrop,
                     .unlockStart = item->UnlockStart};
    if (const ItemDataBase* definition = game.define(*item->ID)) {
      // Only items with a recharge time refill. A stamp of 1000 with a recharge of 600 gives
      // refillAt 1600.
      if (definition->StackRecharge > 0) {
        piece.refillAt = item->DropItemTimeStamp + definition->StackRecharge;
        piece.refills = true;
      }
    }
    game.board.push_back(std::move(piece));
  }
  for (const ItemRef& item : inventory) {
    if (item && item->ID) game.inventory.push_back(*item->ID);
  }
  // Two conditions: the task "0_1_8" is done and the game accepts another item now. The first
  // never reverts as play goes on, the second can change from step to step.
  game.inventoryOpen = data.IsDoneTask("0_1_8") && data.CanPutItemInInventory();
  game.sellingOpen = data.IsDoneTask("0_1_9");
  // The task panel's order: the best score first, ties as the tasks stand.
  std::vector<std::pair<int, OpenTask>> scored;
  for (const auto& task : data.ListGameCurrentTasks) {
    if (!task || !task->TaskID) continue;
    OpenTask open{.id = *task->TaskID, .kind = task->TaskType};
    for (const KeyValue& condition : task->CompleteCondition) {
      const auto count = condition.GetValueToInt();
      // A count that is missing, unreadable or below 1 is taken as 1, so a named item is always
      // asked for at least once.
      if (condition.Key) open.needs.push_back({*condition.Key, count ? std::max(1, *count) : 1});
    }
    // One score does two jobs: it sorts the tasks and, when equal to kFinishable, marks the task
    // as ready to finish.
    const int score = data.IsCompleteTask(open.id);
    open.finishable = score == TaskItemController::kFinishable;
    scored.emplace_back(score, std::move(open));
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [score, task] : scored) game.tasks.push_back(std::move(task));
  game.energy = data.Energy();
  game.canLevelUp = data.CanLevelUp();
  game.chestOpening = !record.CurrentUnlockChest.empty();
  return game;
}

// --- one step -------------------------------------------------------------------------------

const std::vector<ItemRef>& BotDriver::OnBoard(DataController& data, BoardController* board) const {
  // An event board keeps its items in its own model, apart from the main save. The cast also gives
  // null for a null board, so that case reads the save.
  if (auto* events = dynamic_cast<GameplayEventController*>(board); events && events->Model()) {
    return events->Model()->OnBoard();
  }
  return data.GetGameData().IIDOnBoard;
}

// Judges the last tap and merge one step later, once their effects have landed. Both are cleared
// before they are judged, so each counts once at most.
void BotDriver::CountLastAction(DataController& data, BoardController* board) {
  const std::vector<ItemRef>& records = OnBoard(data, board);
  if (pendingTap_) {
    const PendingTap tap = *pendingTap_;
    pendingTap_.reset();
    // Looks for the record itself and not for its ID, since several pieces on the board can share
    // an ID.
    const bool onBoard = std::find(records.begin(), records.end(), tap.record) != records.end();
    // A tap counts only if it took something: the piece is gone or its stock fell. A tap that gave
    // nothing leaves both as they were and adds no figure.
    if (!onBoard || tap.record->CurrentItemCandrop < tap.stock) {
      RoomFigures& figures = record_.Room(room_);
      figures.Taps += 1;
      // Energy can also rise between the tap and this look. From 50 to 49 adds 1; from 50 to 52
      // would be -2 and adds 0.
      figures.Energy += std::max(0, tap.energy - data.Energy());
    }
  }
  if (pendingMerge_) {
    const PendingMerge merge = *pendingMerge_;
    pendingMerge_.reset();
    for (const ItemRef& item : records) {
      // The merge counts only when the target cell now holds the next item of the chain; a swap or
      // a drag that missed leaves something else there.
      if (item && item->Point && *item->Point == merge.to && item->ID == merge.result) {
        record_.Room(room_).Merges += 1;
        break;
      }
    }
  }
}

// Makes one decision and returns. The checks stand in order of what blocks what: unfinished
// follow-ups, the scene, earlier results, ads and tutorials, a running finish, pop-ups, limits,
// the event or season, and last the plan for the board.
void BotDriver::Step() {
  if (followUp_) {
    // Moved out and emptied before it is called, because a follow-up may set the next one, as
    // selling does. Emptying it afterwards would wipe out that new one.
    auto next = std::move(followUp_);
    followUp_ = nullptr;
    next();
    return;
  }
  const std::string scene = world_.scenes().GetActiveScene().name();
  if (scene == "Login") {
    if (!TapObject("btnTitlePlay")) {
      WaitFor(0.5);
      return;
    }
    WaitFor(4.0);
    return;
  }
  DataController* data = DataController::Instance(world_);
  // Event scenes count as playable only when the run was asked to play them.
  const bool onEventScene =
      (limits_.untilEvent && scene == "GamePlayEvent") || (limits_.untilSeason && scene == kSeasonScene);
  if ((scene != "GamePlay" && !onEventScene) || !data || !data->HasLoadedData()) {
    WaitFor(0.5);
    return;
  }
  // These three flags come from the saved record, so a goal met by an earlier run ends this one at
  // once with code 0.
  if (limits_.untilEvent && record_.EventClaimed) {
    Finish(0, "the event run was claimed in an earlier run");
    return;
  }
  if (limits_.untilSeason && record_.SeasonDone) {
    Finish(0, "the season's level " + std::to_string(kSeasonGoalLevel) + " was reached in an earlier run");
    return;
  }
  if (record_.HouseEntered && !limits_.untilEvent && !limits_.untilSeason) {
    Finish(0, "the next house was entered in an earlier run");
    return;
  }
  // An interstitial card: the bot watches no ads and closes it as soon as it can.
  if (world_.FindActiveObject("AdCard")) {
    if (TapObject("btnCloseAd")) {
      WaitFor(kAfterButton);
    } else {
      WaitFor(0.5);
    }
    return;
  }
  // Comes before CountLastAction, so a tap or merge waiting to be judged stays pending until the
  // tutorial lets go.
  if (FollowTutorial()) return;
  BoardController* board = onEventScene ? GameplayEventController::Instance(world_) : BoardOnScreen();
  CountLastAction(*data, board);

  // The game time since the last step goes to the room that was being furnished; the room
  // changes when the first task of the next one opens.
  if (!room_.empty()) {
    RoomFigures& figures = record_.Room(room_);
    // Charged before CurrentRoom and before the event or season step may change room_, so the time
    // goes to the room in which it passed.
    figures.Seconds += calendar_.Seconds() - roomClockMark_;
    // The event's and the season's rows keep their own level.
    if (room_ != kEventRoom && room_ != kSeasonRoom) figures.Level = data->Level();
  }
  roomClockMark_ = calendar_.Seconds();

  // A finish chain runs for a few seconds (curtain, flights, room switch) before the task is in
  // the record; the task panel would offer the same finish again meanwhile.
  if (finishing_) {
    EventDataManager* events = EventDataManager::Instance(world_);
    // The task may belong to the main game, the event or the season, so each record in play is
    // asked.
    const bool doneNow = data->IsDoneTask(finishing_->task) ||
                         (limits_.untilEvent && events && events->GameEvent().IsDoneTask(finishing_->task)) ||
                         (limits_.untilSeason && events && events->SeasonEvent().IsDoneTask(finishing_->task));
    // Waits until the task is in a record or kFinishSeconds have passed. After that the mark is
    // dropped, and the finish may be tried again.
    if (!doneNow && world_.time().clock().Now() - finishing_->since < kFinishSeconds) {
      WaitFor(kAfterTap);
      return;
    }
    finishing_.reset();
  }
  // Adds up the finished tasks of the main game, the event and, in a season run, the season, so a
  // finish in any of them counts as progress.
  std::size_t done = data->GetGameData().DoneTasks.size();
  if (EventDataManager* events = EventDataManager::Instance(world_); events && events->GameEvent().Record()) {
    done += events->GameEvent().Record()->DoneTasks.size();
  }
  if (EventDataManager* events = EventDataManager::Instance(world_);
      limits_.untilSeason && events && events->SeasonEvent().Record()) {
    done += events->SeasonEvent().Record()->DoneTasks.size();
  }
  // A change in the sum clears the list of avoided actions and restarts both stuck counters, since
  // a finished task can open ways that were shut before.
  if (done != doneTasks_) {
    doneTasks_ = done;
    avoid_.clear();
    actionsAtLastFinish_ = actions_;
    elapsedAtLastFinish_ = calendar_.Elapsed();
  }

  // The room pop-ups of a finished room or house come first: nothing else can be touched.
  for (const char* button : {"btnContinue", "btnRecieve"}) {
    if (TapObject(button)) {
      WaitFor(kAfterScreenChange);
      return;
    }
  }
  // With an event or season goal, entering the house is noted but does not end the run; the log
  // line appears only the first time.
  if (HouseEntered(*data) && (limits_.untilEvent || limits_.untilSeason)) {
    if (!record_.HouseEntered) Log::Info("Bot: house 1 entered; it plays on until the event has been played");
    record_.HouseEntered = true;
  } else if (HouseEntered(*data)) {
    record_.HouseEntered = true;
    Finish(0, "house " + std::to_string(data->GetGameData().CurrentSelectedHouse) + " entered");
    return;
  }
  // Called for its effect on room_. It has to come before EventStep and SeasonStep, which put
  // their own row name in its place.
  CurrentRoom(*data);
  // The action limit counts this run alone; the limit below it counts game time, jumps included.
  if (limits_.actions && actions_ >= *limits_.actions) {
    Finish(0, "the limit of " + std::to_string(*limits_.actions) + " actions was reached");
    return;
  }
  if (limits_.hours && calendar_.Elapsed() >= *limits_.hours * 3600.0) {
    Finish(0, "the limit of " + Hours(*limits_.hours * 3600.0) + " of game time was reached");
    return;
  }

  // Until the task that opens the event or the season is done, the main board is played even when
  // the run aims at one of them.
  const bool onEventBoard =
      (limits_.untilEvent && (onEventScene || data->IsDoneTask(kEventOpensTask))) ||
      (limits_.untilSeason && (onEventScene || data->IsDoneTask(GameSeasonEventDataController::kUnlockTask)));
  if (onEventBoard) {
    if (limits_.untilSeason) {
      SeasonStep(*data, scene);
    } else {
      EventStep(*data, scene);
    }
    // Goes on to the planner only when the event board is up and the step above left it alone. A
    // wait or a queued gesture means that step has already used this turn.
    if (finished_ || !onEventScene || resumeAt_ > world_.time().clock().Now() || !gestures_.empty()) return;
  }
  BaseEventDataController* event = nullptr;
  if (onEventBoard) {
    event = GameplayEventController::Instance(world_) ? GameplayEventController::Instance(world_)->Event() : nullptr;
    if (!board || !event) {
      WaitFor(0.5);
      return;
    }
  }
  GameSnapshot game = event ? EventSnapshot(*data, *board, *event) : Snapshot(*data, board);
  // Taken before planning, so it shows the result of the last action and serves as the "before" of
  // the next one.
  const std::string print = Fingerprint(*data, board);
  if (tried_) {
    const Tried last = std::move(*tried_);
    tried_.reset();
    if (print != last.before) {
      noEffect_ = 0;
    } else if (++noEffectTotal_, ++noEffect_ >= kNoEffectTries) {
      // noEffect_ counts fruitless actions in a row, whatever they were, and starts again at 0
      // once one is put on the avoid list.
      noEffect_ = 0;
      // Stored with the action number at which it lapses: added at action 200, it holds until
      // actions_ reaches 200 + kAvoidActions. Kind and starting cell are kept, so the same cell
      // stays open to other kinds of action.
      avoid_.push_back(Avoid{last.action.kind, last.action.from, actions_ + kAvoidActions});
      if (LookIntoNoEffect(last.action, board)) return;
    }
  }
  std::erase_if(avoid_, [this](const Avoid& a) { return a.until <= actions_; });
  for (const Avoid& a : avoid_) game.avoid.emplace_back(a.kind, a.cell);
  // Two independent limits since the last finished task: too many actions, or too much game time,
  // which catches a bot that mostly waits.
  if (actions_ - actionsAtLastFinish_ > kStuckActions ||
      calendar_.Elapsed() - elapsedAtLastFinish_ > kStuckHours * 3600.0) {
    Finish(kStuck, std::string(event ? std::string("stuck on ") + BoardWord() + " task " : "stuck on task ") +
                       TaskInNeed(game) + ": no task was finished in " +
                       std::to_string(actions_ - actionsAtLastFinish_) + " actions and " +
                       Hours(calendar_.Elapsed() - elapsedAtLastFinish_) + " of game time");
    return;
  }
  Action next = Plan(game);
  if (event && next.kind == ActionKind::Stuck && !avoid_.empty()) {
    // On the event board a player goes home for a while rather than stare at it.
    avoid_.clear();
    next.kind = ActionKind::Wait;
    next.seconds = 60.0;
  }
  // The pieces are logged as ID@X_Y:status:stock:unlock start, so the position that left no move
  // can be read from the log.
  if (event && next.kind == ActionKind::Stuck) {
    std::string pieces;
    for (const BoardPiece& piece : game.board) {
      pieces += " " + piece.id + "@" + std::to_string(piece.cell.X) + "_" + std::to_string(piece.cell.Y) + ":" +
                std::to_string(static_cast<int>(piece.status)) + ":" + std::to_string(piece.stock) + ":" +
                std::to_string(piece.unlockStart);
    }
    Log::Info(std::string("Bot: the ") + BoardWord() + " board:" + pieces);
    Finish(kStuck, std::string("stuck on ") + BoardWord() + " task " + next.task + ": " + next.why);
    return;
  }
  if (event && next.kind == ActionKind::Wait) {
    Log::Info("Bot: wait: " + next.why + "; it goes home until then");
    // Does not move the clock here. A homeWait_ above 0 tells EventStep or SeasonStep to leave the
    // board, and WaitAtHome jumps once home is reached. The floor of 1 keeps a wait of 0 from
    // looking like no wait.
    homeWait_ = std::max(next.seconds, 1.0);
    // If a panel had to be closed first, this step ends there; the next one sees homeWait_ and
    // presses the back button.
    if (!CloseOpenPanel() && TapObject("goBtnBack")) WaitFor(kAfterScreenChange);
    ++actions_;
    return;
  }
  if (event && next.kind == ActionKind::FinishTask) {
    // Pressing the finish goes through the event's own task panel. Failures add up in misses_, and
    // more than kMaxMisses ends the run.
    if (!FinishEventTask(next.task) && ++misses_ > kMaxMisses) {
      Finish(kStuck,
             std::string("stuck on ") + BoardWord() + " task " + next.task + ": its finish button cannot be reached");
    }
    ++actions_;
    return;
  }
  if (next.kind == ActionKind::Stuck && !avoid_.empty()) {
    // Only what changed nothing is left: a player puts the game down for a minute and tries again.
    Log::Info("Bot: nothing else to do; after a minute it tries again what changed nothing");
    // Emptying the list allows the avoided actions again; the jump gives stock, energy and chests
    // a minute to change first.
    avoid_.clear();
    JumpClock(60.0);
    WaitFor(kAfterButton);
    ++actions_;
    return;
  }
  // Only set aside here. Do turns it into tried_ when a board gesture is really made, so opening
  // the board or closing a panel is not judged as an action without effect.
  triedPrint_ = print;
  Do(next, *data, board);
}

// Puts what an action can change into one string, and equal strings mean it changed nothing. A new
// kind of action needs its effect listed here, or Step would count each success as a failure and
// start to avoid it.
std::string BotDriver::Fingerprint(DataController& data, BoardController* board) const {
  std::ostringstream out;
  const GameData& game = data.GetGameData();
  for (const ItemRef& item : OnBoard(data, board)) {
    if (!item || !item->Point) continue;
    out << item->ID.value_or("") << '@' << item->Point->X << '_' << item->Point->Y << ':'
        << static_cast<int>(item->ITEM_STATUS) << ':' << item->CurrentItemCandrop << ':' << item->UnlockStart << ';';
  }
  out << "|queue " << game.ListItemInQueue.size() << "|inventory ";
  for (const ItemRef& item : game.IIDInInventory) out << (item ? item->ID.value_or("") : "") << ',';
  out << '|' << data.Energy() << ',' << data.Gold() << ',' << data.Gem() << ',' << data.EXP() << ',' << data.Level()
      << ',' << game.DoneTasks.size() << '|' << world_.scenes().GetActiveScene().name() << (board ? " board" : "");
  if (const auto* events = dynamic_cast<const GameplayEventController*>(board); events && events->Event()) {
    const BaseEventDataController& event = *events->Event();
    out << "|event " << event.EXPEvent() << ',' << event.LevelEvent() << ',' << event.ListGameCurrentTasks.size();
    if (const BoardModel* model = events->Model()) {
      out << ',' << model->Queue().size();
      for (const ItemRef& item : model->OnBoard()) {
        if (!item) continue;
        // Putting an item into a container can leave the container's cell, status and stock as
        // they were, so its slots are part of the print.
        if (item->Type8SlotIDs) {
          for (const std::string& slot : *item->Type8SlotIDs) out << slot << ',';
        }
      }
    }
  }
  for (const char* panel :
       {"Close", "btnContinue", "btnRecieve", "BtnOpenChest", "BtnSell", "BtnSell2", "BtnSellConfirm"}) {
    // An opened or closed panel counts as a change even when no game value moved.
    out << (Active(panel) ? '1' : '0');
  }
  return out.str();
}

// Gives the path from the root down to the topmost hit, such as "Canvas/Panel/Close", for the log.
// Empty when nothing is hit or there is no event system.
std::string BotDriver::WhatIsOnTop(Vec2 screen) const {
  const auto* events = world_.services().Get<platform::EventSystem>();
  if (!events) return "";
  const auto hits = events->RaycastAll(screen);
  if (hits.empty() || !hits.front().gameObject) return "";
  std::string path;
  for (const GameObject* go = hits.front().gameObject.get(); go; go = go->parent()) {
    path = path.empty() ? go->name() : go->name() + "/" + path;
  }
  return path;
}

// Finds out what lies under the spot the bot pressed, logs it, and then presses the first known
// pop-up button it finds. True means it pressed one, so the step is over and the plan at hand is
// dropped.
bool BotDriver::LookIntoNoEffect(const Action& action, BoardController* board) {
  std::string where = KindName(action.kind);
  std::optional<Vec2> at;
  const GameObject* expected = nullptr;
  if (board && action.kind != ActionKind::TakeQueue && action.kind != ActionKind::TakeInventory) {
    if (IHolder* slot = board->GetItemHolder(action.from)) {
      at = input_.CanvasToScreen(slot->GetTransform().WorldRect().centre());
      expected = &slot->GetTransform();
      where += " at " + std::to_string(action.from.X) + " " + std::to_string(action.from.Y);
    }
  } else if (const GameObject* button = Active(action.kind == ActionKind::TakeQueue ? "goInQueue" : "BtnInventory")) {
    at = input_.CanvasToScreen(button->WorldRect().centre());
    expected = button;
  }
  std::string inTheWay;
  if (at) {
    const auto* events = world_.services().Get<platform::EventSystem>();
    const auto hits = events ? events->RaycastAll(*at) : std::vector<platform::RaycastResult>{};
    const GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    bool ours = false;
    // Walks up from the hit, because the topmost hit may be a child of the object that was meant.
    for (const GameObject* go = top; go && expected; go = go->parent()) {
      if (go == expected) ours = true;
    }
    // An item sits on its slot, drawn above it: a hit on the item at that cell is ours too.
    if (!ours && top && board) {
      for (IItem* item : board->LiveItems()) {
        const ItemRef record = item->GetIngameItemData();
        if (!record || !record->Point || *record->Point != action.from) continue;
        for (const GameObject* go = top; go; go = go->parent()) {
          if (go == &item->GetTransform()) ours = true;
        }
      }
    }
    if (!ours) inTheWay = top ? WhatIsOnTop(*at) : "nothing at all";
  }
  Log::Info("Bot: " + where + " changed nothing " + std::to_string(kNoEffectTries) + " times" +
            (inTheWay.empty() ? "" : "; under the pointer: " + inTheWay) + "; it does something else for a while");
  for (const char* button : {"btnContinue", "btnRecieve", "Close"}) {
    // Each name is tried in turn and the first active one ends the search, so no more than one
    // button is pressed.
    if (TapObject(button)) {
      WaitFor(kAfterScreenChange);
      return true;
    }
  }
  return false;
}

// --- doing it ---------------------------------------------------------------------------------

bool BotDriver::FollowTutorial() {
  // True means the tutorial used this step and the board is not touched. The event tutorial is
  // asked only when there is no TutorialController.
  const events::TutorialController* driver = events::TutorialController::Instance(world_);
  std::string step = driver ? driver->ShownStep() : "none";
  if (const events::EventTutorial* event = driver ? nullptr : events::EventTutorial::Instance(world_)) {
    step = event->ShownStep();
  }
  if (step == "none") {
    tutorialStep_.clear();
    tutorialTries_ = 0;
    return false;
  }
  // Counts looks at the same step, including those that only waited for a highlight; a new step
  // name starts again at 1.
  tutorialTries_ = step == tutorialStep_ ? tutorialTries_ + 1 : 1;
  tutorialStep_ = step;
  if (tutorialTries_ > kTutorialTries) {
    // False lets normal play go on although the step is still shown. The warning comes only on try
    // 41, not on each later look.
    if (tutorialTries_ == kTutorialTries + 1)
      Log::Warning("Bot: the tutorial step " + step + " does not go; left alone");
    return false;
  }
  const events::SimpleTutorial* overlay = events::FindShownSimpleTutorial(world_);
  // A hand path asks for a drag, so it is tried before the single points; a tap would not complete
  // such a step.
  if (const auto path = overlay ? overlay->handPath() : std::nullopt) {
    gestures_.Drag(input_.CanvasToScreen({path->first.x, path->first.y}),
                   input_.CanvasToScreen({path->second.x, path->second.y}));
    WaitFor(kAfterButton);
    return true;
  }
  std::optional<platform::Vec3> point = overlay ? overlay->tapPoint() : std::nullopt;
  if (!point) {
    // Used only when the overlay gives no point; the centre of an active tap area then stands in
    // for it.
    if (GameObject* area = events::FindTutorialTapArea(world_); area && area->activeInHierarchy()) {
      const platform::Vec2 c = area->WorldRect().centre();
      point = platform::Vec3{c.x, c.y, 0.0};
    }
  }
  if (!point) {
    // A highlight still on its way: a moment later.
    WaitFor(0.3);
    return true;
  }
  gestures_.Tap(input_.CanvasToScreen({point->x, point->y}));
  WaitFor(kAfterButton);
  return true;
}

// Only queues the tap; AfterFrame sends it in later frames. It does not test whether something
// lies above the object, which is what Covered is for.
bool BotDriver::TapObject(const GameObject& go) {
  gestures_.Tap(input_.CanvasToScreen(go.WorldRect().centre()));
  return true;
}

bool BotDriver::TapObject(const std::string& name) {
  GameObject* go = Active(name);
  if (!go) return false;
  Log::Info("Bot: press " + name);
  return TapObject(*go);
}

// Aims at the slot and not at the item on it, so the place is right whatever the item looks like.
// False when the cell has no slot or the slot is not shown.
bool BotDriver::TapCell(BoardController& board, Point cell) {
  IHolder* slot = board.GetItemHolder(cell);
  if (!slot || !slot->GetTransform().activeInHierarchy()) return false;
  gestures_.Tap(input_.CanvasToScreen(slot->GetTransform().WorldRect().centre()));
  return true;
}

// The first tap on an item selects it and the second makes it act. One that is already selected
// gets a single tap; any other gets a tap, a pause of kSelectFrames and a second tap, all queued
// in this one step.
void BotDriver::ActOnItem(BoardController& board, Point cell) {
  const IItem* selected = board.CurrentSelectedItem.get();
  const ItemRef record = selected ? selected->GetIngameItemData() : nullptr;
  const bool isSelected = record && record->Point && *record->Point == cell;
  if (!isSelected) {
    if (!TapCell(board, cell)) return;
    gestures_.Pause(kSelectFrames);
  }
  TapCell(board, cell);
}

bool BotDriver::CloseOpenPanel() {
  // The energy panel and the relax corner name their close buttons; the bot uses neither.
  if (!TapObject("Close") && !TapObject("btnCloseEnergy") && !TapObject("btnCloseRelax")) return false;
  WaitFor(kAfterButton);
  return true;
}

// Makes one move per call: a panel in the way is closed now, and the play button is pressed on a
// later step if the board is still needed. ShowHome works the same way in the other direction.
bool BotDriver::ShowBoard() {
  if (CloseOpenPanel()) return true;
  if (!TapObject("goBtnPlay")) return false;
  WaitFor(kAfterScreenChange);
  return true;
}

bool BotDriver::ShowHome() {
  if (CloseOpenPanel()) return true;
  if (!TapObject("BtnBack2Decor")) return false;
  WaitFor(kAfterScreenChange);
  return true;
}

bool BotDriver::FinishTask(const std::string& taskID) {
  // Decides how closing a panel counts below. Closing some other panel is progress, but closing a
  // task panel that had no finish for this task returns false, so doing so again and again adds up
  // to misses.
  bool panelOpen = false;
  for (TaskItemController* row : world_.FindObjectsOfType<TaskItemController>()) {
    panelOpen = true;
    if (!row->gameTask || row->gameTask->TaskID != taskID) continue;
    GameObject* finish = row->BtnFinish.get();
    if (!finish || !finish->activeInHierarchy()) continue;
    TapObject(*finish);
    // Makes Step hold back until the task is recorded or the time is up, so the same finish is not
    // pressed twice.
    finishing_ = Finishing{taskID, world_.time().clock().Now()};
    WaitFor(kAfterFinish);
    return true;
  }
  // Another panel is in the way, or the task panel shows no finish for it (yet): close it and
  // look again after the next action.
  if (CloseOpenPanel()) return !panelOpen;
  if (!TapObject("goBtnTask")) return false;
  WaitFor(kAfterButton);
  return true;
}

bool BotDriver::ClaimLevel() {
  // Works from the goal backwards over several steps: press the claim if it is shown, else close
  // what is in the way, else open the level panel so that the claim shows next time.
  if (TapObject("BtnLevelUp")) {
    WaitFor(kAfterButton);
    // The panel stays open after the claim.
    followUp_ = [this] { CloseOpenPanel(); };
    return true;
  }
  if (CloseOpenPanel()) return true;
  if (!TapObject("BtnLevel")) return false;
  WaitFor(kAfterButton);
  return true;
}

void BotDriver::JumpClock(double seconds) { JumpDeviceClock(world_, calendar_, seconds); }

// Carries out one planned action, often only its first part: when the board is not up or a panel
// is open, that is dealt with and the planner decides again on the next step.
void BotDriver::Do(const Action& action, DataController& data, BoardController* board) {
  bool acted = true;
  Log::Info(std::string("Bot: ") + KindName(action.kind) + ": " + action.why);
  // Any other action breaks the row of short waits.
  if (action.kind != ActionKind::Wait) dueWaits_ = 0;
  switch (action.kind) {
    case ActionKind::Stuck: Finish(kStuck, "stuck on task " + action.task + ": " + action.why); return;
    case ActionKind::Wait:
      // A refill or a chest that is due by now but still not there may only be waiting for the
      // board to show it: a player closes the board and opens it again.
      if (action.seconds <= kDueWaitSeconds && ++dueWaits_ > kDueWaits && board) {
        dueWaits_ = 0;
        Log::Info("Bot: what it waits for is due but does not come; it closes the board and opens it again");
        // Only leaves the board here; ShowBoard brings it back when a later action needs it.
        ShowHome();
        return;
      }
      if (action.seconds > kDueWaitSeconds) dueWaits_ = 0;
      // The time passes by moving the calendar, not by running frames. A wait returns without
      // adding to actions_, so it does not use up the action limit.
      JumpClock(action.seconds);
      WaitFor(kAfterButton);
      misses_ = 0;
      return;
    case ActionKind::ClaimLevel: acted = ClaimLevel(); break;
    case ActionKind::FinishTask: acted = FinishTask(action.task); break;
    default:
      // Anything planned for the board needs it on screen. Showing it counts as an action, but the
      // planned one is not remembered and has to be planned again.
      if (!board) {
        acted = ShowBoard();
        break;
      }
      if (CloseOpenPanel()) break;
      // The print is moved out, so it can be used for one action only. It is paired with the
      // action here because from this point on a gesture is aimed at the board.
      if (triedPrint_) tried_ = Tried{action, *std::exchange(triedPrint_, std::nullopt)};
      switch (action.kind) {
        case ActionKind::Collect:
          ActOnItem(*board, action.from);
          WaitFor(kAfterTap);
          break;
        case ActionKind::TapProducer: {
          for (const ItemRef& item : OnBoard(data, board)) {
            if (item && item->Point && *item->Point == action.from) {
              // Stock and energy are read before the tap; CountLastAction needs the values from
              // before to see what the tap took.
              pendingTap_ = PendingTap{item, item->CurrentItemCandrop, data.Energy()};
            }
          }
          ActOnItem(*board, action.from);
          WaitFor(kAfterTap);
          break;
        }
        case ActionKind::OpenChest: {
          const IItem* selected = board->CurrentSelectedItem.get();
          const ItemRef record = selected ? selected->GetIngameItemData() : nullptr;
          // A chest is only selected here, and one already selected is not tapped again; the
          // opening is done by the button pressed in the follow-up.
          if (!(record && record->Point && *record->Point == action.from)) TapCell(*board, action.from);
          WaitFor(kAfterTap);
          followUp_ = [this] {
            if (!TapObject("BtnOpenChest")) ++misses_;
            WaitFor(kAfterTap);
          };
          break;
        }
        case ActionKind::TakeQueue:
          acted = TapObject("goInQueue") || TapObject("tfInQueue");
          WaitFor(kAfterButton);
          break;
        case ActionKind::TakeInventory:
          acted = TapObject("BtnInventory");
          WaitFor(kAfterButton);
          // The item is copied into the lambda because `action` is gone by the time the follow-up
          // runs. The cell is looked up only then, as the panel needs time to open.
          followUp_ = [this, item = action.item] {
            const InventoryItemController* cell = nullptr;
            for (const InventoryItemController* candidate : world_.FindObjectsOfType<InventoryItemController>()) {
              if (candidate->panel && candidate->iid && candidate->iid->ID == item) {
                cell = candidate;
                break;
              }
            }
            if (cell) {
              TapObject(cell->gameObject());
            } else {
              ++misses_;
            }
            WaitFor(kAfterButton);
          };
          break;
        case ActionKind::Merge: {
          IHolder* from = board->GetItemHolder(action.from);
          IHolder* to = board->GetItemHolder(action.to);
          if (!from || !to) {
            acted = false;
            break;
          }
          for (const ItemRef& item : OnBoard(data, board)) {
            if (item && item->Point && *item->Point == action.from && item->ID) {
              auto definition =
                  board->Model() ? board->Model()->Definition(*item->ID) : data.GetItemDataBase(*item->ID);
              // The expected result is worked out before the drag, while the item is still on its
              // cell. The board's own model is asked first, since an event board can have
              // definitions of its own.
              if (definition) pendingMerge_ = PendingMerge{action.to, NextInChain(*definition)};
            }
          }
          gestures_.Drag(input_.CanvasToScreen(from->GetTransform().WorldRect().centre()),
                         input_.CanvasToScreen(to->GetTransform().WorldRect().centre()));
          WaitFor(kAfterMerge);
          break;
        }
        // Storing is a drag from the item's slot onto the inventory button; without either of them
        // it counts as a miss.
        case ActionKind::Store: {
          IHolder* from = board->GetItemHolder(action.from);
          GameObject* bag = Active("BtnInventory");
          if (!from || !bag) {
            acted = false;
            break;
          }
          gestures_.Drag(input_.CanvasToScreen(from->GetTransform().WorldRect().centre()),
                         input_.CanvasToScreen(bag->WorldRect().centre()));
          WaitFor(kAfterMerge);
          break;
        }
        case ActionKind::Sell:
          TapCell(*board, action.from);
          WaitFor(kAfterTap);
          // Selling takes three steps: select, sell, confirm. Each press waits for the button that
          // the one before brings up, so they cannot be queued together.
          followUp_ = [this] {
            if (!TapObject("BtnSell2") && !TapObject("BtnSell")) {
              ++misses_;
              return;
            }
            WaitFor(kAfterTap);
            followUp_ = [this] {
              if (!TapObject("BtnSellConfirm")) ++misses_;
              WaitFor(kAfterTap);
            };
          };
          break;
        default: break;
      }
  }
  // Counted also when nothing could be pressed, so failing actions still move towards the limits
  // and let avoided actions lapse.
  ++actions_;
  if (!room_.empty()) record_.Room(room_).Actions += 1;
  if (acted) {
    // Any success clears the count; the run gives up only on more than kMaxMisses misses in a row.
    misses_ = 0;
  } else if (++misses_ > kMaxMisses) {
    Finish(kStuck, std::string("stuck: cannot ") + KindName(action.kind) + " (" + action.why + ") on this screen");
  } else {
    WaitFor(kAfterButton);
  }
}

// --- the limited-time event ---------------------------------------------------------------------

bool BotDriver::Covered(const char* name) const {
  const GameObject* button = Active(name);
  // An absent button is not called covered: false means "not shown" or "on top", so the press that
  // follows can still fail.
  if (!button) return false;
  const auto* events = world_.services().Get<platform::EventSystem>();
  const auto hits = events ? events->RaycastAll(input_.CanvasToScreen(button->WorldRect().centre()))
                           : std::vector<platform::RaycastResult>{};
  for (const GameObject* go = hits.empty() ? nullptr : hits.front().gameObject.get(); go; go = go->parent()) {
    // A hit on a child of the button counts as the button. No hit at all leaves the loop at once
    // and gives true, as for a button outside the visible area.
    if (go == button) return false;
  }
  return true;
}

// Ends a wait that began on the event board. Clearing homeWait_ lets the board be entered again,
// and the press count starts anew because the game has moved on.
void BotDriver::WaitAtHome(const std::string& why, double seconds) {
  Log::Info("Bot: " + why + "; it waits " + Hours(seconds) + " at home");
  JumpClock(seconds);
  homeWait_ = 0;
  eventPresses_ = 0;
  WaitFor(kAfterButton);
}

// The log line names what covers the target; the result only tells whether a panel could be
// closed.
bool BotDriver::UncoverAtHome(const std::string& why, const char* target) {
  if (const GameObject* button = Active(target)) {
    Log::Info("Bot: " + why + " (" + target + "): " + WhatIsOnTop(input_.CanvasToScreen(button->WorldRect().centre())));
  }
  return CloseOpenPanel();
}

// True means the run has been finished and the caller must return at once. 25 presses are let
// through and the 26th ends it. Reaching the event scene or waiting at home sets the count back to
// 0.
bool BotDriver::PressedTooOften(const char* word, const char* target, const char* state) {
  // Presses that neither enter the board nor end the run, over and over, lead nowhere; closing
  // what covers them in between does not count as getting anywhere.
  if (++eventPresses_ <= kMaxMisses) return false;
  Finish(kStuck, std::string("stuck on ") + word + " task " + EventTaskInNeed() + ": " + target + " leads nowhere" +
                     (state ? std::string(" (") + state + ")" : std::string()));
  return true;
}

// Shared end of the event and season steps: counts the action and the misses. On a miss the short
// wait here replaces the longer one the step may have set.
void BotDriver::CountHomeStep(bool acted, const char* word, const char* state) {
  ++actions_;
  if (acted) {
    misses_ = 0;
  } else if (++misses_ > kMaxMisses) {
    Finish(kStuck, std::string("stuck on ") + word + " task " + EventTaskInNeed() + ": the " + word +
                       " cannot be reached from this screen" +
                       (state ? std::string(" (") + state + ")" : std::string()));
  } else {
    WaitFor(kAfterButton);
  }
}

// Serves the messages only: the first open task with an ID, in the order the event holds them, or
// "no_task".
std::string BotDriver::EventTaskInNeed() const {
  EventDataManager* manager = EventDataManager::Instance(world_);
  if (!manager) return "no_task";
  const BaseEventDataController& event =
      limits_.untilSeason ? static_cast<const BaseEventDataController&>(manager->SeasonEvent()) : manager->GameEvent();
  for (const auto& task : event.ListGameCurrentTasks) {
    if (task && task->TaskID) return *task->TaskID;
  }
  return "no_task";
}

void BotDriver::EventStep(DataController& data, const std::string& scene) {
  (void)data;
  EventDataManager* manager = EventDataManager::Instance(world_);
  if (!manager) {
    WaitFor(0.5);
    return;
  }
  GameEventDataController& run = manager->GameEvent();
  const LimitedEventState state = run.State();
  // From the next step on, time is charged to the event's row and no longer to the room of the
  // main game.
  room_ = kEventRoom;
  if (state == LimitedEventState::Running || state == LimitedEventState::Over) {
    if (!record_.EventStarted) Log::Info("Bot: the event run has started");
    // Kept in the record and passed to the planner as home.started, so a later run still knows
    // that the event was begun.
    record_.EventStarted = true;
    if (run.Record()) record_.Room(room_).Level = run.LevelEvent();
  }
  bool acted = true;
  if (scene == "GamePlayEvent") {
    // Being on the event's scene shows that the presses at home led somewhere.
    eventPresses_ = 0;
    const GameplayEventController* board = GameplayEventController::Instance(world_);
    if (!board || !board->IsBoardBuilt()) {
      WaitFor(0.5);
      return;
    }
    const BaseEventDataController* event = board->Event();
    const bool tasksLeft = event && !event->ListGameCurrentTasks.empty();
    // The board is left for home: the run is over, its tasks are done, or it waits for time.
    if (state != LimitedEventState::Running || !tasksLeft || homeWait_ > 0) {
      // A panel is closed first and the back button pressed on a later step, since the panel could
      // lie over it.
      if (!CloseOpenPanel()) {
        acted = TapObject("goBtnBack");
        WaitFor(kAfterScreenChange);
      }
    } else {
      return;  // the board is played
    }
  } else {
    EventHome home;
    switch (state) {
      case LimitedEventState::Cooldown: home.run = EventRun::Cooldown; break;
      case LimitedEventState::Ready: home.run = EventRun::Ready; break;
      case LimitedEventState::Running: home.run = EventRun::Running; break;
      case LimitedEventState::Over: home.run = EventRun::Over; break;
    }
    home.started = record_.EventStarted;
    home.tasksLeft = !run.ListGameCurrentTasks.empty();
    home.tasksDone = run.Record() && !run.Record()->DoneTasks.empty();
    home.homeWait = homeWait_;
    home.runRemaining = run.RunRemaining();
    home.cooldownRemaining = run.CooldownRemaining();
    for (const PanelEventController* panel : world_.FindObjectsOfType<PanelEventController>()) {
      home.eventPanelOpen = home.eventPanelOpen || panel->gameObject().activeInHierarchy();
    }
    // One target is chosen for the moment and used both for the test whether it is covered and for
    // the press, so the two cannot disagree. An open confirmation comes before the button behind
    // it.
    const char* target = "goBtnEvent";
    if (home.eventPanelOpen && state == LimitedEventState::Ready) {
      target = Active("BtnConfirmYes") ? "BtnConfirmYes" : "BtnGo";
    }
    if (home.eventPanelOpen && state == LimitedEventState::Over) target = Active("BtnClaim") ? "BtnClaim" : "BtnOk";
    home.buttonCovered = Covered(target);
    const EventAction next = PlanEventHome(home);
    switch (next.move) {
      case EventMove::Done:
        record_.EventClaimed = true;
        Finish(0, "the event run was played and claimed at level " + std::to_string(record_.Room(room_).Level));
        return;
      case EventMove::Wait: WaitAtHome(next.why, next.seconds); break;
      case EventMove::ClosePanel: acted = UncoverAtHome(next.why, target); break;
      case EventMove::Start:
      case EventMove::Claim:
      case EventMove::PressEvent:
        if (PressedTooOften("event", target, ToString(state))) return;
        // If the event button is not on screen, the bot may still be on the main board, so it goes
        // home first and presses on a later step.
        acted = next.move == EventMove::PressEvent ? TapObject("goBtnEvent") || ShowHome() : TapObject(target);
        WaitFor(kAfterScreenChange);
        break;
    }
  }
  CountHomeStep(acted, "event", ToString(state));
}

// --- the season -------------------------------------------------------------------------------

void BotDriver::SeasonStep(DataController& data, const std::string& scene) {
  (void)data;
  EventDataManager* manager = EventDataManager::Instance(world_);
  if (!manager) {
    WaitFor(0.5);
    return;
  }
  GameSeasonEventDataController& season = manager->SeasonEvent();
  room_ = kSeasonRoom;
  // The row shows the season's own level; Step leaves this row out when it writes the player's
  // level.
  if (season.Record()) record_.Room(room_).Level = season.LevelEvent();
  bool acted = true;
  if (scene == kSeasonScene) {
    eventPresses_ = 0;
    const GameplayEventController* board = GameplayEventController::Instance(world_);
    if (!board || !board->IsBoardBuilt()) {
      WaitFor(0.5);
      return;
    }
    // The pass comes before the tasks and before going home, so that a reward or the goal itself
    // is not put off.
    if (SeasonPassStep()) return;
    if (finished_) return;
    if (season.ListGameCurrentTasks.empty()) {
      Finish(kStuck, "stuck on season task no_task: the season's tasks are done below level " +
                         std::to_string(kSeasonGoalLevel));
      return;
    }
    if (homeWait_ <= 0) return;  // the board is played
    if (!CloseOpenPanel()) {
      acted = TapObject("goBtnBack");
      WaitFor(kAfterScreenChange);
    }
  } else {
    SeasonHome home;
    const std::int64_t now = season.NowUtc();
    const std::vector<SeasonEventConfig>& schedule = season.seasonEventTimeConfigs;
    // A negative index means that no row of the schedule fits this moment; running and announced
    // then both stay false.
    if (const int index = FindSeasonRow(schedule, now); index >= 0) {
      const SeasonEventConfig* row = &schedule[static_cast<std::size_t>(index)];
      const int phase = SeasonPhaseAt(*row, now);
      home.running = phase == season_phase::kRunning;
      home.announced = phase == season_phase::kAnnounced;
      // The start minus now: a start at 1000 seen at 400 gives 600 still to wait.
      if (home.announced) home.startsIn = static_cast<double>(row->TimeStampUTCStart - now);
    }
    home.goalReached = record_.SeasonDone;
    home.homeWait = homeWait_;
    for (const events::HomeSeasonButton* button : world_.FindObjectsOfType<events::HomeSeasonButton>()) {
      const events::HalloweenPanelController* intro = button->Intro();
      home.introOpen = home.introOpen || (intro && intro->gameObject().activeInHierarchy());
    }
    // With the introduction open its own button is the next press, otherwise the season button at
    // home.
    const char* target = home.introOpen ? "BtnPlay" : "goBtnEventSS";
    home.buttonCovered = Covered(target);
    const SeasonAction next = PlanSeasonHome(home);
    switch (next.move) {
      case SeasonMove::Done:
        Finish(0, "the season reached level " + std::to_string(record_.Room(room_).Level) +
                      " with its free rewards claimed");
        return;
      case SeasonMove::NoSeason: Finish(kStuck, "stuck on season task " + EventTaskInNeed() + ": " + next.why); return;
      case SeasonMove::Wait: WaitAtHome(next.why, next.seconds); break;
      case SeasonMove::ClosePanel: acted = UncoverAtHome(next.why, target); break;
      case SeasonMove::PressSeason:
      case SeasonMove::PlayIntro:
        if (PressedTooOften("season", target)) return;
        acted = next.move == SeasonMove::PlayIntro ? TapObject("BtnPlay") : TapObject("goBtnEventSS") || ShowHome();
        WaitFor(kAfterScreenChange);
        break;
    }
  }
  CountHomeStep(acted, "season");
}

// True means the pass used this step; false leaves the turn to the board. It reads the pass afresh
// each time and makes one move.
bool BotDriver::SeasonPassStep() {
  const UIEventController* display = UIEventController::Instance(world_);
  const BattlePassController* button = display ? display->battlePass.get() : nullptr;
  std::optional<BattlePassDataController> pass = button ? button->Pass() : std::nullopt;
  if (!pass) return false;
  SeasonPass seen;
  seen.level = pass->BPLevel();
  seen.claimable = pass->ClaimableLevels(BPType::Free);
  // Levels already pressed in this run are handed over, so the planner can tell a reward that was
  // tried from a new one.
  seen.pressed = pressedFree_;
  const BattlePassPanelController* panel = button->Panel();
  // The same panel can also show the season before. That view does not count as the open pass but
  // as another panel, to be closed first.
  seen.passOpen = panel && panel->gameObject().activeInHierarchy() && !panel->ShowsLastSeason();
  const BattlePassBuyPanelController* buy = button->BuyPanel();
  seen.otherPanelOpen = (buy && buy->gameObject().activeInHierarchy()) ||
                        (panel && panel->gameObject().activeInHierarchy() && panel->ShowsLastSeason());
  const PassAction next = PlanSeasonPass(seen);
  switch (next.move) {
    case PassMove::Play: return false;
    case PassMove::Done:
      // Goes into the saved record, so the next season run ends at its first check.
      record_.SeasonDone = true;
      Finish(0, "the season reached level " + std::to_string(seen.level) + " with its free rewards up to level " +
                    std::to_string(kSeasonGoalLevel) + " claimed");
      return true;
    case PassMove::Stuck: Finish(kStuck, "stuck on season task " + EventTaskInNeed() + ": " + next.why); return true;
    case PassMove::ClosePass:
      Log::Info("Bot: " + next.why);
      if (!CloseOpenPanel()) ++misses_;
      break;
    case PassMove::OpenPass:
      Log::Info("Bot: " + next.why + "; it opens the pass");
      // Covered is false for a missing button too; the tap then fails and is counted as a miss.
      if (Covered("BattlePassButton")) {
        if (!CloseOpenPanel()) ++misses_;
      } else if (TapObject("BattlePassButton")) {
        WaitFor(kAfterScreenChange);
      } else {
        ++misses_;
      }
      break;
    case PassMove::Claim: {
      const BattlePassElementController* row = panel ? panel->Row(next.level) : nullptr;
      const platform::Button* reward = row ? row->goFree.get() : nullptr;
      if (!reward || !reward->gameObject().activeInHierarchy()) {
        ++misses_;  // the rows are still being made
        WaitFor(kAfterButton);
        break;
      }
      const std::string name = "goFree" + std::to_string(next.level);
      // The button is looked up by its name, such as "goFree12", while the press below uses the
      // object from the row, so the names of the rows have to keep this form.
      if (Covered(name.c_str())) {
        // The row lies outside the scroller's view: its rows are dragged towards it.
        if (++passDrags_ > kPassTries) {
          Finish(kStuck, "stuck on season task " + EventTaskInNeed() + ": " + name + " cannot be brought into view");
          return true;
        }
        ScrollPassTo(reward->gameObject());
        WaitFor(kAfterScreenChange);
        break;
      }
      // The count of drags belongs to one reward; once that reward is in view, the next one starts
      // from 0.
      passDrags_ = 0;
      Log::Info("Bot: " + next.why + " (" + name + ")");
      TapObject(reward->gameObject());
      // Noted at the press, before it is known whether the claim went through.
      pressedFree_.push_back(next.level);
      WaitFor(kAfterScreenChange);
      break;
    }
  }
  // Failed moves on the pass share misses_ with the rest of the bot, so they end the run by the
  // same limit.
  if (misses_ > kMaxMisses) {
    Finish(kStuck, "stuck on season task " + EventTaskInNeed() + ": the pass cannot be reached (" + next.why + ")");
  }
  ++actions_;
  return true;
}

void BotDriver::ScrollPassTo(const GameObject& button) {
  const GameObject* view = Active("PassView");
  if (!view) return;
  const Vec2 centre = view->WorldRect().centre();
  // Positive when the reward lies to the right of the view's centre.
  const double off = button.WorldRect().centre().x - centre.x;
  // A drag of at most half the view at a time, the way the rows would be swiped.
  const double reach = view->WorldRect().width / 2.0;
  // With a view 800 wide and a reward 1000 to the right, the step is cut to 400. The pointer then
  // goes from 200 right of the centre to 200 left of it, which pulls the rows 400 to the left. The
  // next step looks again and drags further if needed.
  const double step = std::clamp(off, -reach, reach);
  Log::Info("Bot: the pass's rows are dragged by " + std::to_string(std::lround(-step)));
  gestures_.Drag(input_.CanvasToScreen(Vec2{centre.x + step / 2.0, centre.y}),
                 input_.CanvasToScreen(Vec2{centre.x - step / 2.0, centre.y}));
}

// The event's counterpart of Snapshot: pieces, definitions and tasks come from the event, while
// energy is still the player's. It adds what the planner needs for containers: their recipes,
// their filled slots and which slot takes an item.
GameSnapshot BotDriver::EventSnapshot(DataController& data, BoardController& board, BaseEventDataController& event) {
  GameSnapshot game;
  game.now = board.Now();
  game.energy = data.Energy();
  // The event board's information bar sells what is not an oven; it has no inventory.
  game.sellingOpen = true;
  const BoardModel* model = board.Model();
  // Without a model the planner gets a snapshot with no pieces and no tasks.
  if (!model) return game;
  game.queued = static_cast<int>(model->Queue().size());
  game.define = [model](std::string_view id) { return model->Definition(std::string(id)).get(); };
  game.canMerge = [model](Point from, Point to) { return model->CanMerge(from, to); };
  game.containerSlot = [model](Point from, Point to) {
    ItemRef item, container;
    for (const ItemRef& record : model->OnBoard()) {
      if (!record || !record->Point) continue;
      if (*record->Point == from) item = record;
      if (*record->Point == to) container = record;
    }
    // -1 when either cell is empty or the item has no ID; otherwise the model decides which slot
    // takes it.
    return item && container && item->ID ? model->ContainerSlotFor(container, *item->ID) : -1;
  };
  // Covers each configured container, also those not on the board, so the planner can see that a
  // needed item comes out of one it has yet to make.
  for (const ItemType8Config& config : event.ItemType8Configs) {
    if (!config.ItemID) continue;
    for (const ItemType8Receipt& recipe : config.Receipts) {
      if (recipe.Final) game.containerMakes[*config.ItemID].push_back(*recipe.Final);
    }
  }
  for (const ItemRef& item : model->OnBoard()) {
    if (!item || !item->ID || !item->Point) continue;
    BoardPiece piece{.id = *item->ID,
                     .cell = *item->Point,
                     .status = item->ITEM_STATUS,
                     .stock = item->CurrentItemCandrop,
                     .unlockStart = item->UnlockStart};
    if (const ItemDataBase* definition = game.define(*item->ID); definition && definition->StackRecharge > 0) {
      piece.refillAt = item->DropItemTimeStamp + definition->StackRecharge;
      piece.refills = true;
    }
    // Only containers have such an entry; other pieces keep empty recipes and slots.
    if (const ItemType8Config* recipes = event.GetType8Config(*item->ID)) {
      for (const ItemType8Receipt& recipe : recipes->Receipts) {
        if (recipe.Final) piece.recipes.push_back({*recipe.Final, recipe.Source});
      }
      if (item->Type8SlotIDs) {
        piece.slots.assign(item->Type8SlotIDs->begin(), item->Type8SlotIDs->end());
      }
    }
    game.board.push_back(std::move(piece));
  }
  std::vector<std::pair<int, OpenTask>> scored;
  for (const auto& task : event.ListGameCurrentTasks) {
    if (!task || !task->TaskID) continue;
    OpenTask open{.id = *task->TaskID, .kind = task->TaskType};
    for (const KeyValue& condition : task->CompleteCondition) {
      const auto count = condition.GetValueToInt();
      if (condition.Key) open.needs.push_back({*condition.Key, count ? std::max(1, *count) : 1});
    }
    const int score = event.IsCompleteTask(open.id);
    open.finishable = score == BaseEventDataController::kFinishable;
    scored.emplace_back(score, std::move(open));
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [score, task] : scored) game.tasks.push_back(std::move(task));
  return game;
}

bool BotDriver::FinishEventTask(const std::string& taskID) {
  bool panelOpen = false;
  for (TaskEvent1ItemController* row : world_.FindObjectsOfType<TaskEvent1ItemController>()) {
    // Hidden rows are skipped, else a closed panel would pass for an open one and closing
    // something else would count as a failure.
    if (!row->gameObject().activeInHierarchy()) continue;
    panelOpen = true;
    if (!row->gameTask || row->gameTask->TaskID != taskID) continue;
    GameObject* finish = row->BtnFinish.get();
    if (!finish || !finish->activeInHierarchy()) continue;
    Log::Info("Bot: press BtnFinish of event task " + taskID);
    TapObject(*finish);
    // Step looks this task up in the event's or the season's record before it plans again.
    finishing_ = Finishing{taskID, world_.time().clock().Now()};
    WaitFor(kAfterFinish);
    return true;
  }
  if (CloseOpenPanel()) return !panelOpen;
  if (!TapObject("BtnTaskEvent")) return false;
  WaitFor(kAfterButton);
  return true;
}

}  // namespace bot

// Null unless the run has both a calendar of its own and a bot record, which App::Init makes for a
// headless bot run. The driver keeps references to parts of the App, so it must go before the App
// does.
std::unique_ptr<bot::BotDriver> StartBot(App& app, platform::Input& input, platform::ScriptedInputSource& pointer) {
  if (!app.runClock() || !app.botRecord()) return nullptr;
  const Options& options = app.options();
  return std::make_unique<bot::BotDriver>(
      app.world(), input, pointer, *app.runClock(), *app.botRecord(), app.dataFolder().root(),
      bot::BotLimits{options.botActions, options.botHours, options.botUntilEvent, options.botUntilSeason});
}

}  // namespace lumidell::app
