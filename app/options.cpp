/*
 * Turns the command-line words into an options record or one error text, and holds the help text.
 * The words are read left to right and reading stops at the first mistake; rules between options
 * are checked after the loop, so their order on the command line does not matter. The small number
 * parsers accept a value only when the whole text was consumed, which is what turns "12x" into an
 * error instead of 12.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

#include "platform/base/clock.h"

namespace lumidell::app {
namespace {

// The end pointer must reach the last character, so "1.5h" fails. A NaN fails too, since it is not
// >= 0.0. The output is written even on failure, so callers must look at the result first.
bool ParseDouble(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && out >= 0.0;
}

// An empty text or a number too large for a long comes back as an error code, and "-5" parses but
// fails the last test. Zero passes, so an option that needs more refuses it itself.
bool ParseLong(const std::string& text, long& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

// Covers the full unsigned 64-bit range. For an unsigned type from_chars knows no minus sign, so
// "-1" is refused rather than wrapped to a huge seed.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// Exactly `digits` decimal digits from `at`.
bool Digits(const std::string& text, std::size_t at, std::size_t digits, int& out) {
  // Keeps the loop inside the text. For "09" the value goes 0, then 0 * 10 + 9 = 9; signs and
  // spaces are refused because they are not digits.
  if (at + digits > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// Works on fixed positions: in 2026-03-01T09:30:00 the fields start at 0, 5, 8, 11, 14 and 17. The
// length is tested first, so the separator look-ups stay within the text, and a zone suffix or
// fraction of a second is refused.
std::optional<double> ParseStartTime(const std::string& text) {
  // 2026-03-01T09:30:00
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  platform::CalendarTime t;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) || !Digits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  // The month is tested before the day, so DaysInMonth is asked only about months 1 to 12. Hour,
  // minute and second need no lower limit because Digits cannot yield a negative number.
  if (t.year < 2000 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > platform::DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  return platform::SecondsSince2000(t);
}

// The adjacent literals join into one string, so each printed line carries its own \n. Nothing
// ties this text to ParseOptions: a new option has to be added in both.
std::string UsageText() {
  return "Usage: lumidell [options]\n"
         "  --headless            run without a window or audio device\n"
         "  --seconds N           run for N seconds, then exit\n"
         "  --frames N            run N frames, then exit\n"
         "  --data-dir DIR        keep the save, preferences and log in DIR\n"
         "  --resources DIR       read packaged assets from DIR\n"
         "  --scene NAME          open the scene NAME (for example: gallery)\n"
         "  --screenshot PATH     save the first frame after start-up as a PNG, then exit\n"
         "  --play FILE           play the script FILE (taps, drags, waits, checks), then save and exit\n"
         "  --server URL          use the game's server at URL for this run (default: the\n"
         "                        \"server_address\" setting; none: accounts on this machine)\n"
         "  --check-content       check the packaged game content and exit\n"
         "  --seed N              take every random choice of the run from the seed N (0 and up);\n"
         "                        without it a seed is drawn and written to the log\n"
         "  --start-time T        (with --headless) start the device clock at the local time T,\n"
         "                        written YYYY-MM-DDTHH:MM:SS\n"
         "  --bot                 (with --headless) play house 0 by itself until house 1 is entered,\n"
         "                        then save and exit 0; exit 4 naming the task it is stuck on\n"
         "  --bot-actions N       with --bot: stop after N actions (saved; the next run goes on)\n"
         "  --bot-hours H         with --bot: stop after H hours of game time (saved likewise)\n"
         "  --bot-until event     with --bot: play on past house 1 until one limited-time event run\n"
         "                        has been played and claimed; exit 4 naming the event task it is stuck on\n"
         "  --bot-until season    with --bot: enter the season once task 0_4_1 is done and play it until\n"
         "                        its level 5, claiming the pass's free rewards up to it; exit 4 naming\n"
         "                        the season task it is stuck on\n"
         "  --tutorials done      record every tutorial step as done in the save before the first\n"
         "                        scene: a new player starts without the guided steps\n"
         "  --help                show this text\n";
}

// When an option with a value is repeated, the last one wins. After an error the options hold
// whatever was read before it, so a caller must look at the error first, as main does.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop index onto the value, so the loop's own step then goes past it. Whatever word
    // comes next is taken, even one with dashes: "--play --headless" names a script called
    // "--headless". On false the error is already set and the caller only has to break, which
    // leaves the loop.
    auto next = [&](std::string& value) {
      if (i + 1 >= args.size()) {
        parsed.error = a + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    std::string value;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--bot-actions") {
      long n = 0;
      if (!next(value)) break;
      if (!ParseLong(value, n) || n == 0) {
        parsed.error = "--bot-actions needs a whole number above 0, not '" + value + "'";
        break;
      }
      o.botActions = n;
    } else if (a == "--bot-hours") {
      double h = 0;
      if (!next(value)) break;
      if (!ParseDouble(value, h) || h <= 0.0) {
        parsed.error = "--bot-hours needs a number of hours above 0, not '" + value + "'";
        break;
      }
      o.botHours = h;
    } else if (a == "--bot-until") {
      if (!next(value)) break;
      if (value != "event" && value != "season") {
        parsed.error = "--bot-until takes 'event' or 'season', not '" + value + "'";
        break;
      }
      // Both flags are set each time, so a later --bot-until replaces an earlier one and the two
      // are never on together.
      o.botUntilEvent = value == "event";
      o.botUntilSeason = value == "season";
    } else if (a == "--tutorials") {
      if (!next(value)) break;
      if (value != "done") {
        parsed.error = "--tutorials takes 'done', not '" + value + "'";
        break;
      }
      o.tutorialsDone = true;
    } else if (a == "--seed") {
      std::uint64_t n = 0;
      if (!next(value)) break;
      if (!ParseSeed(value, n)) {
        parsed.error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + value + "'";
        break;
      }
      o.seed = n;
    } else if (a == "--start-time") {
      if (!next(value)) break;
      o.startTime = ParseStartTime(value);
      if (!o.startTime) {
        parsed.error =
            "--start-time needs a date and time written YYYY-MM-DDTHH:MM:SS (the year 2000 or later), "
            "not '" +
            value + "'";
        break;
      }
    } else if (a == "--check-content") {
      o.checkContent = true;
    } else if (a == "--help" || a == "-h") {
      // Reading goes on after this, so a mistake elsewhere on the line still sets the error, and
      // main reports that before it considers the help.
      o.help = true;
    } else if (a == "--seconds") {
      double s = 0;
      if (!next(value)) break;
      // Zero is accepted here, unlike for --bot-hours.
      if (!ParseDouble(value, s)) {
        parsed.error = "--seconds needs a number of seconds, not '" + value + "'";
        break;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      long f = 0;
      if (!next(value)) break;
      if (!ParseLong(value, f)) {
        parsed.error = "--frames needs a whole number, not '" + value + "'";
        break;
      }
      o.frames = f;
    } else if (a == "--data-dir") {
      if (!next(value)) break;
      o.dataDir = value;
    } else if (a == "--resources") {
      if (!next(value)) break;
      o.resourcesDir = value;
    } else if (a == "--server") {
      if (!next(value)) break;
      // Only the prefix is checked, in lower case; an empty value fails here too.
      if (!value.starts_with("http://") && !value.starts_with("https://")) {
        parsed.error = "--server needs an http:// or https:// address, not '" + value + "'";
        break;
      }
      o.server = value;
    } else if (a == "--scene") {
      if (!next(value)) break;
      o.scene = value;
    } else if (a == "--screenshot") {
      if (!next(value)) break;
      o.screenshot = value;
    } else if (a == "--play") {
      if (!next(value)) break;
      o.play = value;
    } else {
      // Options are compared as whole words, so "--seed=5" ends up here, as does a stray word.
      parsed.error = "unknown option '" + a + "'";
      break;
    }
  }
  // The screenshot ends the run at its first frame, long before a script would.
  if (parsed.error.empty() && o.play && o.screenshot) parsed.error = "--play and --screenshot do not go together";
  // Skipped after a reading error, so the first message is kept. The branches form one chain, so
  // one broken rule is reported at a time: --bot with --play but no --headless is told about
  // --headless first.
  if (parsed.error.empty()) {
    if (o.startTime && !o.headless) {
      // A window's player sees the machine's clock; only a run nobody watches may start elsewhere.
      parsed.error = "--start-time needs --headless";
    } else if ((o.botActions || o.botHours) && !o.bot) {
      parsed.error = "--bot-actions and --bot-hours go with --bot";
    } else if ((o.botUntilEvent || o.botUntilSeason) && !o.bot) {
      parsed.error = "--bot-until goes with --bot";
    } else if (o.bot && !o.headless) {
      parsed.error = "--bot needs --headless";
    } else if (o.bot && (o.play || o.screenshot || o.scene)) {
      // The bot drives the input and the scenes itself.
      parsed.error = "--bot does not go with --play, --screenshot or --scene";
    }
  }
  return parsed;
}

}  // namespace lumidell::app
