// The board's side panels through the real executable: a player past the first tasks sells an
// item from the information bar and takes the sale back, stores an item in the inventory and
// takes it out again, and finds the same board after a restart.

#include <gtest/gtest.h>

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
using testkit::TempDir;

using e2e::Play;

constexpr const char* kToBoard =
    "wait 2\n"
    "tapname btnTitlePlay\n"
    "wait 4\n"
    "tapname goBtnPlay\n"
    // The board opens behind the curtain, and its first producer drops what it holds.
    "wait 2\n";

TEST(BoardPanels, ASaleIsUndoneAndAnItemComesBackOutOfTheInventory) {
  TempDir dir;
  // A new player first; then the save says the first tasks are done, which opens selling and
  // the inventory.
  ASSERT_EQ(Play(dir, "start.play", kToBoard).exitCode, 0);
  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  for (int task = 1; task <= 12; ++task) record.DoneTasks.push_back("0_1_" + std::to_string(task));
  testkit::WriteFile(dir / "data" / "data.dat", SaveFile::Encode(record));

  // Past task "0_1_9" the starter offer opens over the home screen first.
  const auto played = Play(dir, "panels.play",
                           std::string("wait 2\ntapname btnTitlePlay\nwait 4\ntapname Close\nwait 1\n"
                                       "tapname goBtnPlay\nwait 2\n") +
                               "expect cell 3 3 3_1_1\n"
                               // Sell the candle, confirm, and take the sale back.
                               "tapcell 3 3\n"
                               "wait 0.5\n"
                               "tapname BtnSell2\n"
                               "wait 0.5\n"
                               "tapname BtnSellConfirm\n"
                               "wait 0.5\n"
                               "expect cell 3 3 empty\n"
                               "expect gold 101\n"
                               "tapname BtnUndo\n"
                               "wait 1\n"
                               "expect cell 3 3 3_1_1\n"
                               "expect gold 100\n"
                               // Into the inventory and out again.
                               "dragcellto 3 3 BtnInventory\n"
                               "wait 1\n"
                               "expect cell 3 3 empty\n"
                               "tapname BtnInventory\n"
                               "wait 1\n"
                               "tapname ItemInventory\n"
                               "wait 1.5\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;

  // The candle is back on the board, wherever the nearest free cell was: as many candles (some
  // of them still under cobwebs and in cartons) as before.
  const auto candles = [](const GameData& game) {
    int count = 0;
    for (const auto& item : game.IIDOnBoard) count += item && item->ID == "3_1_1" ? 1 : 0;
    return count;
  };
  GameData after;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), after).ok());
  EXPECT_EQ(candles(after), candles(record));
  EXPECT_EQ(after.IIDOnBoard.size(), record.IIDOnBoard.size());
  EXPECT_TRUE(after.IIDInInventory.empty());
  EXPECT_EQ(after.Gold, 100);

  const auto again = Play(dir, "again.play", std::string(kToBoard) + "expect gold 100\nexpect cell 2 5 1_1_3\n");
  EXPECT_EQ(again.exitCode, 0) << again.output;
}

}  // namespace
}  // namespace lumidell
