// The bot plays the season to its level 5 through the real executable: from a save past task
// "0_4_1", on a fixed seed and start time inside a season, with a server address nothing answers
// (so the season follows the run's own clock), it enters the season through the intro, plays the
// season board, and claims the pass's free rewards up to level 5, each once, buying nothing. The
// same seed gives the same run, action for action. Labelled long: CI runs it on the optimised
// build.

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

// The first morning of the season of 8 to 22 March 2027.
constexpr const char* kSeasonMorning = "2027-03-08T09:00:00";
constexpr const char* kNoServer = "http://127.0.0.1:9";

// A player at the home screen, then task "0_4_1" done in the save, with energy to spare.
void MakeSeasonStart(const fs::path& dir, const fs::path& data) {
  testkit::WriteFile(dir / "first.play", kToHome);
  ASSERT_EQ(
      testkit::RunProcess(LUMIDELL_EXE,
                          {"--headless", "--tutorials", "done", "--play", (dir / "first.play").string(), "--seed", "5",
                           "--start-time", "2027-03-08T08:55:00", "--server", kNoServer, "--data-dir", data.string()})
          .exitCode,
      0);
  GameData record = ReadSave(data);
  OpenTheSeason(record);
  record.DoneTasks.push_back("0_1_9");
  record.Energy = 100;
  WriteSave(data, record);
}

testkit::ProcessResult PlayTheSeason(const fs::path& data) {
  return testkit::RunProcess(LUMIDELL_EXE,
                             {"--headless", "--tutorials", "done", "--bot", "--bot-until", "season", "--seed", "5",
                              "--start-time", kSeasonMorning, "--server", kNoServer, "--data-dir", data.string()});
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(BotSeasonRun, ReachesLevelFiveClaimsTheFreeRewardsOnceAndRepeatsWithItsSeed) {
  testkit::TempDir dir;
  MakeSeasonStart(dir.path(), dir / "a");
  fs::copy(dir / "a", dir / "b", fs::copy_options::recursive);

  const auto first = PlayTheSeason(dir / "a");
  const std::string lines = BotLines(first.output);
  ASSERT_EQ(first.exitCode, 0) << lines
                               << first.output.substr(first.output.size() > 6000 ? first.output.size() - 6000 : 0);
  EXPECT_NE(lines.find("free rewards up to level 5 claimed"), std::string::npos) << lines;
  EXPECT_NE(first.output.find("Bot: press BtnPlay"), std::string::npos) << "the intro's Play was not pressed";
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(Count(first.output, "claim the free reward of level " + std::to_string(level) + " (goFree"), 1U)
        << "level " << level << "'s free reward was not pressed exactly once";
  }

  const GameData saved = ReadSave(dir / "a");
  ASSERT_TRUE(saved.CurrentGameSeasonEvent);
  const GameDataEvent& season = *saved.CurrentGameSeasonEvent;
  EXPECT_GE(season.Level, 5);
  ASSERT_TRUE(season.BattlePassData);
  EXPECT_FALSE(season.BattlePassData->IsUnlockVIP) << "the bot buys nothing";
  bool claimed[6] = {};
  for (const auto& row : season.BattlePassData->ClaimedDatas) {
    EXPECT_FALSE(row.IsClaimedVIP) << "level " << row.BPLevel;
    ASSERT_TRUE(row.BPLevel >= 1 && row.BPLevel <= 5) << "claimed above level 5: " << row.BPLevel;
    EXPECT_FALSE(claimed[row.BPLevel]) << "level " << row.BPLevel << " has two claim rows";
    claimed[row.BPLevel] = row.IsClaimedFree;
  }
  for (int level = 1; level <= 5; ++level) EXPECT_TRUE(claimed[level]) << "level " << level;
  std::cout << lines;

  const auto second = PlayTheSeason(dir / "b");
  EXPECT_EQ(second.exitCode, first.exitCode);
  EXPECT_EQ(BotLines(second.output), lines) << "the same seed played another season";
}

}  // namespace
}  // namespace lumidell::e2e
