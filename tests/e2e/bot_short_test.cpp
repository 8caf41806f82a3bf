// The bot in short runs through the real executable: two runs of a few actions on one data
// folder, each starting where the last one stopped, and the options it refuses. The whole first
// house is played by bot_test.cpp, a long run.

#include <gtest/gtest.h>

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
    const auto played = RunProcess(LUMIDELL_EXE, {"--headless", "--bot", "--bot-actions", "40", "--data-dir", data});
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

TEST(Bot, NeedsHeadlessAndItsLimitsNeedTheBot) {
  const std::vector<std::vector<std::string>> wrong = {
      {"--bot"},
      {"--headless", "--bot-actions", "10"},
      {"--headless", "--bot", "--bot-hours", "0"},
      {"--headless", "--bot", "--play", "x.play"},
  };
  for (const auto& args : wrong) {
    const auto run = RunProcess(LUMIDELL_EXE, args);
    EXPECT_EQ(run.exitCode, 2) << args.front() << " " << args.back() << ": " << run.output;
  }
}

}  // namespace
}  // namespace lumidell
