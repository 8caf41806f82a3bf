// The bot in short runs through the real executable, short enough for every build: two runs of
// a few actions on one data folder, each starting where the last one stopped; a new player's
// first few hundred actions, twice with one seed, leave the same save; and the options it
// refuses. The whole first house is played by bot_test.cpp, a long run.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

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

TEST(Bot, TwoShortRunsOnOneFolderEachStartWhereTheLastStopped) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  double clock = 0;
  for (int run = 1; run <= 2; ++run) {
    const auto played = RunProcess(
        LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--bot-actions", "40", "--data-dir", data});
    ASSERT_NE(played.exitCode, 4) << "run " << run << " got stuck:\n" << BotLines(played.output);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    auto kept = app::bot::LoadBotRecord(dir / "data");
    ASSERT_TRUE(kept.ok()) << kept.message();
    GameData saved;
    ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), saved).ok());
    EXPECT_GT(kept->Clock, clock) << "run " << run;
    EXPECT_LE(saved.SaveTime, kept->Clock + 2.0) << "run " << run;
    clock = kept->Clock;
  }
}

TEST(Bot, AShortRunFromANewPlayerRepeatsWithItsSeed) {
  TempDir dir;
  std::vector<std::string> saves;
  for (const char* folder : {"a", "b"}) {
    const auto run =
        RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--bot-actions", "250", "--seed", "5",
                                  "--start-time", "2026-03-01T09:00:00", "--data-dir", (dir / folder).string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("250 actions: the limit of 250 actions was reached"), std::string::npos) << run.output;
    saves.push_back(ReadFile(dir / folder / "data.dat"));
  }
  ASSERT_FALSE(saves[0].empty());
  EXPECT_TRUE(saves[0] == saves[1]) << "one seed gave two saves";
}

// A new player's bot meets the tutorial and does what each step asks: the story, the drills, the
// first task, the chain list, the queue, the chest, the level-up and the later hints are recorded
// in the order the chain shows them, and the bot is never held up by an overlay.
TEST(Bot, ANewPlayerBotFollowsTheTutorial) {
  TempDir dir;
  const auto run =
      RunProcess(LUMIDELL_EXE, {"--headless", "--bot", "--bot-actions", "400", "--seed", "5", "--start-time",
                                "2026-03-01T09:00:00", "--data-dir", (dir / "data").string()});
  ASSERT_EQ(run.exitCode, 0) << BotLines(run.output);
  EXPECT_EQ(run.output.find("does not go"), std::string::npos) << run.output;
  GameData saved;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), saved).ok());
  const std::vector<std::string> first{"0001",   "0003",   "0004", "0005",   "0006", "0006_1",
                                       "0006_2", "0006_3", "0007", "0007_1", "0010", "0011"};
  ASSERT_GE(saved.Tutorials.size(), first.size()) << "the tutorial stopped early";
  EXPECT_EQ(std::vector<std::string>(saved.Tutorials.begin(), saved.Tutorials.begin() + 12), first);
  for (const char* later : {"0008", "0009", "0012", "0013"}) {
    EXPECT_NE(std::find(saved.Tutorials.begin(), saved.Tutorials.end(), later), saved.Tutorials.end()) << later;
  }
}

// The same seed on a folder that already has a save: the second run must not hand out the ids
// of the items the first one made (two records with one id are taken off the board together).
TEST(Bot, ARunWithTheSameSeedOnTheSameFolderMakesNewIds) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  for (int run = 1; run <= 2; ++run) {
    const auto played =
        RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--bot", "--bot-actions", "150", "--seed", "5",
                                  "--start-time", "2026-03-01T09:00:00", "--data-dir", data});
    ASSERT_EQ(played.exitCode, 0) << played.output;
  }
  GameData game;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), game).ok());
  std::set<std::string> ids;
  std::size_t records = 0;
  for (const auto* list : {&game.IIDOnBoard, &game.IIDInInventory, &game.ListItemInQueue}) {
    for (const ItemRef& item : *list) {
      if (!item) continue;
      ++records;
      ids.insert(item->InstanceID);
    }
  }
  EXPECT_GT(records, 10u);
  EXPECT_EQ(ids.size(), records) << "two records share an id";
}

TEST(Bot, NeedsHeadlessAndItsLimitsNeedTheBot) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--bot"},
      {"--headless", "--bot-actions", "10"},
      {"--headless", "--bot", "--bot-hours", "0"},
      {"--headless", "--bot", "--play", "x.play"},
      {"--headless", "--bot-until", "event"},
      {"--headless", "--bot", "--bot-until", "house"},
  };
  for (const auto& args : wrong) {
    const auto run = RunProcess(LUMIDELL_EXE, args);
    EXPECT_EQ(run.exitCode, 2) << args.front() << " " << args.back() << ": " << run.output;
  }
}

}  // namespace
}  // namespace lumidell
