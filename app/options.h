#pragma once
// Command-line options of the lumidell executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumidell::app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // run this long, then exit
  std::optional<long> frames;     // run this many frames, then exit
  std::optional<std::string> dataDir;
  std::optional<std::string> resourcesDir;
  std::optional<std::string> scene;       // open this scene instead of the normal start
  std::optional<std::string> screenshot;  // save the first frame after start-up here, then exit
  std::optional<std::string> play;        // play this script, then save and exit
  // The game's server for this run, e.g. http://127.0.0.1:8420; over the "server_address"
  // setting.
  std::optional<std::string> server;
  bool checkContent = false;
  // Every random choice of the run comes from this seed; without it one is drawn and logged.
  std::optional<std::uint64_t> seed;
  // Headless: the device clock starts at this local time (seconds since 2000-01-01 00:00)
  // instead of the machine's.
  std::optional<double> startTime;
  // Plays the game by itself (needs --headless); see app/bot/bot_driver.h. The limits end one run
  // early: after this many actions, or this many hours of game time.
  bool bot = false;
  std::optional<long> botActions;
  std::optional<double> botHours;
  // --bot-until event: play on past house 1 until one limited-time event run is claimed.
  bool botUntilEvent = false;
  // --bot-until season: play the season until its level 5, its free pass rewards claimed.
  bool botUntilSeason = false;
  // --tutorials done: every step of the main and event tutorials is recorded as done in the save
  // before the first scene, so a new player's run meets no guided step.
  bool tutorialsDone = false;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the arguments were understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
// "YYYY-MM-DDTHH:MM:SS", a real date of the years 2000 to 9999, as seconds since 2000-01-01.
std::optional<double> ParseStartTime(const std::string& text);
std::string UsageText();

}  // namespace lumidell::app
