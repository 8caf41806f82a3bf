#pragma once
// What the bot keeps in the data folder between its runs ("bot.json"): where its clock stood
// when the last run stopped, and the figures of every room it has played so far. A run that is
// cut short by a limit leaves them here, so the next run goes on from the same moment and the
// last run prints the whole house.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::app::bot {

struct RoomFigures {
  std::string Room;  // "CH<house>_ROOM<room>"
  long Taps = 0;     // producer and chest taps
  long Merges = 0;
  long Energy = 0;     // energy the taps cost
  double Seconds = 0;  // game time spent while the room was the one being furnished
  int Level = 0;       // the player level when the bot last worked on the room
  long Actions = 0;

  template <class V>
  void Fields(V& v) {
    v("Room", Room);
    v("Taps", Taps);
    v("Merges", Merges);
    v("Energy", Energy);
    v("Seconds", Seconds);
    v("Level", Level);
    v("Actions", Actions);
  }
};

struct BotRecord {
  static constexpr const char* kFileName = "bot.json";

  // Seconds since 2000-01-01 00:00 on the bot's calendar; 0 before the first run.
  double Clock = 0;
  int Runs = 0;
  bool HouseEntered = false;  // the next house was entered: the bot's work is done
  // With --bot-until event: a limited-time event run was started, and claimed at its end.
  bool EventStarted = false;
  bool EventClaimed = false;
  // With --bot-until season: the season's level 5 was reached and its free rewards claimed.
  bool SeasonDone = false;
  std::vector<RoomFigures> Rooms;

  // The figures of `room`, added at the end when it is new.
  RoomFigures& Room(const std::string& room);

  template <class V>
  void Fields(V& v) {
    v("Clock", Clock);
    v("Runs", Runs);
    v("HouseEntered", HouseEntered);
    v("EventStarted", EventStarted);
    v("EventClaimed", EventClaimed);
    v("SeasonDone", SeasonDone);
    v("Rooms", Rooms);
  }
};

// A missing file is a new record; a damaged one is an error (the bot does not guess a clock).
platform::Result<BotRecord> LoadBotRecord(const std::filesystem::path& dataFolder);
platform::Status SaveBotRecord(const std::filesystem::path& dataFolder, const BotRecord& record);

}  // namespace lumidell::app::bot
