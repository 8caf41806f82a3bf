#pragma once
// The scripts of `lumidell --play FILE`: one command a line, "#" starts a comment, blank lines
// are skipped. Words are separated by spaces or tabs.
//
//   wait S                     S seconds of game time (0 to 86400)
//   waitgone NAME S            frames until no active object is called NAME (a log-in's
//                              overlay, answered by a server in real time); fails after S
//                              seconds of game time
//   advance D                  the device clock jumps D ahead (90s, 90m, 72h, 3d; up to 400 days)
//                              as for a player who put the game away and comes back
//   tap X Y                    canvas coordinates, 0..1080 x 0..1920, y upwards
//   drag X1 Y1 X2 Y2
//   tapcell C R                a board cell: column 0..6, row 0..8 (the save's "C_R")
//   dragcell C1 R1 C2 R2
//   dragcellto C R NAME        from a cell onto the first active object called NAME
//   tapname NAME               the first active object called NAME, at its centre
//   taptutorial                the tap area of the tutorial step on screen
//   dragtutorial               along the hand of the drill on screen, from its start to its end
//   typein NAME TEXT           TEXT (the rest of the line, blanks at its ends dropped) into the
//                              input field of the first active object called NAME
//   key NAME                   one key press as the keyboard gives it: escape, tab, return,
//                              backspace, delete, space, left, right, up, down, home, end
//   resize W H                 the window's drawing size in pixels (100..4096 each); off-screen
//                              the picture's size: the canvas is letterboxed into it
//   screenshot PATH            the next frame as a PNG
//   expect KEY VALUE           energy, gold, gem, level, exp (whole numbers), scene NAME,
//                              cell C R ID|empty, task ID done|current|waiting,
//                              furniture ID locked|1|2|3 (the slot's chosen style, counted from 1
//                              as task furniture ids count it)
//                              music playing|stopped (the music source of the audio back-end),
//                              tutorial ID|none (the step on screen: its id, or PlayHint or
//                              CoreLoop for the hints)
//                              text NAME TEXT (the first text on or under the first active object
//                              called NAME shows TEXT, the rest of the line)
//
// The whole text is read before anything plays, so a mistake anywhere stops the run at once,
// naming its line.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/tools/point.h"
#include "platform/base/result.h"
#include "platform/engine/geometry.h"
#include "platform/ui/input_event.h"

namespace lumidell::app {

namespace play {

// A wait this long is a typo, not a test: even headless it would run for hours.
inline constexpr double kMaxWaitSeconds = 86400.0;
inline constexpr double kMaxAdvanceSeconds = 400.0 * 86400.0;
// Scripts are written by hand; anything larger is not one.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

struct Wait {
  double seconds = 0.0;
};
struct WaitGone {
  std::string name;
  double seconds = 0.0;
};
struct Advance {
  double seconds = 0.0;
};
struct Tap {
  platform::Vec2 at;
};
struct Drag {
  platform::Vec2 from;
  platform::Vec2 to;
};
struct TapCell {
  Point cell;
};
struct DragCell {
  Point from;
  Point to;
};
struct DragCellTo {
  Point from;
  std::string target;
};
struct TapName {
  std::string name;
};
struct TapTutorial {};
struct DragTutorial {};
struct TypeIn {
  std::string name;
  std::string text;
};
struct KeyPress {
  platform::Key key = platform::Key::Unknown;
};
inline constexpr int kMinOutputSide = 100;
inline constexpr int kMaxOutputSide = 4096;
struct Resize {
  int width = 0;
  int height = 0;
};
struct Screenshot {
  std::string path;
};

enum class ExpectKey { Energy, Gold, Gem, Level, Exp, Scene, Cell, Task, Furniture, Music, Tutorial, Text };
struct Expect {
  ExpectKey key = ExpectKey::Energy;
  long long number = 0;  // the numeric keys
  std::string text;      // scene: its name; cell: an item id or "empty"; task, furniture: the state;
                         // tutorial: the step id or "none"
  Point cell;            // cell
  std::string id;        // task, furniture: the id; text: the object's name
};

using Action = std::variant<Wait, WaitGone, Advance, Tap, Drag, TapCell, DragCell, DragCellTo, TapName, TapTutorial,
                            DragTutorial, TypeIn, KeyPress, Resize, Screenshot, Expect>;

struct Command {
  int line = 0;  // from 1
  Action action;
};

}  // namespace play

struct PlayScript {
  std::vector<play::Command> commands;
  bool TakesPictures() const;
};

// A bad line gives an error "line N: what is wrong"; ErrorKind::Invalid.
platform::Result<PlayScript> ParsePlayScript(std::string_view text);

// "90s", "90m", "72h", "3d", "1.5h": a number above 0 and its unit, as seconds; nullopt when it
// is not one or beyond kMaxAdvanceSeconds.
std::optional<double> ParseDuration(std::string_view text);

// The key as written in scripts ("energy", "cell", ...).
const char* ExpectKeyName(play::ExpectKey key);

}  // namespace lumidell::app
