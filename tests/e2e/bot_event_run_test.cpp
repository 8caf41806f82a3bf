// The bot plays one whole limited-time event run to its claim, in one go, through the real
// executable: from a save where house 1 is entered and task "1_5_1" is done, on a fixed seed
// and start time, it starts the run, plays the event board and goes home between visits for
// its three days, then claims. The same seed gives the same run, action for action. Labelled
// long: CI runs it on the optimised build.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "core/data/game_data.h"
#include "tests/e2e/event_save.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::e2e {
namespace {

namespace fs = std::filesystem;

// A player at the home screen, then house 1 entered and the event opened in the save, with the
// shop open, whose starter offer covers the home display on every arrival there.
void MakeStart(const fs::path& dir, const fs::path& data) {
  testkit::WriteFile(dir / "first.play", kToHome);
  ASSERT_EQ(testkit::RunProcess(LUMIDELL_EXE,
                                {"--headless", "--tutorials", "done", "--play", (dir / "first.play").string(), "--seed",
                                 "5", "--start-time", "2026-03-01T08:55:00", "--data-dir", data.string()})
                .exitCode,
            0);
  GameData record = ReadSave(data);
  OpenTheEvent(record);
  record.DoneTasks.push_back("0_1_9");
  record.Energy = 100;
  WriteSave(data, record);
}

testkit::ProcessResult PlayTheRun(const fs::path& data) {
  return testkit::RunProcess(LUMIDELL_EXE,
                             {"--headless", "--tutorials", "done", "--bot", "--bot-until", "event", "--seed", "5",
                              "--start-time", "2026-03-01T09:00:00", "--data-dir", data.string()});
}

TEST(BotEventRun, OneWholeRunIsPlayedAndClaimedAndRepeatsWithItsSeed) {
  testkit::TempDir dir;
  MakeStart(dir.path(), dir / "a");
  fs::copy(dir / "a", dir / "b", fs::copy_options::recursive);

  const auto first = PlayTheRun(dir / "a");
  const std::string lines = BotLines(first.output);
  ASSERT_EQ(first.exitCode, 0) << lines;
  EXPECT_NE(lines.find("the event run was played and claimed at level"), std::string::npos) << lines;
  GameData saved = ReadSave(dir / "a");
  EXPECT_TRUE(!saved.CurrentGameEvent || saved.CurrentGameEvent->EventID == 0) << "the run was not ended";
  EXPECT_GT(saved.EventRecieveRewardTimeStamp, 0.0) << "the claim started no cool-down";
  EXPECT_NE(first.output.find("Bot: a panel covers the button to press (goBtnEvent)"), std::string::npos)
      << "the starter offer never lay over the event button";
  std::cout << lines;

  const auto second = PlayTheRun(dir / "b");
  EXPECT_EQ(second.exitCode, first.exitCode);
  EXPECT_EQ(BotLines(second.output), lines) << "the same seed played another run";
}

}  // namespace
}  // namespace lumidell::e2e
