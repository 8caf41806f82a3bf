// A save killed at any moment leaves a whole save behind: the child process saves in a loop and
// is killed at random moments; every time, the file must read back as a complete record.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/data/config_readers.h"
#include "core/data/save_file.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

// Lines of the flattened record other than the ones each save in the loop changes.
std::vector<std::string> StableLines(const GameData& record) {
  std::vector<std::string> lines;
  for (std::string& line : testing::Flattener::Of(record)) {
    if (!line.starts_with(".Gold=") && !line.starts_with(".SaveTime=")) lines.push_back(std::move(line));
  }
  return lines;
}

TEST(SaveCrashTest, KilledAtAnyMomentTheFileStillReadsBack) {
  testkit::TempDir dir;
  testing::DataControllerRig rig(dir.path());
  auto controller = rig.Make();
  // A board full of items makes each save long enough to be caught in the middle.
  for (int cell = 0; cell < 63; ++cell) {
    controller->GetGameData().IIDOnBoard.push_back(std::make_shared<IngameItemData>(
        "1_1_" + std::to_string(cell % 9 + 1), std::make_shared<Point>(cell), rig.guids));
  }
  ASSERT_TRUE(controller->SaveData(false).ok());
  // Kill moments spread over the first few saves of the child, whatever a save takes here.
  const auto before = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(controller->SaveData(false).ok());
  const auto saveTime = (std::chrono::steady_clock::now() - before) / 5;
  const int longest = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 5).count());
  const std::vector<std::string> expected = StableLines(controller->GetGameData());

  std::mt19937 delays(20260101);  // seeded: the same kill moments on every run
  std::uniform_int_distribution<int> microseconds(50, std::max(longest, 900));
  std::set<int> goldSeen;
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
      for (int n = 1;; ++n) {
        controller->GetGameData().Gold = round * 100000 + n;
        (void)controller->SaveData(false);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(delays)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    GameData record;
    const std::string bytes = testkit::ReadFile(dir / "data.dat");
    ASSERT_TRUE(SaveFile::Decode(bytes, record).ok()) << "round " << round << ": " << bytes.size() << " bytes";
    ASSERT_EQ(StableLines(record), expected) << "round " << round;
    goldSeen.insert(record.Gold);
  }
  // The kills landed at different points of the loop, not all before the first save.
  EXPECT_GT(goldSeen.size(), 10u);
}

}  // namespace
}  // namespace lumidell
