// The bot on the shipped content, through the real executable, for a few fixed seeds: a new
// player plays every room of the first house and enters the second, in runs cut short by an
// action limit, one after the other on one data folder, so the game is restarted on the way. A
// run that gets stuck fails the test with the task it is stuck on. And a long run repeats byte
// for byte with its seed. The sanitizer build plays short runs instead (bot_short_test.cpp);
// this one is labelled long.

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
constexpr const char* kStart = "2026-03-01T09:00:00";

TEST(Bot, ANewPlayerFinishesTheFirstHouseAndEntersTheNextAcrossRestarts) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    TempDir dir;
    const std::string data = (dir / "data").string();
    int runs = 0;
    bool entered = false;
    std::string last;
    double clock = 0;
    while (!entered && runs < kMaxRuns) {
      const auto run =
          RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--bot-actions", kActionsPerRun,
                                    "--seed", seed, "--start-time", kStart, "--data-dir", data});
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
    const auto again = RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--data-dir", data});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(BotLines(again.output).find("earlier run"), std::string::npos) << again.output;
  }
}

TEST(Bot, ASeedRepeatsALongRunByteForByte) {
  TempDir dir;
  std::vector<std::string> saves;
  for (const char* folder : {"a", "b"}) {
    const auto run =
        RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--bot-actions", "1500", "--seed", "11",
                                  "--start-time", kStart, "--data-dir", (dir / folder).string()});
    ASSERT_EQ(run.exitCode, 0) << BotLines(run.output);
    saves.push_back(ReadFile(dir / folder / "data.dat"));
    ASSERT_FALSE(saves.back().empty());
  }
  EXPECT_TRUE(saves[0] == saves[1]) << "one seed gave two saves";
  EXPECT_EQ(ReadFile(dir / "a" / "bot.json"), ReadFile(dir / "b" / "bot.json"));
}

}  // namespace
}  // namespace lumidell
