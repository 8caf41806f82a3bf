// The bot on the shipped content, through the real executable: a new player plays every room of
// the first house and enters the second, in runs cut short by an action limit, one after the
// other on one data folder, so the game is restarted on the way. A run that gets stuck fails
// the test with the task it is stuck on. The sanitizer build plays short runs instead
// (bot_short_test.cpp); this one is labelled long.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/bot/bot_record.h"
#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using e2e::BotLines;
using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

// Small enough that the house takes several runs, large enough that the runs stay few.
constexpr const char* kActionsPerRun = "600";
constexpr int kMaxRuns = 12;

TEST(Bot, ANewPlayerFinishesTheFirstHouseAndEntersTheNextAcrossRestarts) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  int runs = 0;
  bool entered = false;
  std::string last;
  double clock = 0;
  while (!entered && runs < kMaxRuns) {
    const auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--bot", "--bot-actions", kActionsPerRun, "--data-dir", data});
    ++runs;
    last = BotLines(run.output);
    ASSERT_NE(run.exitCode, 4) << "run " << runs << " got stuck:\n" << last;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    entered = last.find("house 1 entered") != std::string::npos;

    // Each run starts where the last one stopped, and the save is never ahead of the bot's clock.
    auto kept = app::bot::LoadBotRecord(dir / "data");
    ASSERT_TRUE(kept.ok()) << kept.message();
    GameData saved;
    ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), saved).ok());
    EXPECT_GT(kept->Clock, clock) << "run " << runs;
    EXPECT_LE(saved.SaveTime, kept->Clock + 2.0) << "run " << runs;
    clock = kept->Clock;
  }
  std::cout << last;
  ASSERT_TRUE(entered) << "not there after " << runs << " runs:\n" << last;
  EXPECT_GE(runs, 3) << "the player was restarted fewer than twice";

  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  EXPECT_EQ(record.CurrentSelectedHouse, 1);
  for (const char* room : {"CH0_ROOM0", "CH0_ROOM1", "CH0_ROOM2"}) {
    EXPECT_NE(last.find(std::string("bot: ") + room), std::string::npos) << room;
  }

  // Done is done: a further run changes nothing and says so.
  const auto again = RunProcess(LUMIDELL_EXE, {"--headless", "--bot", "--data-dir", data});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(BotLines(again.output).find("earlier run"), std::string::npos) << again.output;
}

}  // namespace
}  // namespace lumidell
