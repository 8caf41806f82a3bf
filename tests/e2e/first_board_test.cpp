// A new player's first minutes through the real executable and the shipped content: from the
// title to the board, merges up the first chain into a producer, taps it for energy, merges its
// drops, takes an item from the reward queue, and quits; the next run finds the same board,
// currencies and energy.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "platform/base/guid.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::TempDir;

using e2e::Play;

TEST(FirstBoard, ANewPlayersMergesDropsAndQueuedItemSurviveARestart) {
  TempDir dir;
  const auto first = Play(dir, "first.play",
                          "wait 2\n"
                          "expect scene Login\n"
                          "tapname btnTitlePlay\n"
                          "wait 4\n"
                          "expect scene GamePlay\n"
                          "tapname goBtnPlay\n"
                          "wait 2\n"  // the board opens behind the curtain
                          // The first chain: 1 + 1 → 2, 2 + 2 → 3, 3 + 3 → the toolbox.
                          "expect cell 2 4 1_1_1\n"
                          "dragcell 2 4 3 4\n"
                          "wait 1\n"
                          "expect cell 3 4 1_1_2\n"
                          "expect cell 2 4 empty\n"
                          "dragcell 3 4 4 4\n"
                          "wait 1\n"
                          "dragcell 4 4 2 5\n"
                          "wait 1\n"
                          "expect cell 2 5 1_2_4\n"
                          // Select it, then two taps drop its first two candles beside it.
                          "tapcell 2 5\n"
                          "wait 0.5\n"
                          "tapcell 2 5\n"
                          "wait 1\n"
                          "tapcell 2 5\n"
                          "wait 1\n"
                          "expect energy 98\n"
                          "expect cell 2 4 3_1_1\n"
                          "expect cell 3 4 3_1_1\n"
                          "dragcell 2 4 3 4\n"
                          "wait 1\n"
                          "expect cell 3 4 3_1_2\n"
                          "expect cell 2 4 empty\n"
                          "expect gold 100\n"
                          "expect gem 100\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;

  // A new player's queue fills only when the first task pays out; the save is given one reward
  // item as the task would have queued it.
  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  platform::SequentialGuidSource guids;
  record.ListItemInQueue.push_back(
      std::make_shared<IngameItemData>("5_1_3", std::make_shared<lumidell::Point>(0, 0), guids));
  testkit::WriteFile(dir / "data" / "data.dat", SaveFile::Encode(record));

  const auto second = Play(dir, "second.play",
                           "wait 2\n"
                           "expect scene Login\n"  // a player who is not signed in starts at the title
                           "tapname btnTitlePlay\n"
                           "wait 4\n"
                           "tapname goBtnPlay\n"
                           "wait 2\n"  // the board opens behind the curtain
                           "expect cell 2 5 1_2_4\n"
                           "expect cell 3 4 3_1_2\n"
                           "expect cell 3 3 3_1_1\n"
                           "expect energy 98\n"
                           "tapname goInQueue\n"
                           "wait 1.5\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;

  GameData after;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), after).ok());
  EXPECT_TRUE(after.ListItemInQueue.empty()) << "taken from the queue";
  std::string cell;
  for (const auto& item : after.IIDOnBoard) {
    if (item && item->ID == "5_1_3" && item->Point)
      cell = std::to_string(item->Point->X) + " " + std::to_string(item->Point->Y);
  }
  ASSERT_FALSE(cell.empty()) << "the queued item is on the board";
  // The queued item takes a free cell the game picks at random; the merges emptied (2,4), which
  // stays empty unless the item landed there.
  const std::string emptied = cell == "2 4" ? "" : "expect cell 2 4 empty\n";

  const auto third = Play(dir, "third.play",
                          "wait 2\n"
                          "tapname btnTitlePlay\n"
                          "wait 4\n"
                          "tapname goBtnPlay\n"
                          "wait 1\n"
                          "expect cell 2 5 1_2_4\n"
                          "expect cell 3 4 3_1_2\n" +
                              emptied + "expect cell " + cell +
                              " 5_1_3\n"
                              "expect energy 98\n"
                              "expect gold 100\n"
                              "expect gem 100\n"
                              "expect level 1\n");
  EXPECT_EQ(third.exitCode, 0) << third.output;
}

}  // namespace
}  // namespace lumidell
