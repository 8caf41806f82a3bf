/*
 * Turns the text of a play script into a list of typed actions, or into one error that names the
 * first bad line. ParsePlayScript cuts the text into lines and words and hands each non-blank line
 * to ReadLine, which picks the action by its first word and leaves the longer forms to ReadExpect
 * and ReadTypeIn. They share a LineReader, which holds the line's arguments and its first fault.
 * Until an action is built, words are views into the script text; names and texts are then copied
 * into strings, so the finished script does not depend on that text.
 */
#include "app/play_script.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "core/data/deco_ids.h"
#include "core/data/game_rules.h"
#include "core/data/item_id.h"
#include "platform/render/canvas_viewport.h"

namespace lumidell::app {

using namespace play;

namespace {

// A script's words go into messages on the console and in the log: keep them short and
// printable, whatever the file held.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kShown = 40;
  std::string out = "'";
  for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
    // Without the cast, a byte of 0x80 or more would be negative where char is signed, compare
    // below 0x20 and turn every UTF-8 letter into question marks.
    const unsigned char c = static_cast<unsigned char>(word[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  }
  if (word.size() > kShown) out += "...";
  return out + "'";
}

// Runs of blanks count as one separator, and a carriage return is a blank too, so files with
// Windows line ends read the same. The views point into the line itself; ParsePlayScript relies on
// that to work out where the command word sits.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > i) words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// Plain decimal numbers only: from_chars takes no sign of "+", no blanks, no hex.
std::optional<double> Number(std::string_view word) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
  // The end check refuses a number with something after it, such as "12x". from_chars also reads
  // "inf" and "nan", and a NaN would slip through the callers' range checks, because each
  // comparison with it is false.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Negative numbers are accepted here, so callers with a lower limit check it themselves. A
// fraction such as "1.5" fails because reading stops at the point, and a value too large for long
// long fails through the error code.
std::optional<long long> Whole(std::string_view word) {
  long long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// One line's reading: the words after the command, and the first thing wrong with them.
class LineReader {
 public:
  LineReader(std::string_view command, std::vector<std::string_view> args)
      : command_(command), args_(std::move(args)) {}
  // For messages about the form of a sub-command ("expect cell").
  void SetCommand(std::string command) { command_ = std::move(command); }

  // Call this before reading arguments by index: Arg, CanvasPoint and Cell do not check that the
  // index exists.
  bool Count(std::size_t n, const char* form) {
    if (args_.size() == n) return true;
    Fail(command_ + " takes " + form);
    return false;
  }

  // Reads two arguments, at and at + 1, and both limits are inclusive. The check uses
  // kReferenceCanvasSize while the messages spell the limits out, so the two have to change
  // together.
  std::optional<platform::Vec2> CanvasPoint(std::size_t at) {
    const auto x = Number(args_[at]);
    const auto y = Number(args_[at + 1]);
    const platform::Vec2 size = platform::kReferenceCanvasSize;
    if (!x || *x < 0.0 || *x > size.x) return Fail("x must be a number from 0 to 1080, not " + Quoted(args_[at]));
    if (!y || *y < 0.0 || *y > size.y) return Fail("y must be a number from 0 to 1920, not " + Quoted(args_[at + 1]));
    return platform::Vec2{*x, *y};
  }

  // The upper limits are exclusive, unlike those of CanvasPoint, since cells are counted from 0.
  // The range is checked before the cast to int, so a huge number is refused instead of being cut
  // down to a valid cell.
  std::optional<Point> Cell(std::size_t at) {
    const auto c = Whole(args_[at]);
    const auto r = Whole(args_[at + 1]);
    if (!c || *c < 0 || *c >= rules::kBoardColumns) return Fail("the column must be 0 to 6, not " + Quoted(args_[at]));
    if (!r || *r < 0 || *r >= rules::kBoardRows) return Fail("the row must be 0 to 8, not " + Quoted(args_[at + 1]));
    return Point(static_cast<int>(*c), static_cast<int>(*r));
  }

  std::string_view Arg(std::size_t at) const { return args_[at]; }
  const std::string& error() const { return error_; }

  // Keeps the first message and ignores later ones. The nullopt result lets a reader of any
  // optional type record the fault and leave in one return statement.
  std::nullopt_t Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return std::nullopt;
  }

 private:
  // An owned string, because SetCommand replaces it with a name built on the spot.
  std::string command_;
  std::vector<std::string_view> args_;
  std::string error_;
};

// Has to treat the same characters as blanks as Words does. ReadExpect and ReadTypeIn trim and
// then drop a word by its length, which cuts in the right place only if both agree on where that
// word starts.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The key is argument 0, so the counts below include it: "expect cell 3 4 1_1_2" has four
// arguments, with the cell at 1 and 2 and the id at 3.
std::optional<Action> ReadExpect(LineReader& in, std::size_t argCount, std::string_view rest) {
  if (argCount < 2) return in.Fail("expect takes a key and a value: expect energy 100, expect cell 3 4 1_1_2");
  const std::string_view key = in.Arg(0);
  // From here on a wrong count is reported under the longer name, for example "expect cell takes
  // ...".
  in.SetCommand("expect " + std::string(key));
  if (key == "scene") {
    if (!in.Count(2, "a scene name: expect scene GamePlay")) return std::nullopt;
    return Expect{.key = ExpectKey::Scene, .text = std::string(in.Arg(1))};
  }
  if (key == "cell") {
    if (!in.Count(4, "a cell and an item id or 'empty': expect cell 3 4 1_1_2")) return std::nullopt;
    const auto cell = in.Cell(1);
    if (!cell) return std::nullopt;
    const std::string_view id = in.Arg(3);
    // The id is only checked for its form here; the action keeps the text as written, so "empty"
    // and a real id travel in the same field.
    if (id != "empty" && !ParseItemId(id)) return in.Fail("an item id is three numbers like 1_1_2, not " + Quoted(id));
    return Expect{.key = ExpectKey::Cell, .text = std::string(id), .cell = *cell};
  }
  if (key == "task") {
    if (!in.Count(3, "a task id and done, current or waiting: expect task 0_1_1 done")) return std::nullopt;
    const std::string_view id = in.Arg(1);
    const std::string_view state = in.Arg(2);
    // Task ids have the same three-number form as item ids, so the same parser checks them.
    if (!ParseItemId(id)) return in.Fail("a task id is three numbers like 0_1_1, not " + Quoted(id));
    if (state != "done" && state != "current" && state != "waiting") {
      return in.Fail("a task is done, current or waiting, not " + Quoted(state));
    }
    return Expect{.key = ExpectKey::Task, .text = std::string(state), .id = std::string(id)};
  }
  if (key == "furniture") {
    if (!in.Count(3, "a slot id and locked, 1, 2 or 3: expect furniture CH0_ROOM0_1 1")) return std::nullopt;
    const std::string_view id = in.Arg(1);
    const std::string_view style = in.Arg(2);
    if (!ParseFurnitureId(id)) return in.Fail("a slot id is like CH0_ROOM0_1, not " + Quoted(id));
    if (style != "locked" && style != "1" && style != "2" && style != "3") {
      return in.Fail("a slot's style is locked, 1, 2 or 3, not " + Quoted(style));
    }
    return Expect{.key = ExpectKey::Furniture, .text = std::string(style), .id = std::string(id)};
  }
  if (key == "text") {
    // The text is the rest of the line, so it may hold blanks.
    if (argCount < 3) return in.Fail("an object name and the text it shows: expect text goBtnPlay Play");
    const std::string_view name = in.Arg(1);
    // Peels the key and the name off the front. For "expect text goBtnPlay Play now" the rest goes
    // from "text goBtnPlay Play now" to "goBtnPlay Play now" to "Play now". Joining the split
    // words again would lose the original spacing between them.
    rest = Trimmed(rest);
    rest.remove_prefix(key.size());
    rest = Trimmed(rest);
    rest.remove_prefix(name.size());
    return Expect{.key = ExpectKey::Text, .text = std::string(Trimmed(rest)), .id = std::string(name)};
  }
  if (key == "music") {
    if (!in.Count(2, "playing or stopped: expect music stopped")) return std::nullopt;
    const std::string_view state = in.Arg(1);
    if (state != "playing" && state != "stopped") return in.Fail("music is playing or stopped, not " + Quoted(state));
    return Expect{.key = ExpectKey::Music, .text = std::string(state)};
  }
  if (key == "tutorial") {
    if (!in.Count(2, "a step id or 'none': expect tutorial 0003")) return std::nullopt;
    return Expect{.key = ExpectKey::Tutorial, .text = std::string(in.Arg(1))};
  }
  // These keys differ only in their name, so they share one reading. Their spelling comes from
  // ExpectKeyName, while the keys above are compared with literals.
  for (ExpectKey numeric : {ExpectKey::Energy, ExpectKey::Gold, ExpectKey::Gem, ExpectKey::Level, ExpectKey::Exp}) {
    if (key != ExpectKeyName(numeric)) continue;
    if (!in.Count(2, "one whole number")) return std::nullopt;
    const auto value = Whole(in.Arg(1));
    if (!value) return in.Fail(std::string(key) + " is a whole number, not " + Quoted(in.Arg(1)));
    return Expect{.key = numeric, .number = *value};
  }
  return in.Fail("unknown key " + Quoted(key) +
                 " (energy, gold, gem, level, exp, scene, cell, task, furniture, music, tutorial, text)");
}

// The match is exact and case-sensitive, so "Escape" is not found. A new key also belongs in the
// list of names in ReadLine's message.
std::optional<platform::Key> KeyNamed(std::string_view name) {
  using platform::Key;
  static constexpr std::pair<std::string_view, Key> kKeys[] = {
      {"escape", Key::Escape}, {"tab", Key::Tab},     {"return", Key::Return}, {"backspace", Key::Backspace},
      {"delete", Key::Delete}, {"space", Key::Space}, {"left", Key::Left},     {"right", Key::Right},
      {"up", Key::Up},         {"down", Key::Down},   {"home", Key::Home},     {"end", Key::End}};
  for (const auto& [word, key] : kKeys) {
    if (word == name) return key;
  }
  return std::nullopt;
}

// What typein types is the rest of its line, so the blanks inside it stay: a password may hold
// them. `rest` is the line after the command word.
std::optional<Action> ReadTypeIn(LineReader& in, std::size_t argCount, std::string_view rest) {
  if (argCount < 2) return in.Fail("typein takes an object name and the text: typein loginNameInput ana");
  const std::string_view name = in.Arg(0);
  rest = Trimmed(rest);
  // The name was the first word of the trimmed rest, so dropping its length leaves the text:
  // "loginNameInput ana b" gives "ana b".
  rest.remove_prefix(name.size());
  return TypeIn{std::string(name), std::string(Trimmed(rest))};
}

// Each branch either sets the action or records a fault through the reader, so an empty result
// comes with a message in error. A new command has to keep to this, or ParsePlayScript would
// report a line without saying what is wrong.
std::optional<Action> ReadLine(std::string_view command, std::vector<std::string_view> args, std::string_view rest,
                               std::string& error) {
  // Taken before args is moved into the reader, which may leave it empty.
  const std::size_t n = args.size();
  LineReader in(command, std::move(args));
  std::optional<Action> action;
  if (command == "wait") {
    if (in.Count(1, "a number of seconds")) {
      const auto s = Number(in.Arg(0));
      if (!s || *s < 0.0 || *s > kMaxWaitSeconds) {
        in.Fail("wait takes seconds from 0 to 86400, not " + Quoted(in.Arg(0)));
      } else {
        action = Wait{*s};
      }
    }
  } else if (command == "waitgone") {
    if (in.Count(2, "an object name and a number of seconds: waitgone NAME S")) {
      const auto s = Number(in.Arg(1));
      if (!s || *s < 0.0 || *s > kMaxWaitSeconds) {
        in.Fail("waitgone takes seconds from 0 to 86400, not " + Quoted(in.Arg(1)));
      } else {
        action = WaitGone{std::string(in.Arg(0)), *s};
      }
    }
  } else if (command == "advance") {
    if (in.Count(1, "a duration: advance 72h")) {
      if (const auto s = ParseDuration(in.Arg(0))) {
        action = Advance{*s};
      } else {
        in.Fail("advance takes a duration above 0 and up to 400 days, in s, m, h or d (90m, 72h), not " +
                Quoted(in.Arg(0)));
      }
    }
  } else if (command == "tap") {
    if (in.Count(2, "a canvas point: tap X Y")) {
      if (auto at = in.CanvasPoint(0)) action = Tap{*at};
    }
  } else if (command == "drag") {
    if (in.Count(4, "two canvas points: drag X1 Y1 X2 Y2")) {
      auto from = in.CanvasPoint(0);
      // The second point is read only when the first was good; a drag needs both.
      auto to = from ? in.CanvasPoint(2) : std::nullopt;
      if (from && to) action = Drag{*from, *to};
    }
  } else if (command == "tapcell") {
    if (in.Count(2, "a cell: tapcell C R")) {
      if (auto cell = in.Cell(0)) action = TapCell{*cell};
    }
  } else if (command == "dragcell") {
    if (in.Count(4, "two cells: dragcell C1 R1 C2 R2")) {
      auto from = in.Cell(0);
      auto to = from ? in.Cell(2) : std::nullopt;
      if (from && to) action = DragCell{*from, *to};
    }
  } else if (command == "dragcellto") {
    if (in.Count(3, "a cell and an object name: dragcellto C R NAME")) {
      if (auto from = in.Cell(0)) action = DragCellTo{*from, std::string(in.Arg(2))};
    }
  } else if (command == "tapname") {
    if (in.Count(1, "one object name")) action = TapName{std::string(in.Arg(0))};
  } else if (command == "taptutorial") {
    if (in.Count(0, "nothing after it")) action = TapTutorial{};
  } else if (command == "dragtutorial") {
    if (in.Count(0, "nothing after it")) action = DragTutorial{};
  } else if (command == "typein") {
    action = ReadTypeIn(in, n, rest);
  } else if (command == "key") {
    if (in.Count(1, "a key name: key escape")) {
      if (const auto key = KeyNamed(in.Arg(0))) {
        action = KeyPress{*key};
      } else {
        in.Fail("unknown key " + Quoted(in.Arg(0)) +
                " (escape, tab, return, backspace, delete, space, left, right, up, down, home, end)");
      }
    }
  } else if (command == "resize") {
    if (in.Count(2, "a width and a height in pixels: resize 1600 900")) {
      const auto w = Whole(in.Arg(0));
      const auto h = Whole(in.Arg(1));
      // Checked as long long before the casts below, so a number beyond int cannot wrap into the
      // allowed range. An unreadable number counts as not fitting.
      const auto fits = [](const std::optional<long long>& v) {
        return v && *v >= kMinOutputSide && *v <= kMaxOutputSide;
      };
      if (!fits(w) || !fits(h)) {
        in.Fail("resize takes a width and a height from 100 to 4096 pixels, not " + Quoted(in.Arg(0)) + " " +
                Quoted(in.Arg(1)));
      } else {
        action = Resize{static_cast<int>(*w), static_cast<int>(*h)};
      }
    }
  } else if (command == "screenshot") {
    if (in.Count(1, "one file path")) action = Screenshot{std::string(in.Arg(0))};
  } else if (command == "expect") {
    action = ReadExpect(in, n, rest);
  } else {
    in.Fail("unknown command " + Quoted(command) +
            " (wait, waitgone, advance, tap, drag, tapcell, dragcell, dragcellto, tapname, taptutorial, dragtutorial, "
            "typein, key, resize, screenshot, expect)");
  }
  error = in.error();
  return action;
}

}  // namespace

// The last character is the unit and everything before it the number: "1.5h" is 1.5 * 3600 = 5400
// seconds. A bare "90" fails because "0" is no unit, and the length check also keeps back() off an
// empty text.
std::optional<double> ParseDuration(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  double unit = 0.0;
  switch (text.back()) {
    case 's': unit = 1.0; break;
    case 'm': unit = 60.0; break;
    case 'h': unit = 3600.0; break;
    case 'd': unit = 86400.0; break;
    default: return std::nullopt;
  }
  const auto count = Number(text.substr(0, text.size() - 1));
  if (!count || *count <= 0.0) return std::nullopt;
  const double seconds = *count * unit;
  // The limit itself is allowed: "400d" passes and "401d" does not.
  if (seconds > kMaxAdvanceSeconds) return std::nullopt;
  return seconds;
}

bool PlayScript::TakesPictures() const {
  for (const Command& c : commands) {
    if (std::holds_alternative<Screenshot>(c.action)) return true;
  }
  return false;
}

// Changing one of the five numeric names changes what scripts must write, since ReadExpect
// compares against them.
const char* ExpectKeyName(ExpectKey key) {
  switch (key) {
    case ExpectKey::Energy: return "energy";
    case ExpectKey::Gold: return "gold";
    case ExpectKey::Gem: return "gem";
    case ExpectKey::Level: return "level";
    case ExpectKey::Exp: return "exp";
    case ExpectKey::Scene: return "scene";
    case ExpectKey::Cell: return "cell";
    case ExpectKey::Task: return "task";
    case ExpectKey::Music: return "music";
    case ExpectKey::Text: return "text";
    case ExpectKey::Furniture: return "furniture";
    case ExpectKey::Tutorial: return "tutorial";
  }
  return "?";
}

platform::Result<PlayScript> ParsePlayScript(std::string_view text) {
  if (text.size() > kMaxScriptBytes) {
    return platform::Error{"the script is larger than 1 MiB", platform::ErrorKind::Invalid};
  }
  // Some editors start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  PlayScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  // The "<=" lets a start equal to the size through as one last empty line, which is skipped.
  // After a line without a newline, start becomes size + 1 and the loop ends. An empty text
  // therefore gives an empty script, not an error.
  while (start <= text.size()) {
    const std::size_t newline = text.find('\n', start);
    std::string_view line =
        text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    // Counted before blank and comment lines are skipped, so the numbers match those an editor
    // shows.
    ++lineNumber;
    // Cut before the line is split, so a "#" inside a word or a text ends the line as well.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    const std::string_view command = words.front();
    words.erase(words.begin());
    // Both views share one buffer, so the pointer difference is the command's offset in the line.
    // For "  key escape" it is 2, plus 3 for the word, which leaves " escape".
    const std::string_view rest = line.substr(static_cast<std::size_t>(command.data() - line.data()) + command.size());
    std::string error;
    std::optional<Action> action = ReadLine(command, std::move(words), rest, error);
    if (!action) {
      return platform::Error{"line " + std::to_string(lineNumber) + ": " + error, platform::ErrorKind::Invalid};
    }
    script.commands.push_back({lineNumber, std::move(*action)});
  }
  return script;
}

}  // namespace lumidell::app
