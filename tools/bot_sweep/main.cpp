// Plays the bot from a new player for seeds 1..N, each on a data folder of its own, several at
// once, and prints per seed how the run ended, its actions, the producer taps of every room and
// the game time, then the totals: how many runs got stuck, and the median and range per room.
//
//   build/release/tools/lumidell_bot_sweep --seeds 50 --jobs 5
//
// Options: --seeds N (default 10), --first S (the first seed, default 1), --jobs J (runs at once,
// default 4), --game PATH (the game, default the one built beside this program), --folder DIR
// (where the data folders go: DIR/seed-S, which must not exist yet; default a new folder under
// the system's temporary folder), --start-time T (default 2026-03-01T09:00:00), --timeout S
// (seconds of real time one run may take before it is stopped, default 900), --actions-per-run N
// (the game is ended every N actions and started again on the same folder, as a player who
// comes back; default: one run to the end), --bot-until event (the bot plays on past house 1
// until it has played and claimed one limited-time event run; the event's taps, merges and game
// time are reported), --bot-until season (the bot enters the season once task "0_4_1" is done
// and plays it to level 5, claiming the pass's free rewards; the season's figures are reported;
// the runs get a server address nothing answers, so the season follows each run's own clock and
// a seed plays the same run again), --tutorials on|done (on: every run meets the tutorial as a
// new player and the bot follows it; default done: its steps are recorded as done before the
// first scene). Exit 0 when every run entered the next house (with --bot-until: claimed the
// event run, or the season's rewards), 1 otherwise, 2 for bad options.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef LUMIDELL_GAME_EXE
#define LUMIDELL_GAME_EXE "lumidell"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Ctrl-C or SIGTERM: the runs under way are stopped (they save), no new ones start, and the
// figures of those that ended are printed.
volatile std::sig_atomic_t g_stop = 0;
void OnStop(int) { g_stop = 1; }
using Clock = std::chrono::steady_clock;

struct Settings {
  long first = 1;
  long seeds = 10;
  int jobs = 4;
  std::string game = LUMIDELL_GAME_EXE;
  std::optional<fs::path> folder;
  std::string startTime = "2026-03-01T09:00:00";
  double timeoutSeconds = 900;
  long actionsPerRun = 0;  // 0: one run
  bool untilEvent = false;
  bool untilSeason = false;
  // --tutorials on: each run starts as a new player meets the game, tutorial included; else
  // every step is recorded as done first (--tutorials done of the game).
  bool tutorials = false;
};

// The room the bot keeps the limited-time event's figures under.
constexpr const char* kEventRoom = "EVENT1";
// The room it keeps the season's figures under, and a loopback port no server listens on.
constexpr const char* kSeasonRoom = "SEASON100";
constexpr const char* kNoServer = "http://127.0.0.1:9";

struct Room {
  std::string name;
  long taps = 0;
  long merges = 0;
  double hours = 0;
};

struct Outcome {
  long seed = 0;
  int exit = -1;  // -1: killed or did not start
  bool timedOut = false;
  long actions = 0;
  double hours = 0;
  std::vector<Room> rooms;
  std::string outcome;
};

// "14h30" -> 14.5
double HoursOf(const std::string& text) {
  const auto h = text.find('h');
  if (h == std::string::npos) return 0;
  return std::atof(text.substr(0, h).c_str()) + std::atof(text.substr(h + 1).c_str()) / 60.0;
}

// The lines the bot prints at the end of a run (app/bot/bot_driver.cpp, FiguresText).
void ReadFigures(const std::string& output, Outcome& out) {
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("bot: ")) continue;
    const std::string rest = line.substr(5);
    if (rest.starts_with("room ")) {
      out.rooms.clear();  // a later table is the whole one
      continue;
    }
    if (rest.starts_with("run ")) {
      const auto comma = rest.find(", ");
      const auto colon = rest.find(" actions: ");
      if (comma != std::string::npos && colon != std::string::npos) {
        out.actions = std::atol(rest.substr(comma + 2, colon - comma - 2).c_str());
        out.outcome = rest.substr(colon + 10);
      }
      continue;
    }
    std::istringstream words(rest);
    Room room;
    long energy = 0;
    std::string time;
    if (!(words >> room.name >> room.taps >> room.merges >> energy >> time)) continue;
    room.hours = HoursOf(time);
    if (room.name == "all") {
      out.hours = room.hours;
    } else {
      out.rooms.push_back(room);
    }
  }
}

std::string Hours(double hours) {
  const long minutes = std::lround(hours * 60.0);
  char text[32];
  std::snprintf(text, sizeof text, "%ldh%02ld", minutes / 60, minutes % 60);
  return text;
}

bool ParseLong(const char* text, long low, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(text, &end, 10);
  return errno == 0 && end && *end == '\0' && end != text && out >= low;
}

std::optional<Settings> Parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "bot_sweep: %s needs a value\n", a.c_str());
      return std::nullopt;
    }
    const char* value = argv[++i];
    long n = 0;
    bool ok = true;
    if (a == "--seeds") {
      ok = ParseLong(value, 1, n) && n <= 100000;
      s.seeds = n;
    } else if (a == "--first") {
      ok = ParseLong(value, 0, n);
      s.first = n;
    } else if (a == "--jobs") {
      ok = ParseLong(value, 1, n) && n <= 64;
      s.jobs = static_cast<int>(n);
    } else if (a == "--timeout") {
      ok = ParseLong(value, 1, n);
      s.timeoutSeconds = static_cast<double>(n);
    } else if (a == "--actions-per-run") {
      ok = ParseLong(value, 1, n);
      s.actionsPerRun = n;
    } else if (a == "--game") {
      s.game = value;
    } else if (a == "--folder") {
      s.folder = fs::path(value);
    } else if (a == "--start-time") {
      s.startTime = value;
    } else if (a == "--bot-until") {
      s.untilEvent = std::string(value) == "event";
      s.untilSeason = std::string(value) == "season";
      ok = s.untilEvent || s.untilSeason;
    } else if (a == "--tutorials") {
      ok = std::string(value) == "on" || std::string(value) == "done";
      s.tutorials = std::string(value) == "on";
    } else {
      std::fprintf(stderr, "bot_sweep: unknown option '%s'\n", a.c_str());
      return std::nullopt;
    }
    if (!ok) {
      std::fprintf(stderr, "bot_sweep: %s cannot be '%s'\n", a.c_str(), value);
      return std::nullopt;
    }
  }
  return s;
}

struct Running {
  long seed = 0;
  pid_t pid = -1;
  Clock::time_point started;
  bool stopped = false;
  int runs = 1;
  long actions = 0;  // of the runs before this one
};

// Starts the game on its own data folder, its output into "seed-S.out" beside it.
pid_t Start(const Settings& s, const fs::path& data, long seed) {
  const std::string out = (data.parent_path() / (data.filename().string() + ".out")).string();
  std::vector<std::string> args = {s.game,         "--headless", "--bot",      "--seed",     std::to_string(seed),
                                   "--start-time", s.startTime,  "--data-dir", data.string()};
  if (s.untilEvent) {
    args.push_back("--bot-until");
    args.push_back("event");
  }
  if (s.untilSeason) {
    args.insert(args.end(), {"--bot-until", "season", "--server", kNoServer});
  }
  // Without the tutorials the guided steps are recorded as done before the first scene.
  if (!s.tutorials) {
    args.push_back("--tutorials");
    args.push_back("done");
  }
  if (s.actionsPerRun > 0) {
    args.push_back("--bot-actions");
    args.push_back(std::to_string(s.actionsPerRun));
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, s.game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "bot_sweep: cannot start %s: %s\n", s.game.c_str(), std::strerror(failed));
    return -1;
  }
  return pid;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Settings> parsed = Parse(argc, argv);
  if (!parsed) return 2;
  const Settings& s = *parsed;
  fs::path root;
  std::error_code error;
  if (s.folder) {
    root = *s.folder;
    fs::create_directories(root, error);
  } else {
    std::string pattern = (fs::temp_directory_path(error) / "lumidell-bot-sweep-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "bot_sweep: cannot make a folder under %s\n", fs::temp_directory_path(error).c_str());
      return 1;
    }
    root = pattern;
  }
  std::printf("bot sweep: seeds %ld to %ld, %d at once, data folders in %s\n", s.first, s.first + s.seeds - 1, s.jobs,
              root.c_str());
  std::fflush(stdout);

  std::vector<Outcome> outcomes;
  std::vector<Running> running;
  long next = s.first;
  const long end = s.first + s.seeds;
  const auto began = Clock::now();
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  bool stopping = false;
  while ((next < end && !g_stop) || !running.empty()) {
    if (g_stop && !stopping) {
      stopping = true;
      for (Running& r : running) {
        kill(r.pid, SIGTERM);
        r.stopped = true;
        r.started = Clock::now() - std::chrono::seconds(static_cast<long>(s.timeoutSeconds));
      }
    }
    while (next < end && !g_stop && static_cast<int>(running.size()) < s.jobs) {
      const long seed = next++;
      const fs::path data = root / ("seed-" + std::to_string(seed));
      if (fs::exists(data)) {
        std::fprintf(stderr, "bot_sweep: %s is there already; a sweep starts from new players\n", data.c_str());
        outcomes.push_back(Outcome{.seed = seed, .outcome = "its data folder was there already"});
        continue;
      }
      const pid_t pid = Start(s, data, seed);
      if (pid < 0) {
        outcomes.push_back(Outcome{.seed = seed, .outcome = "did not start"});
        continue;
      }
      running.push_back(Running{seed, pid, Clock::now()});
    }
    bool ended = false;
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      const pid_t done = waitpid(it->pid, &status, WNOHANG);
      if (done == it->pid) {
        Outcome o;
        o.seed = it->seed;
        o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.timedOut = it->stopped;
        ReadFigures(ReadAll(root / ("seed-" + std::to_string(it->seed) + ".out")), o);
        o.actions += it->actions;
        if (o.timedOut) {
          o.outcome = g_stop ? std::string("stopped with the sweep")
                             : "stopped after " + std::to_string(static_cast<long>(s.timeoutSeconds)) + " s";
        }
        // Cut short by the limit: the same player comes back for the next part.
        constexpr int kMaxRuns = 200;
        if (o.exit == 0 && !o.timedOut && !g_stop && o.outcome.starts_with("the limit of") && it->runs < kMaxRuns) {
          const pid_t again = Start(s, root / ("seed-" + std::to_string(it->seed)), it->seed);
          if (again > 0) {
            it->pid = again;
            it->started = Clock::now();
            it->runs += 1;
            it->actions = o.actions;
            ++it;
            continue;
          }
        }
        if (s.actionsPerRun > 0) o.outcome += " (" + std::to_string(it->runs) + " runs)";
        outcomes.push_back(o);
        it = running.erase(it);
        ended = true;
        continue;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - it->started).count();
      if (!it->stopped && seconds > s.timeoutSeconds) {
        kill(it->pid, SIGTERM);  // the game saves and ends
        it->stopped = true;
      } else if (it->stopped && seconds > s.timeoutSeconds + 30) {
        kill(it->pid, SIGKILL);
      }
      ++it;
    }
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::sort(outcomes.begin(), outcomes.end(), [](const Outcome& a, const Outcome& b) { return a.seed < b.seed; });

  // Every room any run reached, in the order the runs met them.
  std::vector<std::string> rooms;
  for (const Outcome& o : outcomes) {
    for (const Room& r : o.rooms) {
      if (std::find(rooms.begin(), rooms.end(), r.name) == rooms.end()) rooms.push_back(r.name);
    }
  }
  std::printf("\n%6s %5s %8s", "seed", "exit", "actions");
  for (const std::string& room : rooms) std::printf(" %10s", room.c_str());
  const bool boardRun = s.untilEvent || s.untilSeason;
  const char* boardRoom = s.untilSeason ? kSeasonRoom : kEventRoom;
  if (boardRun) std::printf(" %10s %10s", "ev merges", "ev time");
  std::printf(" %10s  %s\n", "game time", "outcome");
  std::map<std::string, std::vector<double>> taps, merges, roomHours;
  std::vector<double> actions, hours, allTaps;
  int entered = 0, stuck = 0, other = 0;
  for (const Outcome& o : outcomes) {
    std::printf("%6ld %5d %8ld", o.seed, o.exit, o.actions);
    for (const std::string& room : rooms) {
      auto found = std::find_if(o.rooms.begin(), o.rooms.end(), [&](const Room& r) { return r.name == room; });
      if (found == o.rooms.end()) {
        std::printf(" %10s", "-");
      } else {
        std::printf(" %10ld", found->taps);
      }
    }
    if (boardRun) {
      auto event = std::find_if(o.rooms.begin(), o.rooms.end(), [&](const Room& r) { return r.name == boardRoom; });
      if (event == o.rooms.end()) {
        std::printf(" %10s %10s", "-", "-");
      } else {
        std::printf(" %10ld %10s", event->merges, Hours(event->hours).c_str());
      }
    }
    std::printf(" %10s  %s\n", Hours(o.hours).c_str(), o.outcome.c_str());
    const bool done = o.exit == 0 && o.outcome.find(boardRun ? "claimed" : "entered") != std::string::npos;
    if (done) {
      ++entered;
      actions.push_back(static_cast<double>(o.actions));
      hours.push_back(o.hours);
      long sum = 0;
      for (const Room& r : o.rooms) sum += r.taps;
      allTaps.push_back(static_cast<double>(sum));
      for (const Room& r : o.rooms) {
        taps[r.name].push_back(static_cast<double>(r.taps));
        merges[r.name].push_back(static_cast<double>(r.merges));
        roomHours[r.name].push_back(r.hours);
      }
    } else if (o.exit == 4) {
      ++stuck;
    } else {
      ++other;
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - began).count();
  const char* goal = s.untilSeason  ? "claimed the season's rewards"
                     : s.untilEvent ? "claimed the event run"
                                    : "entered the next house";
  std::printf("\nruns %zu: %d %s, %d stuck, %d other (%.0f s)\n", outcomes.size(), entered, goal, stuck, other, wall);
  if (entered > 0) {
    std::printf("of the runs that %s:   median  (range)\n", goal);
    for (const std::string& room : rooms) {
      auto& t = taps[room];
      auto& h = roomHours[room];
      if (t.empty()) continue;
      std::printf("  %-12s taps %6.0f  (%.0f-%.0f)   game time %s  (%s-%s)\n", room.c_str(), Median(t),
                  *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()),
                  Hours(Median(h)).c_str(), Hours(*std::min_element(h.begin(), h.end())).c_str(),
                  Hours(*std::max_element(h.begin(), h.end())).c_str());
      if (room == boardRoom) {
        auto& m = merges[room];
        std::printf("  %-12s merges %4.0f  (%.0f-%.0f)\n", room.c_str(), Median(m),
                    *std::min_element(m.begin(), m.end()), *std::max_element(m.begin(), m.end()));
      }
    }
    std::printf("  %-12s taps %6.0f  (%.0f-%.0f)\n", "all", Median(allTaps),
                *std::min_element(allTaps.begin(), allTaps.end()), *std::max_element(allTaps.begin(), allTaps.end()));
    std::printf("  %-12s actions %4.0f  (%.0f-%.0f)   game time %s  (%s-%s)\n", "all", Median(actions),
                *std::min_element(actions.begin(), actions.end()), *std::max_element(actions.begin(), actions.end()),
                Hours(Median(hours)).c_str(), Hours(*std::min_element(hours.begin(), hours.end())).c_str(),
                Hours(*std::max_element(hours.begin(), hours.end())).c_str());
  }
  return entered == static_cast<int>(outcomes.size()) ? 0 : 1;
}
