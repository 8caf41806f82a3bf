// Seeded play through the real executable: a run with a seed and a start time on a new data
// folder repeats byte for byte, scripted or played by the bot; a script's `advance` puts the
// game away for a while and the game catches up when it comes back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

constexpr const char* kStart = "2026-03-01T09:00:00";

// The first minute: the title, the board, the first producer made and tapped for its drops.
const std::string kFirstMinute =
    "wait 2\n"
    "tapname btnTitlePlay\n"
    "wait 4\n"
    "tapname goBtnPlay\n"
    "wait 2\n" +
    e2e::kFirstToolboxAndCandles;

testkit::ProcessResult PlaySeeded(const TempDir& dir, const std::string& folder, const std::string& seed,
                                  const std::string& script) {
  testkit::WriteFile(dir / (folder + ".play"), script);
  return RunProcess(LUMIDELL_EXE,
                    {"--headless", "--tutorials", "done", "--seed", seed, "--start-time", kStart, "--play",
                     (dir / (folder + ".play")).string(), "--data-dir", (dir / folder).string()});
}

const IngameItemData* Find(const GameData& game, const std::string& id) {
  for (const ItemRef& item : game.IIDOnBoard) {
    if (item && item->ID == id) return item.get();
  }
  return nullptr;
}

TEST(SeededPlay, ASeedAndAStartTimeRepeatAScriptedRunByteForByte) {
  TempDir dir;
  for (const char* folder : {"a", "b", "c"}) {
    const auto run = PlaySeeded(dir, folder, folder == std::string("c") ? "8" : "7", kFirstMinute);
    ASSERT_EQ(run.exitCode, 0) << folder << ": " << run.output;
  }
  const std::string a = ReadFile(dir / "a" / "data.dat");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == ReadFile(dir / "b" / "data.dat")) << "one seed gave two saves";
  EXPECT_EQ(ReadFile(dir / "a" / "device_id"), ReadFile(dir / "b" / "device_id"));
  // Another seed draws other drops and ids.
  EXPECT_FALSE(a == ReadFile(dir / "c" / "data.dat"));

  GameData game;
  ASSERT_TRUE(SaveFile::Decode(a, game).ok());
  // 2026-03-01 09:00 local, seconds since 2000, and the minute the script played.
  const double start = 825670800.0;
  EXPECT_GE(game.BeginningTime, start);
  EXPECT_LT(game.SaveTime, start + 120.0);
  EXPECT_NE(ReadFile(dir / "a" / "lumidell.log").find("Random seed 7"), std::string::npos);
}

TEST(SeededPlay, WithoutASeedTheRunLogsTheOneItDrew) {
  TempDir dir;
  const auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--frames", "3", "--data-dir", dir.str()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = ReadFile(dir / "lumidell.log");
  const auto at = log.find("Random seed ");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(" repeats this run", at), std::string::npos) << log;
}

TEST(SeededPlay, AdvanceCatchesUpEnergyAndTheProducersStock) {
  TempDir dir;
  // Two taps of the toolbox cost two energy and two of its drops.
  const auto away = PlaySeeded(dir, "away", "3",
                               kFirstMinute +
                                   "expect energy 98\n"
                                   "advance 130s\n"  // one unit of energy back (2 minutes)
                                   "expect energy 99\n"
                                   "advance 72h\n"
                                   "expect energy 100\n");
  ASSERT_EQ(away.exitCode, 0) << away.output;
  const auto stayed = PlaySeeded(dir, "stayed", "3", kFirstMinute + "expect energy 98\n");
  ASSERT_EQ(stayed.exitCode, 0) << stayed.output;

  GameData afterAway, afterStay;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "away" / "data.dat"), afterAway).ok());
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "stayed" / "data.dat"), afterStay).ok());
  const IngameItemData* refilled = Find(afterAway, "1_2_4");
  const IngameItemData* tapped = Find(afterStay, "1_2_4");
  ASSERT_TRUE(refilled && tapped);
  EXPECT_LT(tapped->CurrentItemCandrop, 16);
  EXPECT_EQ(refilled->CurrentItemCandrop, 16);  // four stacks of four
  EXPECT_GE(afterAway.SaveTime, afterStay.SaveTime + 72 * 3600.0);
}

TEST(SeededPlay, OptionsThatCannotBeUsed) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--tutorials", "done", "--seed", "-1"}, "--seed needs a whole number"},
      {{"--headless", "--tutorials", "done", "--seed", "seven"}, "--seed needs a whole number"},
      {{"--headless", "--tutorials", "done", "--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--headless", "--start-time", "2026-02-30T10:00:00"}, "--start-time needs a date"},
      {{"--headless", "--start-time", "2026-03-01 10:00:00"}, "--start-time needs a date"},
      {{"--headless", "--start-time", "1999-12-31T23:59:59"}, "--start-time needs a date"},
      {{"--start-time", "2026-03-01T10:00:00"}, "--start-time needs --headless"},
      {{"--headless", "--tutorials", "done", "--seed"}, "--seed needs a value"},
  };
  for (const Case& c : cases) {
    const auto run = RunProcess(LUMIDELL_EXE, c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.back();
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args.back() << ": " << run.output;
  }
}

}  // namespace
}  // namespace lumidell
