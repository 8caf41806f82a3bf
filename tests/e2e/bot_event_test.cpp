// `--bot --bot-until event` on a save where house 1 is entered and task "1_5_1" is done: the
// bot starts the event run from the home display, plays its board (event tasks finished, event
// EXP earned, home between visits) until its action limit; a later run, after the run's three
// days, claims it once and ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/e2e/event_save.h"
#include "tests/e2e/play_kit.h"

namespace lumidell::e2e {
namespace {

namespace fs = std::filesystem;

testkit::ProcessResult Bot(const fs::path& data, const char* startTime, const char* actions) {
  return testkit::RunProcess(
      LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--bot-until", "event", "--bot-actions", actions,
                     "--seed", "5", "--start-time", startTime, "--data-dir", data.string()});
}

TEST(BotEvent, EntersPlaysGoesHomeAndClaimsTheRunAtItsEnd) {
  testkit::TempDir dir;
  const fs::path data = dir / "data";
  // The first minute on a seed and a start time, so the bot meets the same game every run.
  testkit::WriteFile(dir / "first.play", kToHome);
  ASSERT_EQ(testkit::RunProcess(LUMIDELL_EXE,
                                {"--headless", "--tutorials", "done", "--play", (dir / "first.play").string(), "--seed",
                                 "5", "--start-time", "2026-03-01T08:55:00", "--data-dir", data.string()})
                .exitCode,
            0);
  {
    GameData record = ReadSave(data);
    OpenTheEvent(record);
    // A full bar whatever time the first script took.
    record.Energy = 100;
    WriteSave(data, record);
  }

  const auto played = Bot(data, "2026-03-01T09:00:00", "250");
  ASSERT_EQ(played.exitCode, 0) << BotLines(played.output) << played.output;
  EXPECT_NE(played.output.find("Bot: the event run has started"), std::string::npos);
  EXPECT_NE(played.output.find("Bot: press goBtnBack"), std::string::npos) << "it never went home";
  GameData saved = ReadSave(data);
  ASSERT_TRUE(saved.CurrentGameEvent);
  EXPECT_EQ(saved.CurrentGameEvent->EventStatus, 1);
  EXPECT_GE(saved.CurrentGameEvent->DoneTasks.size(), 2u) << BotLines(played.output);
  EXPECT_GT(saved.CurrentGameEvent->Level, 1);
  const int gold = saved.Gold;
  const int gems = saved.Gem;

  // Four days on the run is over: the bot claims it and is done; a further run has nothing to do.
  const auto claimed = Bot(data, "2026-03-05T09:00:00", "50");
  ASSERT_EQ(claimed.exitCode, 0) << claimed.output;
  EXPECT_NE(claimed.output.find("the event run was played and claimed at level"), std::string::npos)
      << BotLines(claimed.output);
  saved = ReadSave(data);
  EXPECT_TRUE(!saved.CurrentGameEvent || saved.CurrentGameEvent->EventStatus == 0);
  // Every level row pays coins or gems.
  EXPECT_TRUE(saved.Gold > gold || saved.Gem > gems) << "the claim paid nothing";
  const auto again = Bot(data, "2026-03-05T10:00:00", "50");
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.output.find("claimed in an earlier run"), std::string::npos) << BotLines(again.output);
}

}  // namespace
}  // namespace lumidell::e2e
