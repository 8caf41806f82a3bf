// A short bot run through the real executable, short enough for every build: a new player's
// first few hundred actions, twice with one seed, leave the same save. And the bot's options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

TEST(Bot, AShortRunFromANewPlayerRepeatsWithItsSeed) {
  TempDir dir;
  std::vector<std::string> saves;
  for (const char* folder : {"a", "b"}) {
    const auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--bot", "--bot-actions", "250", "--seed", "5",
                                               "--start-time", "2026-03-01T09:00:00", "--data-dir",
                                               (dir / folder).string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("250 actions: the limit of 250 actions was reached"), std::string::npos) << run.output;
    saves.push_back(ReadFile(dir / folder / "data.dat"));
  }
  ASSERT_FALSE(saves[0].empty());
  EXPECT_TRUE(saves[0] == saves[1]) << "one seed gave two saves";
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
