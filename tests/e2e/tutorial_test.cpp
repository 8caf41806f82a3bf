// A new player's guided start through the real executable, acting only where the overlay on
// screen asks (its tap area, its hand): the story, the play hint, every drill, the producer
// taps, the first task finished from the task panel, the play hint after it and the merge-chain
// walkthrough; then, after a task played unguided, the loop picture, the queue, the chest and the
// time skip it drops. After each step exactly one overlay is up and it is the next step's; the
// board shows what the drills made, and the save holds the steps in the order they were met.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "platform/render/png.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::TempDir;

// Mean brightness (0-255) of a canvas square (y upwards, canvas units) of a 1080 x 1920 shot.
double Brightness(const platform::PixelImage& shot, int cx, int cy, int half) {
  double sum = 0.0;
  int n = 0;
  for (int y = cy - half; y <= cy + half; y += 3) {
    for (int x = cx - half; x <= cx + half; x += 3) {
      const std::uint8_t* p = shot.PixelAt(x * shot.width / 1080, shot.height - 1 - y * shot.height / 1920);
      sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      ++n;
    }
  }
  return n ? sum / n : 0.0;
}

// Story lines are revealed before they can be passed: a tap shows the whole line, the next one
// moves on.
std::string StoryLine() { return "taptutorial\nwait 0.3\ntaptutorial\nwait 1.5\n"; }

TEST(Tutorial, ANewPlayerIsLedFromTheStoryThroughTheDrillsTheFirstTasksTheQueueAndTheChest) {
  TempDir dir;
  const std::string drill = (dir / "drill.png").string();
  const std::string script =
      "wait 2\n"
      "tapname btnTitlePlay\n"
      "wait 6\n"
      "expect scene GamePlay\n"
      "expect tutorial 0001\n" +
      StoryLine() + StoryLine() + StoryLine() +
      // The play hint over the home screen; its tap opens the board.
      "expect tutorial PlayHint\n"
      "taptutorial\n"
      "wait 4\n"
      "expect tutorial 0003\n"
      "screenshot " +
      drill +
      "\n"
      "dragtutorial\n"
      "wait 2\n"
      "expect cell 3 4 1_1_2\n"
      "expect tutorial 0004\n"
      "dragtutorial\n"
      "wait 2\n"
      "expect cell 4 4 1_1_3\n"
      "expect tutorial 0005\n"
      "dragtutorial\n"
      "wait 2\n"
      "expect cell 2 5 1_2_4\n"
      // Two taps on the toolbox, each through its overlay.
      "expect tutorial 0006\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial 0006_1\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial 0006_2\n"
      "dragtutorial\n"
      "wait 2\n"
      "expect tutorial 0006_3\n"
      "dragtutorial\n"
      "wait 2\n"
      "expect cell 4 5 3_1_3\n"
      // The bulb is the first task's: the task panel, then its finish button.
      "expect tutorial 0007\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial 0007\n"
      "expect task 0_1_1 current\n"
      "taptutorial\n"
      "wait 8\n"
      "expect task 0_1_1 done\n"
      "expect furniture CH0_ROOM0_1 1\n"
      // Back at home the play hint, then the walkthrough of the chain list on the board.
      "expect tutorial PlayHint\n"
      "taptutorial\n"
      "wait 4\n"
      "expect tutorial 0007_1\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial 0007_1\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial 0007_1\n"
      "taptutorial\n"
      "wait 1\n"
      "expect tutorial 0007_1\n"
      "taptutorial\n"
      "wait 1\n"
      "expect tutorial 0007_1\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial none\n"
      // Unguided: the task panel closed, two wrenches from the toolbox merged for the next task,
      // which is finished from the panel; the picture of the game's loop follows.
      "key escape\n"
      "wait 1\n"
      "tapcell 2 5\n"  // selects it
      "wait 1\n"
      "tapcell 2 5\n"
      "wait 1\n"
      "tapcell 2 5\n"
      "wait 1\n"
      "expect cell 3 4 4_1_1\n"
      "expect cell 4 5 4_1_1\n"
      "dragcell 3 4 4 5\n"
      "wait 1\n"
      "tapname goBtnTask\n"
      "wait 1.5\n"
      "expect tutorial none\n"
      "tapname BtnFinish\n"
      "wait 8\n"
      "expect task 0_1_2 done\n"
      "expect tutorial CoreLoop\n"
      "taptutorial\n"
      "wait 1\n"
      "expect tutorial none\n"
      // The task's chest waits in the queue: on the board the queue step, then the chest.
      "tapname goBtnPlay\n"
      "wait 4\n"
      "expect tutorial 0010\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial 0011\n"
      "taptutorial\n"
      "wait 1.5\n"
      "expect tutorial 0011\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial none\n"
      // Opened, the chest's first drop is a time skip, which its step selects.
      "wait 125\n"
      "tapcell 2 1\n"
      "wait 2\n"
      "expect tutorial 0013\n"
      "taptutorial\n"
      "wait 2\n"
      "expect tutorial none\n";
  // The seed fixes where the queue puts the chest: (2,1).
  const auto run = e2e::PlayWithTutorials(dir, "tutorial.play", script, {"--seed", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("[ERROR]"), std::string::npos) << run.output;

  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  const std::vector<std::string> expected{"0001",   "0003", "0004",   "0005", "0006", "0006_1", "0006_2",
                                          "0006_3", "0007", "0007_1", "0010", "0011", "0013"};
  EXPECT_EQ(record.Tutorials, expected);
  EXPECT_EQ(record.CountItem("1_2_4"), 1) << "the toolbox the drills made";

  // The drill lifts its two slots (2,4) and (3,4) above the dim: they are drawn brighter than the
  // covered slot (1,4) beside them.
  auto shot = platform::DecodePng(ReadFile(drill));
  ASSERT_TRUE(shot.ok()) << shot.message();
  const double lifted = Brightness(*shot, 393, 907, 30);
  const double covered = Brightness(*shot, 247, 907, 30);
  EXPECT_GT(lifted, covered + 40.0) << "lifted " << lifted << ", covered " << covered;
}

TEST(Tutorial, TutorialsDoneMeetsNoStep) {
  TempDir dir;
  const auto run = e2e::Play(dir, "done.play",
                             "wait 2\n"
                             "tapname btnTitlePlay\n"
                             "wait 6\n"
                             "expect tutorial none\n"
                             "tapname goBtnPlay\n"
                             "wait 3\n"
                             "expect tutorial none\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  for (const char* id : {"0001", "0003", "0014", "Event1_01", "Event_Gameplay_0015", "SSEvent_Gameplay_0017"}) {
    EXPECT_NE(std::find(record.Tutorials.begin(), record.Tutorials.end(), id), record.Tutorials.end()) << id;
  }
}

}  // namespace
}  // namespace lumidell
