#include "app/options.h"

#include <charconv>
#include <cstdlib>

namespace lumidell::app {
namespace {

bool ParseDouble(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && out >= 0.0;
}

bool ParseLong(const std::string& text, long& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

}  // namespace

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
         "  --bot                 (with --headless) play house 0 by itself until house 1 is entered,\n"
         "                        then save and exit 0; exit 4 naming the task it is stuck on\n"
         "  --bot-actions N       with --bot: stop after N actions (saved; the next run goes on)\n"
         "  --bot-hours H         with --bot: stop after H hours of game time (saved likewise)\n"
         "  --help                show this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    } else if (a == "--check-content") {
      o.checkContent = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      double s = 0;
      if (!next(value)) break;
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
      parsed.error = "unknown option '" + a + "'";
      break;
    }
  }
  // The screenshot ends the run at its first frame, long before a script would.
  if (parsed.error.empty() && o.play && o.screenshot) parsed.error = "--play and --screenshot do not go together";
  if (parsed.error.empty()) {
    if ((o.botActions || o.botHours) && !o.bot) {
      parsed.error = "--bot-actions and --bot-hours go with --bot";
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
