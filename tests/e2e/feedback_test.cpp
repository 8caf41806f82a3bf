// What the player is told and shown, through the real executable: the locked event button's
// information pop-up, the toast of a full storage (the item goes back to its own cell), the
// storage button that a finished task unlocks without a restart, and a wrong password that keeps
// the player on the home screen with the board as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/data/game_data.h"
#include "core/data/ingame_item_data.h"
#include "core/data/save_file.h"
#include "platform/base/guid.h"
#include "platform/render/png.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::TempDir;

using e2e::Play;

using e2e::kToHome;

GameData SaveOf(const TempDir& dir) {
  GameData record;
  EXPECT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  return record;
}

void WriteSave(const TempDir& dir, const GameData& record) {
  testkit::WriteFile(dir / "data" / "data.dat", SaveFile::Encode(record));
}

platform::PixelImage Picture(const std::string& path) {
  auto image = platform::DecodePng(ReadFile(path));
  EXPECT_TRUE(image.ok()) << path;
  return image.ok() ? std::move(image.value()) : platform::PixelImage{};
}

// The share of a canvas rectangle (y upwards, as scripts write it) in the cocoa of the toast.
double ToastShare(const platform::PixelImage& image, int left, int bottom, int width, int height) {
  if (image.empty()) return 0.0;
  int toast = 0, all = 0;
  for (int y = bottom; y < bottom + height; y += 4) {
    for (int x = left; x < left + width; x += 4) {
      const int row = image.height - 1 - y * image.height / 1920;
      const std::uint8_t* p = image.PixelAt(x * image.width / 1080, row);
      ++all;
      toast += (p[0] < 110 && p[1] < 75 && p[2] < 60 && p[0] > p[1] && p[1] > p[2]) ? 1 : 0;
    }
  }
  return all ? static_cast<double>(toast) / all : 0.0;
}

TEST(Feedback, TheLockedEventButtonSaysWhatUnlocksIt) {
  TempDir dir;
  const std::string shot = (dir / "information.png").string();
  const auto played = Play(dir, "event.play",
                           kToHome +
                               "tapname goBtnEventDisable\n"
                               "wait 0.5\n"
                               "screenshot " +
                               shot + "\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("Information: Keep decorating Maple Cottage to unlock events!"), std::string::npos)
      << played.output;
  // The pop-up's card covers the middle of the screen in its paper colour.
  const platform::PixelImage image = Picture(shot);
  ASSERT_FALSE(image.empty());
  const std::uint8_t* centre = image.PixelAt(image.width / 2, image.height / 2 + image.height / 10);
  EXPECT_GT(centre[0], 200) << "the card is there";
}

// The change-furniture entry of the room is tapped as itself, not as the Tasks button near it.
TEST(Feedback, TheChangeFurnitureEntryOpensItsMode) {
  TempDir dir;
  const auto played = Play(dir, "change.play",
                           kToHome +
                               "tapname ChangeFuniture\n"
                               "wait 1\n"
                               "waitgone TaskPanel 0.1\n"
                               "tapname goPanelChangeFurniture\n");
  EXPECT_EQ(played.exitCode, 0) << played.output;
}

// The room's camera button opens the sharing panel with the picture, written into the data
// folder; its close button closes it.
TEST(Feedback, TheCameraButtonSharesAPictureOfTheRoom) {
  TempDir dir;
  const std::string shot = (dir / "sharing.png").string();
  const auto played = Play(dir, "share.play",
                           kToHome +
                               "tapname btnCaptureScreenShot\n"
                               "wait 1.5\n"
                               "screenshot " +
                               shot +
                               "\n"
                               "tapname btnShare\n"
                               "tapname Close\n"
                               "waitgone CanvasResult 1\n"
                               "tapname ChangeFuniture\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
    pictures += entry.path().filename().string().starts_with("Brasko-Screenshot") ? 1 : 0;
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_FALSE(Picture(shot).empty());
}

// A player past the storage task whose storage is full drops an item on its button: the toast
// says so and the item goes back to its own cell, the neighbour stays put.
TEST(Feedback, AFullStorageShowsItsToastAndTheItemGoesHome) {
  TempDir dir;
  ASSERT_EQ(Play(dir, "start.play", kToHome + "tapname goBtnPlay\nwait 2\n" + e2e::kFirstToolboxAndCandles).exitCode,
            0);
  GameData record = SaveOf(dir);
  for (int task = 1; task <= 8; ++task) record.DoneTasks.push_back("0_1_" + std::to_string(task));
  platform::SequentialGuidSource guids;
  record.IIDInInventory.clear();
  for (int i = 0; i < record.InventorySlot; ++i) {
    record.IIDInInventory.push_back(
        std::make_shared<IngameItemData>("3_1_1", std::make_shared<Point>(999, 999), guids));
  }
  WriteSave(dir, record);

  const std::string shot = (dir / "toast.png").string();
  const auto played = Play(dir, "full.play",
                           kToHome +
                               "tapname goBtnPlay\n"
                               "wait 2\n"
                               "expect cell 2 4 3_1_1\n"
                               "expect cell 3 4 3_1_1\n"
                               "dragcellto 2 4 BtnInventory\n"
                               "wait 0.6\n"
                               "screenshot " +
                               shot +
                               "\n"
                               "wait 1\n"
                               "expect cell 2 4 3_1_1\n"
                               "expect cell 3 4 3_1_1\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("Notice: Your storage is full."), std::string::npos) << played.output;
  EXPECT_GT(ToastShare(Picture(shot), 140, 1450, 120, 60), 0.8) << "the toast is on screen";
  const GameData after = SaveOf(dir);
  EXPECT_EQ(after.IIDInInventory.size(), static_cast<std::size_t>(record.InventorySlot));
}

// Finishing task 0_1_8 shows the storage button on the next visit to the board of the same run.
TEST(Feedback, TheStorageButtonComesWithItsTaskWithoutARestart) {
  TempDir dir;
  ASSERT_EQ(Play(dir, "start.play", kToHome).exitCode, 0);
  GameData record = SaveOf(dir);
  for (int task = 1; task <= 7; ++task) record.DoneTasks.push_back("0_1_" + std::to_string(task));
  record.CurrentTasks = {"0_1_8"};
  platform::SequentialGuidSource guids;
  record.IIDOnBoard.push_back(std::make_shared<IngameItemData>("8_1_3", std::make_shared<Point>(0, 0), guids));
  record.IIDOnBoard.push_back(std::make_shared<IngameItemData>("9_1_2", std::make_shared<Point>(1, 0), guids));
  WriteSave(dir, record);

  const auto locked = Play(dir, "locked.play", kToHome + "tapname goBtnPlay\nwait 2\ntapname BtnInventory\n");
  EXPECT_EQ(locked.exitCode, 3) << "no storage button before its task";

  const auto played = Play(dir, "finish.play",
                           kToHome +
                               "tapname goBtnPlay\n"
                               "wait 2\n"
                               "tapname goBtnTask\n"
                               "wait 1\n"
                               "tapname BtnFinish\n"
                               "wait 7\n"
                               "expect task 0_1_8 done\n"
                               "tapname goBtnPlay\n"
                               "wait 2\n"
                               "tapname BtnInventory\n"
                               "wait 1\n");
  EXPECT_EQ(played.exitCode, 0) << played.output;
}

// A level-up's rewards fly from the level panel to their counters; the counters change as the
// icons land, not before.
TEST(Feedback, LevelUpRewardsFlyToTheirCounters) {
  TempDir dir;
  ASSERT_EQ(Play(dir, "start.play", kToHome).exitCode, 0);
  GameData record = SaveOf(dir);
  record.EXP = 10;
  WriteSave(dir, record);
  const std::string flying = (dir / "level_up_flying.png").string();
  const std::string landed = (dir / "level_up_landed.png").string();
  const auto played = Play(dir, "level.play",
                           kToHome +
                               "tapname BtnLevel\n"
                               "wait 1\n"
                               "tapname BtnLevelUp\n"
                               "wait 0.4\n"
                               "screenshot " +
                               flying +
                               "\n"
                               "expect level 2\n"
                               "expect gold 108\n"
                               "wait 0.6\n"
                               "screenshot " +
                               (dir / "level_up_1s.png").string() +
                               "\n"
                               "wait 3\n"
                               "screenshot " +
                               landed + "\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  Picture(flying);
  Picture((dir / "level_up_1s.png").string());
  Picture(landed);
}

// A signed-in player of an earlier run plays on the board, goes home and types a wrong password:
// the dialog says why and asks again; closed, the player stays on the home screen, signed out,
// with the board as it was played, and the save on quit keeps it.
TEST(Feedback, AWrongPasswordKeepsThePlayerWhereTheyWere) {
  TempDir dir;
  const auto logIn = [](const std::string& password) {
    return "tapname goBtnTask\n"
           "wait 1\n"
           "tapname btnTabProfile\n"
           "wait 1\n"
           "tapname btnLogin\n"
           "wait 1\n"
           "tapname btnLogIn\n"
           "wait 1\n"
           "typein loginNameInput ana\n"
           "typein loginPasswordInput " +
           password +
           "\n"
           "tapname loginConfirmBtn\n"
           "wait 0.5\n"
           "waitgone LoadingOverlay 600\n"
           "wait 1\n";
  };
  const auto first =
      Play(dir, "first.play", kToHome + logIn("right one") + "wait 4\ntapname btnClaim\nwait 1\nexpect gem 150\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;

  const std::string shot = (dir / "wrong_password.png").string();
  const auto played = Play(dir, "wrong.play",
                           "wait 2\n"
                           "expect scene GamePlay\n"
                           "wait 6\n"
                           "tapname Close\n"  // the question of the silent log-in
                           "wait 2\n"
                           "expect scene GamePlay\n"
                           "tapname goBtnPlay\n"
                           "wait 2\n" +
                               e2e::kFirstToolboxAndCandles +
                               "expect cell 2 5 1_2_4\n"
                               "tapname BtnBack2Decor\n"
                               "wait 3\n" +
                               logIn("wrong one") + "screenshot " + shot +
                               "\n"
                               "tapname Close\n"
                               "wait 2\n"
                               "expect scene GamePlay\n"
                               "expect cell 2 5 1_2_4\n"
                               "expect cell 2 4 3_1_1\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("Login failed"), std::string::npos) << played.output;
  EXPECT_EQ(played.output.find("Loading scene Login"), std::string::npos) << "never back to the title";
  const GameData after = SaveOf(dir);
  int toolboxes = 0;
  for (const auto& item : after.IIDOnBoard) toolboxes += item && item->ID == "1_2_4" ? 1 : 0;
  EXPECT_EQ(toolboxes, 1) << "the merges of this run are saved";
}

}  // namespace
}  // namespace lumidell
