/*
 * Runs a script's commands against the live game, one after another, from a call made after each
 * frame. AfterFrame first works off what the last command left pending (queued gesture frames, a
 * timed wait, an object that must disappear, a picture being saved) and then passes the next
 * command to Start, which acts at once or sets up one of those pending states. Lookups turn cells
 * and object names into screen points, and Check compares game state with what the script expects.
 * Errors go through Fail, which ends the script for good and keeps the message that exitCode
 * reads.
 */
#include "app/script_player.h"

#include <type_traits>

#include "board/board_controller.h"
#include "board/iholder.h"
#include "core/data/data_controller.h"
#include "core/data/deco_records.h"
#include "events/tutorial/event_tutorial.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_controller.h"
#include "events/tutorial/tutorial_templates.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/log.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace lumidell::app {

using namespace play;
using platform::InputEvent;
using platform::Vec2;

namespace {

std::string CellName(Point cell) { return std::to_string(cell.X) + " " + std::to_string(cell.Y); }

// A slot's style as scripts write it: read from the save without making a record, since a
// record made in the wrong room would keep that room from ever counting as finished. No record
// is a locked slot.
std::string FurnitureStyle(const GameData& game, const std::string& id) {
  // Null houses, rooms and furniture entries are skipped, and the first entry with the id decides.
  for (const auto& house : game.GameDecoHouses) {
    if (!house || !house->Rooms) continue;
    for (const auto& room : *house->Rooms) {
      if (!room || !room->Furniture) continue;
      for (const auto& furniture : *room->Furniture) {
        if (!furniture || furniture->ID != id) continue;
        const int status = furniture->Status;
        if (status == FurnitureData::kLocked) return "locked";
        // The save counts styles from 0 and scripts from 1: status 0 reads as "1" and status 2 as
        // "3". Other values are spelled out below, so a failed expectation shows the raw number.
        if (status >= 0 && status <= 2) return std::to_string(status + 1);
        return "status " + std::to_string(status);
      }
    }
  }
  return "locked";
}

// The main board a player would be touching: an event board hidden behind it does not count.
BoardController* BoardInPlay(const platform::World& world) {
  for (BoardController* board : world.FindObjectsOfType<BoardController>()) {
    if (board->IsInGamePlay()) return board;
  }
  return nullptr;
}

}  // namespace

// The device's events go into a scratch list that is emptied on each poll, so it cannot grow over
// a long run; only the script's events reach the caller. A null device is allowed.
void PlayInputSource::Poll(std::vector<InputEvent>& events) {
  dropped_.clear();
  if (device_) device_->Poll(dropped_);
  script_.Poll(events);
}

// The world, input and pointer are held by reference and must outlive the player. A null capture
// is allowed and makes only the screenshot command fail.
ScriptPlayer::ScriptPlayer(PlayScript script, platform::World& world, platform::Input& input,
                           platform::ScriptedInputSource& pointer, IFrameCapture* capture, RealTimePace pace)
    : script_(std::move(script)),
      world_(world),
      input_(input),
      pointer_(pointer),
      capture_(capture),
      pace_(std::move(pace)) {}

// This is the world's clock, not real time, so with a stepped clock a wait lasts a number of
// frames rather than real seconds.
double ScriptPlayer::Now() const { return world_.time().clock().Now(); }

// Returns false in every case, so that callers can fail and leave in one statement. Pending work
// is dropped, and the non-empty message is what turns exitCode into kRunFailed.
bool ScriptPlayer::Fail(int line, const std::string& why) {
  failure_ = "script line " + std::to_string(line) + ": " + why;
  platform::Log::Error(failure_);
  finished_ = true;
  gestures_.clear();
  waitUntil_.reset();
  waitGone_.reset();
  capturing_.reset();
  return false;
}

void ScriptPlayer::RunEnded() {
  if (finished_) return;
  // A script without commands has nothing left undone, so it counts as played through even if no
  // frame ever ran.
  if (script_.commands.empty()) {
    finished_ = true;
    return;
  }
  // line_ is still 0 when no command has started; the first command's line is named then.
  Fail(line_ != 0 ? line_ : script_.commands.front().line, "the run ended before the script did");
}

bool ScriptPlayer::AfterFrame() {
  if (finished_) return false;
  // Each pass either waits for a later frame or starts the next command, so this ends after
  // at most one pass per remaining command.
  for (;;) {
    // One batch goes out per frame, and nothing else is looked at until the queue is empty. The
    // command after a tap therefore starts only once the release has been handed over.
    if (gestures_.Flush(pointer_)) return true;
    if (waitUntil_) {
      // A clock that adds up frame steps can land a hair below the target; the tolerance keeps
      // that from costing one more frame.
      if (Now() < *waitUntil_ - platform::FrameTime::kEpsilon) return true;
      waitUntil_.reset();
    }
    if (waitGone_) {
      // The object is looked for before the time is checked, so one that goes away just as the
      // limit passes still counts as gone. With a limit of 0 seconds an object that is still there
      // fails at once.
      if (world_.FindActiveObject(waitGone_->name)) {
        if (Now() < waitGone_->until) {
          KeepRealTimePace(*waitGone_);
          return true;
        }
        return Fail(line_, "'" + waitGone_->name + "' is still there");
      }
      waitGone_.reset();
    }
    if (capturing_) {
      if (!capturing_->result->has_value()) {
        // The check made in the pass that starts the capture counts as the first. With
        // kCaptureFrames at 10 the eleventh check fails, which is ten frames after the command.
        if (++capturing_->frames > kCaptureFrames) return Fail(line_, "no frame was drawn for the screenshot");
        return true;
      }
      // Copied out first, because the reset may free the shared result.
      const platform::Status saved = **capturing_->result;
      capturing_.reset();
      if (!saved) return Fail(line_, "the screenshot was not saved: " + saved.message());
    }
    // Tested only after the pending work above, so a closing tap is released and a closing
    // screenshot is saved before the script counts as finished.
    if (next_ >= script_.commands.size()) {
      finished_ = true;
      return false;
    }
    // next_ moves on before the command runs, and line_ stays on it so that a wait failing some
    // frames later still names the right line.
    const Command& command = script_.commands[next_++];
    line_ = command.line;
    // A command that leaves nothing pending is followed by the next one in the same frame: three
    // expectations in a row all see the same state of the game.
    if (!Start(command)) return false;
  }
}

// Keeps a stepped clock from using up the time limit faster than real time passes. If 5 game
// seconds have gone by since the wait began but only 2 real ones, it sleeps for 3; if real time is
// level or ahead, it does not sleep. Without a clock or a sleep function there is no pacing.
void ScriptPlayer::KeepRealTimePace(const PendingGone& gone) {
  if (!pace_.clock || !pace_.sleep) return;
  const double ahead = (Now() - gone.gameStart) - (pace_.clock->Now() - gone.realStart);
  if (ahead > 0.0) pace_.sleep(ahead);
}

void ScriptPlayer::QueueTap(Vec2 screen) { gestures_.Tap(screen); }

void ScriptPlayer::QueueDrag(Vec2 from, Vec2 to) { gestures_.Drag(from, to); }

// An empty result means that Fail has already recorded the reason, so callers just return false.
// The point is the middle of the slot, turned from canvas into screen coordinates because gestures
// are queued in the latter.
std::optional<Vec2> ScriptPlayer::CellOnScreen(int line, Point cell) {
  BoardController* board = BoardInPlay(world_);
  if (!board) {
    Fail(line, "no board is on screen");
    return std::nullopt;
  }
  IHolder* slot = board->GetItemHolder(cell);
  // A slot that exists but is inactive is refused too, since a tap there would land on whatever
  // else is on screen.
  if (!slot || !slot->GetTransform().activeInHierarchy()) {
    Fail(line, "the board has no slot on screen at cell " + CellName(cell));
    return std::nullopt;
  }
  return input_.CanvasToScreen(slot->GetTransform().WorldRect().centre());
}

// Follows the same contract as CellOnScreen: on an empty result the script has already failed.
std::optional<Vec2> ScriptPlayer::ObjectOnScreen(int line, const std::string& name) {
  platform::GameObject* go = world_.FindActiveObject(name);
  if (!go) {
    Fail(line, "no active object is called '" + name + "'");
    return std::nullopt;
  }
  return input_.CanvasToScreen(go->WorldRect().centre());
}

// The text goes in as a finished edit would leave it, limit and notifications included. It is
// never echoed: it may be a password.
bool ScriptPlayer::TypeInto(int line, const TypeIn& typeIn) {
  platform::GameObject* go = world_.FindActiveObject(typeIn.name);
  if (!go) return Fail(line, "no active object is called '" + typeIn.name + "'");
  auto* field = go->GetComponent<platform::InputField>();
  // A field that a player could not edit at this moment is refused, so a script cannot get past a
  // disabled form.
  if (!field || !field->isActiveAndEnabled() || !field->IsInteractable()) {
    return Fail(line, "'" + typeIn.name + "' has no input field that takes text");
  }
  field->SetText(typeIn.text);
  // Sends the text read back from the field rather than the script's own, so listeners get what
  // the field kept after its limit.
  field->onEndEdit.Emit(field->text());
  return true;
}

// Every key is reduced to a text in found and compared with wanted in one place at the end.
// Branches return early only when there is nothing to read the value from.
bool ScriptPlayer::Check(int line, const Expect& expect) {
  std::string found;
  std::string wanted = expect.text;
  DataController* data = DataController::Instance(world_);
  const bool loaded = data && data->HasLoadedData();
  if (expect.key == ExpectKey::Scene) {
    found = world_.scenes().GetActiveScene().name();
  } else if (expect.key == ExpectKey::Cell) {
    // The board on screen edits its record's list in place; without one, the player's own.
    BoardController* board = BoardInPlay(world_);
    // A board whose list pointer is null is treated like no board, so the loaded player's list is
    // used if there is one.
    const std::vector<ItemRef>* records = board && board->IIDOnBoard ? board->IIDOnBoard
                                          : loaded                   ? &data->GetGameData().IIDOnBoard
                                                                     : nullptr;
    if (!records) return Fail(line, "no board is on screen and no player is loaded to read the cell from");
    // Stays "empty" when no record lies on the cell. A record without an ID gives an empty text
    // instead, which is not the same answer. The first record on the cell decides.
    found = "empty";
    for (const ItemRef& record : *records) {
      if (record && record->Point && *record->Point == expect.cell) {
        found = record->ID.value_or("");
        break;
      }
    }
  } else if (expect.key == ExpectKey::Tutorial) {
    const events::TutorialController* tutorial = events::TutorialController::Instance(world_);
    found = tutorial ? tutorial->ShownStep() : "none";
    // The event scenes have their own tutorial.
    if (const events::EventTutorial* event = tutorial ? nullptr : events::EventTutorial::Instance(world_)) {
      found = event->ShownStep();
    }
  } else if (expect.key == ExpectKey::Text) {
    platform::GameObject* go = world_.FindActiveObject(expect.id);
    if (!go) return Fail(line, "no active object is called '" + expect.id + "'");
    // The search includes children, so a script can name a button and read the label inside it.
    const auto* text = go->GetComponentInChildren<platform::Text>();
    if (!text) return Fail(line, "'" + expect.id + "' shows no text");
    found = text->text();
  } else if (expect.key == ExpectKey::Music) {
    const platform::IAudioBackend* audio = platform::WorldAudio::Of(world_);
    if (!audio) return Fail(line, "the run has no audio back-end");
    found = audio->isMusicPlaying() ? "playing" : "stopped";
  } else if (expect.key == ExpectKey::Task || expect.key == ExpectKey::Furniture) {
    if (!loaded) return Fail(line, std::string("no player is loaded to read ") + ExpectKeyName(expect.key) + " from");
    if (expect.key == ExpectKey::Furniture) {
      found = FurnitureStyle(data->GetGameData(), expect.id);
    } else {
      // Done is asked before current. An id that is neither reads as "waiting", so a mistyped task
      // id gives that answer too rather than an error.
      found = data->IsDoneTask(expect.id) ? "done" : data->IsInCurrentTask(expect.id) ? "current" : "waiting";
    }
  } else {
    if (!loaded) return Fail(line, std::string("no player is loaded to read ") + ExpectKeyName(expect.key) + " from");
    long long value = 0;
    switch (expect.key) {
      case ExpectKey::Energy: value = data->Energy(); break;
      case ExpectKey::Gold: value = data->Gold(); break;
      case ExpectKey::Gem: value = data->Gem(); break;
      case ExpectKey::Level: value = data->Level(); break;
      // Keys without a branch of their own end up here. A new ExpectKey needs its own case, or it
      // would be compared with the player's EXP.
      default: value = data->EXP(); break;
    }
    found = std::to_string(value);
    // Both sides are printed from numbers, so the way the script wrote the number cannot make
    // equal values differ.
    wanted = std::to_string(expect.number);
  }
  if (found == wanted) return true;
  std::string what = ExpectKeyName(expect.key);
  if (expect.key == ExpectKey::Cell) what += " " + CellName(expect.cell);
  if (expect.key == ExpectKey::Task || expect.key == ExpectKey::Furniture) what += " " + expect.id;
  return Fail(line, "expected " + what + " " + wanted + ", found " + found);
}

// True means that the command was started, not that its effect is over: gestures, waits and
// captures are finished by later passes of AfterFrame.
bool ScriptPlayer::Start(const Command& command) {
  const int line = command.line;
  // An action type without a branch below would do nothing and still report success, so a new
  // command has to be added here as well.
  return std::visit(
      [&](const auto& a) -> bool {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, Wait>) {
          waitUntil_ = Now() + a.seconds;
        } else if constexpr (std::is_same_v<A, Advance>) {
          // Fails both when no clock function was set and when the one that was set refuses.
          if (!advance_ || !advance_(a.seconds)) return Fail(line, "advance needs a headless run");
          // The game's clock ticks once a second: one tick later it has caught up.
          waitUntil_ = Now() + 1.0;
        } else if constexpr (std::is_same_v<A, WaitGone>) {
          // Both clocks are read at the start so that KeepRealTimePace can compare how far each
          // has moved. The 0.0 used without a real clock is not read, as pacing returns early
          // then.
          waitGone_ = PendingGone{a.name, Now() + a.seconds, Now(), pace_.clock ? pace_.clock->Now() : 0.0};
        } else if constexpr (std::is_same_v<A, Tap>) {
          QueueTap(input_.CanvasToScreen(a.at));
        } else if constexpr (std::is_same_v<A, Drag>) {
          QueueDrag(input_.CanvasToScreen(a.from), input_.CanvasToScreen(a.to));
        } else if constexpr (std::is_same_v<A, TapCell>) {
          auto at = CellOnScreen(line, a.cell);
          if (!at) return false;
          QueueTap(*at);
        } else if constexpr (std::is_same_v<A, DragCell>) {
          auto from = CellOnScreen(line, a.from);
          // The second place is looked up only if the first was found; otherwise a second failure
          // would overwrite the message of the first.
          auto to = from ? CellOnScreen(line, a.to) : std::nullopt;
          if (!to) return false;
          QueueDrag(*from, *to);
        } else if constexpr (std::is_same_v<A, DragCellTo>) {
          auto from = CellOnScreen(line, a.from);
          auto to = from ? ObjectOnScreen(line, a.target) : std::nullopt;
          if (!to) return false;
          QueueDrag(*from, *to);
        } else if constexpr (std::is_same_v<A, TapName>) {
          auto at = ObjectOnScreen(line, a.name);
          if (!at) return false;
          QueueTap(*at);
        } else if constexpr (std::is_same_v<A, TapTutorial>) {
          // The overlay's own tap point (its hole once the highlight is placed), else the story's
          // or the picture's tap area.
          std::optional<platform::Vec3> point;
          // A shown tutorial may have no tap point, so the fallback below tests the point and not
          // the tutorial.
          if (const events::SimpleTutorial* shown = events::FindShownSimpleTutorial(world_)) point = shown->tapPoint();
          if (!point) {
            platform::GameObject* area = events::FindTutorialTapArea(world_);
            if (!area || !area->activeInHierarchy()) return Fail(line, "no tutorial step with a tap area is on screen");
            const Vec2 c = area->WorldRect().centre();
            point = platform::Vec3{c.x, c.y, 0.0};
          }
          QueueTap(input_.CanvasToScreen({point->x, point->y}));
        } else if constexpr (std::is_same_v<A, DragTutorial>) {
          const events::SimpleTutorial* shown = events::FindShownSimpleTutorial(world_);
          // The drag follows the path of the tutorial's hand from its first point to its second,
          // so the script needs no coordinates.
          const auto path = shown ? shown->handPath() : std::nullopt;
          if (!path) return Fail(line, "no tutorial step with a hand is on screen");
          QueueDrag(input_.CanvasToScreen({path->first.x, path->first.y}),
                    input_.CanvasToScreen({path->second.x, path->second.y}));
        } else if constexpr (std::is_same_v<A, TypeIn>) {
          return TypeInto(line, a);
        } else if constexpr (std::is_same_v<A, KeyPress>) {
          // Goes straight to the scripted source and not through the gesture queue, so the script
          // does not wait a frame for it.
          pointer_.PressKey(a.key);
        } else if constexpr (std::is_same_v<A, Resize>) {
          // This is the renderer that the presentation registers on the world; the null check
          // covers a run without one.
          platform::IRenderer* renderer = world_.services().Get<platform::IRenderer>();
          if (!renderer) return Fail(line, "this run has no output to resize");
          if (platform::Status resized = renderer->SetOutputSize(a.width, a.height); !resized) {
            return Fail(line, "the output was not resized: " + resized.message());
          }
        } else if constexpr (std::is_same_v<A, Screenshot>) {
          if (!capture_) return Fail(line, "this run draws no pictures");
          // The result is shared with the callback, so if the script fails before the picture is
          // written, the late answer still has somewhere to go.
          auto result = std::make_shared<std::optional<platform::Status>>();
          capture_->CaptureNextFrame(a.path, [result](platform::Status saved) { *result = std::move(saved); });
          capturing_ = PendingCapture{result, 0};
        } else if constexpr (std::is_same_v<A, Expect>) {
          return Check(line, a);
        }
        return true;
      },
      command.action);
}

}  // namespace lumidell::app
