// A new player's first task through the real executable and the shipped content: from the
// title to the board, the producer's drops merged up to the light bulb, the task panel opened
// from the board and the task finished. The display switches to the room, the bulb flies to its
// slot, the slot takes its first style and the rewards reach the counters; pictures are taken
// while the icons fly and once the room is back. The next run finds all of it in the save.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::TempDir;

using e2e::Play;

bool IsPng(const std::string& bytes) { return bytes.size() > 1000 && bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Task 0_1_1 asks for one light bulb 3_1_3 for the first style of slot CH0_ROOM0_1 and pays
// 36_4_2 and 20_4_2: 3 EXP and 3 coins at level 2 of their tables.
TEST(FirstTask, ANewPlayerFinishesTheFirstTaskFromTheBoardAndTheSaveKeepsIt) {
  TempDir dir;
  const std::string flying = (dir / "finish_in_flight.png").string();
  const std::string home = (dir / "home_after_finish.png").string();
  const auto first = Play(dir, "first.play",
                          "wait 2\n"
                          "tapname btnTitlePlay\n"
                          "wait 5\n"
                          "expect scene GamePlay\n"
                          "expect task 0_1_1 current\n"
                          "expect furniture CH0_ROOM0_1 locked\n"
                          "expect gold 100\n"
                          "expect exp 0\n"
                          "tapname goBtnPlay\n"
                          "wait 2\n" +
                              e2e::kFirstToolboxAndCandles +
                              "expect cell 2 4 3_1_1\n"
                              "expect cell 3 4 3_1_1\n"
                              // Two candles make an oil lamp, which the lamp on (4,5) makes a bulb.
                              "dragcell 2 4 3 4\n"
                              "wait 1\n"
                              "expect cell 3 4 3_1_2\n"
                              "dragcell 3 4 4 5\n"
                              "wait 1\n"
                              "expect cell 4 5 3_1_3\n"
                              "expect cell 3 4 empty\n"
                              // The board's own task button; the room's is hidden with the room.
                              "tapname goBtnTask\n"
                              "wait 1\n"
                              "tapname BtnFinish\n"
                              // Behind the curtain to the room; the bulb pops over the play button.
                              "wait 2.9\n"
                              "screenshot " +
                              flying +
                              "\n"
                              "expect scene GamePlay\n"
                              "expect task 0_1_1 current\n"  // handed in only when the icon lands
                              "expect cell 4 5 3_1_3\n"
                              "expect furniture CH0_ROOM0_1 locked\n"
                              "expect gold 100\n"
                              "wait 4\n"
                              "expect task 0_1_1 done\n"
                              "expect task 0_1_2 current\n"
                              "expect furniture CH0_ROOM0_1 1\n"
                              "expect cell 4 5 empty\n"
                              "expect gold 103\n"
                              "expect exp 3\n"
                              "expect gem 100\n"
                              "expect energy 98\n"
                              "screenshot " +
                              home + "\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(IsPng(ReadFile(flying))) << flying;
  EXPECT_TRUE(IsPng(ReadFile(home))) << home;
  for (const char* level : {"[ERROR]", "[WARNING] UI", "[WARNING] ItemDoneTask"}) {
    EXPECT_EQ(first.output.find(level), std::string::npos) << level << " in\n" << first.output;
  }

  // The save on disk, as the next run reads it.
  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  const auto& done = record.DoneTasks;
  EXPECT_NE(std::find(done.begin(), done.end(), "0_1_1"), done.end());
  // The first board's sealed bulb in the corner is not the player's to hand in; it stays.
  EXPECT_EQ(record.CountItem("3_1_3"), 0) << "the bulb was handed in";

  const auto second = Play(dir, "second.play",
                           "wait 2\n"
                           "tapname btnTitlePlay\n"
                           "wait 5\n"
                           "expect task 0_1_1 done\n"
                           "expect task 0_1_2 current\n"
                           "expect furniture CH0_ROOM0_1 1\n"
                           "expect gold 103\n"
                           "expect exp 3\n"
                           "expect gem 100\n"
                           "expect level 1\n"
                           "tapname goBtnPlay\n"
                           "wait 2\n"
                           "expect cell 4 5 empty\n"
                           "expect cell 3 4 empty\n"
                           "expect cell 2 5 1_2_4\n"
                           "expect cell 3 3 3_1_1\n");
  EXPECT_EQ(second.exitCode, 0) << second.output;
}

}  // namespace
}  // namespace lumidell
