// The limited-time event through the executable, on a save where house 1 is entered and task
// "1_5_1" is done: the event button opens the panel, the run starts and its board shows, an
// event task is finished on the board with its rewards paid, home and in again with everything
// kept; three days on the claim pays once however often it is pressed, the cool-down shows and
// the gem skip costs what the time left says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "platform/json/nrbf.h"
#include "platform/json/reader.h"
#include "shell/ads/ads_controller.h"
#include "tests/e2e/event_save.h"
#include "tests/e2e/play_kit.h"

namespace lumidell::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;

constexpr Rgb kPaper{0xFF, 0xF7, 0xEA};    // a panel's card
constexpr Rgb kPrimary{0x74, 0xC0, 0x5F};  // a green button
constexpr Rgb kHoney{0xF7, 0xBC, 0x4E};    // the skip button, the way home
constexpr Rgb kDark{0x4D, 0x30, 0x21};     // the countdown pills
constexpr Rgb kBrick{0xF4, 0x64, 0x41};    // the oven's bricks
constexpr Rgb kClock{0x3D, 0x8B, 0xFD};    // a baking oven's clock badge
constexpr Rgb kDot{0xEE, 0x6F, 0x61};      // a button's red dot

TEST(EventFlow, PanelRunBoardTaskClaimCooldownAndSkip) {
  testkit::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  auto shot = [&](const char* name) { return (shots / name).string(); };
#define ASSERT_PLAYED(run)                            \
  do {                                                \
    const testkit::ProcessResult played_ = (run);     \
    ASSERT_EQ(played_.exitCode, 0) << played_.output; \
  } while (false)

  ASSERT_PLAYED(Play(dir, "first.play", kToHome));
  {
    GameData record = ReadSave(data);
    OpenTheEvent(record);
    WriteSave(data, record);
  }

  // The event button opens the select view; the confirm starts the run and enters its board.
  ASSERT_PLAYED(Play(dir, "start.play",
                     kToHome + "screenshot " + shot("home.png") +
                         "\n"
                         "tapname goBtnEvent\nwait 1\n"
                         "screenshot " +
                         shot("select.png") +
                         "\n"
                         "tapname BtnGo\nwait 1\n"
                         "tapname BtnConfirmYes\nwait 6\n"
                         "expect scene GamePlayEvent\n"
                         "screenshot " +
                         shot("event.png") +
                         "\n"
                         "tapname goBtnBack\nwait 6\n"
                         "expect scene GamePlay\n"
                         "screenshot " +
                         shot("running.png") + "\n"));
  EXPECT_GT(Share(shots / "select.png", kPaper, 200, 400, 880, 1400), 0.4);
  EXPECT_GT(Share(shots / "select.png", kPrimary, 360, 690, 720, 750), 0.1) << "the play button";
  EXPECT_GT(Share(shots / "event.png", kHoney, 300, 1610, 460, 1670), 0.3) << "the way home";
  EXPECT_GT(Share(shots / "event.png", kDark, 900, 1610, 1030, 1670), 0.3) << "the event level";
  EXPECT_GT(Share(shots / "running.png", kDark, 30, 1455, 170, 1485), 0.4) << "the countdown on the button";
  EXPECT_LT(Share(shots / "home.png", kDark, 30, 1455, 170, 1485), 0.1) << "no countdown before the run";
  GameData started = ReadSave(data);
  ASSERT_TRUE(started.CurrentGameEvent);
  ASSERT_EQ(started.CurrentGameEvent->EventID, 1);
  ASSERT_FALSE(started.CurrentGameEvent->IIDOnBoard.empty());
  const double startStamp = started.CurrentGameEvent->EventTimeStartStamp;

  // What the first event task asks for is on the board: finished from the task panel, it pays
  // 3 coins and 3 event EXP; the board is kept home and back.
  {
    auto& board = started.CurrentGameEvent->IIDOnBoard;
    std::erase_if(board, [](const ItemRef& item) { return item->Point && item->Point->X == 3 && item->Point->Y == 4; });
    auto made = std::make_shared<IngameItemData>();
    made->ID = "1009_1_1";
    made->Point = std::make_shared<Point>(3, 4);
    made->InstanceID = "0123456789abcdef0123456789abcdef";
    board.push_back(made);
    WriteSave(data, started);
  }
  const int gold = started.Gold;
  ASSERT_PLAYED(Play(dir, "task.play",
                     kToHome +
                         "tapname goBtnEvent\nwait 6\n"
                         "expect scene GamePlayEvent\n"
                         "expect cell 3 4 1009_1_1\n"
                         "tapname BtnTaskEvent\nwait 1\n"
                         "screenshot " +
                         shot("tasks.png") +
                         "\n"
                         "tapname BtnFinish\nwait 4\n"
                         "expect gold " +
                         std::to_string(gold + 3) +
                         "\n"
                         "expect cell 3 4 empty\n"
                         "tapname BtnLevelEvent\nwait 1\n"
                         "screenshot " +
                         shot("level.png") +
                         "\n"
                         "tapname Close\nwait 1\n"
                         "tapname goBtnBack\nwait 6\n"
                         "expect scene GamePlay\n"
                         "tapname goBtnEvent\nwait 6\n"
                         "expect scene GamePlayEvent\n"
                         "expect cell 3 4 empty\n"
                         "tapname goBtnBack\nwait 6\n"));
  EXPECT_GT(Share(shots / "tasks.png", kPaper, 200, 400, 880, 1400), 0.3);
  EXPECT_GT(Share(shots / "level.png", kPaper, 200, 400, 880, 1400), 0.3);
  GameData played = ReadSave(data);
  ASSERT_TRUE(played.CurrentGameEvent);
  EXPECT_EQ(played.CurrentGameEvent->EventTimeStartStamp, startStamp);
  EXPECT_NE(std::find(played.CurrentGameEvent->DoneTasks.begin(), played.CurrentGameEvent->DoneTasks.end(), "1_1_1"),
            played.CurrentGameEvent->DoneTasks.end());
  EXPECT_EQ(played.CurrentGameEvent->EXP, 3);

  // Three days on, at event level 4: the claim pays row 3 (a gem and 20 coins) once, pressed
  // twice; the cool-down follows, and a day later the skip costs 49 gems (a day and a few
  // seconds of the 48 hours are gone).
  played.CurrentGameEvent->Level = 4;
  played.CurrentGameEvent->EXP = 0;
  WriteSave(data, played);
  ASSERT_PLAYED(Play(dir, "claim.play",
                     kToHome +
                         "advance 72h\nwait 2\n"
                         "tapname goBtnEvent\nwait 1\n"
                         "screenshot " +
                         shot("claim.png") +
                         "\n"
                         "tapname BtnClaim\ntapname BtnClaim\nwait 3\n"
                         "expect gold " +
                         std::to_string(played.Gold + 20) +
                         "\n"
                         "expect gem " +
                         std::to_string(played.Gem + 1) +
                         "\n"
                         "tapname goBtnEvent\nwait 1\n"
                         "screenshot " +
                         shot("cooldown.png") +
                         "\n"
                         "advance 24h\nwait 2\n"
                         "tapname BtnSkipCooldown\nwait 1\n"
                         "expect gem " +
                         std::to_string(played.Gem + 1 - 49) +
                         "\n"
                         "screenshot " +
                         shot("skipped.png") + "\n"));
  EXPECT_GT(Share(shots / "claim.png", kPrimary, 360, 650, 720, 710), 0.2) << "the claim button";
  EXPECT_GT(Share(shots / "cooldown.png", kDark, 360, 885, 720, 935), 0.3) << "the cool-down clock";
  EXPECT_GT(Share(shots / "cooldown.png", kHoney, 360, 670, 720, 740), 0.2) << "the skip button";
  EXPECT_GT(Share(shots / "skipped.png", kPrimary, 360, 690, 720, 750), 0.1) << "the select view again";
  const GameData claimed = ReadSave(data);
  ASSERT_TRUE(claimed.CurrentGameEvent);
  EXPECT_EQ(claimed.CurrentGameEvent->EventID, 0);
  EXPECT_EQ(claimed.EventRecieveRewardTimeStamp, 0) << "the skip ends the cool-down";
#undef ASSERT_PLAYED
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"); keep && *keep) {
    fs::copy(shots, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
}

// The event shop: an item card's price rises with each purchase of the run (10, then 15 coins for
// the first card), the count is saved with the purchase, and a new run starts at 10 again.
TEST(EventFlow, TheEventShopsPricesRiseWithinARunAndStartAgainInTheNext) {
  testkit::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  auto shot = [&](const char* name) { return (shots / name).string(); };
  auto played = Play(dir, "first.play", kToHome);
  ASSERT_EQ(played.exitCode, 0) << played.output;
  {
    GameData record = ReadSave(data);
    OpenTheEvent(record);
    record.Gold = 500;
    record.Gem = 200;
    WriteSave(data, record);
  }
  const std::string enter =
      "tapname goBtnEvent\nwait 1\ntapname BtnGo\nwait 1\ntapname BtnConfirmYes\nwait 6\n"
      "expect scene GamePlayEvent\n";
  played = Play(dir, "shop.play",
                kToHome + enter +
                    "tapname goBtnShops\nwait 1\n"
                    "screenshot " +
                    shot("event_shop.png") +
                    "\n"
                    "tapname BtnCost\nwait 2\n"
                    "expect gold 490\n"
                    "tapname BtnCost\nwait 2\n"
                    "expect gold 475\n"
                    "tapname Close\nwait 1\n"
                    "tapname goBtnBack\nwait 6\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_GT(Share(shots / "event_shop.png", kPrimary, 110, 1160, 1000, 1200), 0.3) << "the item cards' buy buttons";
  GameData record = ReadSave(data);
  ASSERT_TRUE(record.CurrentGameEvent);
  EXPECT_EQ(record.CurrentGameEvent->GetIAPShopSlot(0), 2);

  // The run ends at level 1 (Ok, no cool-down); the next run's first card costs 10 again.
  played = Play(dir, "next.play",
                kToHome + "advance 72h\nwait 2\ntapname goBtnEvent\nwait 1\ntapname BtnOk\nwait 3\n" + enter +
                    "tapname goBtnShops\nwait 1\n"
                    "tapname BtnCost\nwait 2\n"
                    "expect gold 465\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  record = ReadSave(data);
  ASSERT_TRUE(record.CurrentGameEvent);
  EXPECT_EQ(record.CurrentGameEvent->GetIAPShopSlot(0), 1);
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"); keep && *keep) {
    fs::copy(shots, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
}

// A player's visit to a new run's board, everything made through the screens: merges, the
// container on (4,6) filled with ingredients from the board and the producer on (2,2), its recipe
// turning it into the oven, the oven baked and tapped, and the first event task finished with
// what it made. Home and in again between and after: the board and the container's slots are
// the save's.
TEST(EventFlow, BoardMergesFillsAContainerBakesAndFinishesATask) {
  testkit::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  auto shot = [&](const char* name) { return (shots / name).string(); };
  auto play = [&](const char* name, const std::string& script) {
    const testkit::ProcessResult played = Play(dir, name, script);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    return played.exitCode == 0;
  };
  ASSERT_TRUE(play("first.play", kToHome));
  {
    GameData record = ReadSave(data);
    OpenTheEvent(record);
    record.Energy = 100;
    WriteSave(data, record);
  }

  // Three merges make the ingredient of the third slot; it and a sprout from the board go in.
  ASSERT_TRUE(play("fill.play", kToHome +
                                    "tapname goBtnEvent\nwait 1\n"
                                    "tapname BtnGo\nwait 1\n"
                                    "tapname BtnConfirmYes\nwait 6\n"
                                    "expect scene GamePlayEvent\n"
                                    "dragcell 3 3 3 4\nwait 1\n"
                                    "expect cell 3 4 1001_1_2\n"
                                    "dragcell 3 4 3 5\nwait 1\n"
                                    "dragcell 3 2 3 5\nwait 1\n"
                                    "expect cell 3 5 1001_1_4\n"
                                    "dragcell 3 5 4 6\nwait 1\n"
                                    "dragcell 3 6 4 6\nwait 1\n"
                                    "expect cell 3 5 empty\n"
                                    "expect cell 3 6 empty\n"
                                    "expect cell 4 6 1005_8_1\n"
                                    "screenshot " +
                                    shot("container.png") +
                                    "\n"
                                    "tapname goBtnBack\nwait 6\n"
                                    "expect scene GamePlay\n"));
  GameData filled = ReadSave(data);
  ASSERT_TRUE(filled.CurrentGameEvent);
  auto at = [](const GameData& record, int x, int y) -> ItemRef {
    for (const ItemRef& item : record.CurrentGameEvent->IIDOnBoard) {
      if (item && item->Point && item->Point->X == x && item->Point->Y == y) return item;
    }
    return nullptr;
  };
  const ItemRef container = at(filled, 4, 6);
  ASSERT_TRUE(container && container->Type8SlotIDs);
  EXPECT_EQ(static_cast<const std::vector<std::string>&>(*container->Type8SlotIDs),
            (std::vector<std::string>{"", "1002_1_1", "1001_1_4"}));
  ASSERT_TRUE(fs::exists(shots / "container.png"));

  // In again: the container holds what it held. Two taps on the producer drop two sprouts;
  // merged, they fill the first slot and the recipe turns the container into the oven.
  ASSERT_TRUE(play("bake.play", kToHome +
                                    "tapname goBtnEvent\nwait 6\n"
                                    "expect scene GamePlayEvent\n"
                                    "expect cell 4 6 1005_8_1\n"
                                    "expect cell 3 5 empty\n"
                                    "tapcell 2 2\nwait 0.5\n"
                                    "tapcell 2 2\nwait 1\n"
                                    "tapcell 2 2\nwait 1\n"
                                    "expect cell 3 2 1002_1_1\n"
                                    "expect cell 3 3 1002_1_1\n"
                                    "expect energy 98\n"
                                    "dragcell 3 2 3 3\nwait 1\n"
                                    "dragcell 3 3 4 6\nwait 1\n"
                                    "expect cell 4 6 1008_9_73\n"
                                    "screenshot " +
                                    shot("baking.png") +
                                    "\n"
                                    "advance 1m\nwait 2\n"
                                    "screenshot " +
                                    shot("baked.png") +
                                    "\n"
                                    "tapcell 4 6\nwait 1\n"
                                    "tapcell 4 6\nwait 1\n"
                                    "expect cell 3 5 1009_1_1\n"
                                    "expect cell 3 6 1009_1_1\n"
                                    "screenshot " +
                                    shot("tapped.png") + "\n"));
  EXPECT_LT(Share(shots / "container.png", kBrick, 620, 550, 752, 680), 0.01) << "no oven yet";
  EXPECT_GT(Share(shots / "baking.png", kBrick, 620, 550, 752, 680), 0.03) << "the oven on (4,6)";
  EXPECT_GT(Share(shots / "baking.png", kClock, 715, 645, 752, 685), 0.5) << "its baking clock";
  EXPECT_LT(Share(shots / "baked.png", kClock, 715, 645, 752, 685), 0.05) << "baked: no clock";
  EXPECT_GT(Share(shots / "tapped.png", kDot, 610, 1670, 640, 1700), 0.5) << "a task can be finished";

  // The first event task takes one of the two cakes: 3 coins and 3 event EXP.
  const GameData baked = ReadSave(data);
  ASSERT_TRUE(baked.CurrentGameEvent);
  EXPECT_EQ(baked.CurrentGameEvent->EXP, 0);
  ASSERT_TRUE(play("finish.play", kToHome +
                                      "tapname goBtnEvent\nwait 6\n"
                                      "expect scene GamePlayEvent\n"
                                      "tapname BtnTaskEvent\nwait 1\n"
                                      "tapname BtnFinish\nwait 4\n"
                                      "expect gold " +
                                      std::to_string(baked.Gold + 3) +
                                      "\n"
                                      "tapname goBtnBack\nwait 6\n"
                                      "expect scene GamePlay\n"));
  const GameData finished = ReadSave(data);
  ASSERT_TRUE(finished.CurrentGameEvent);
  const auto& done = finished.CurrentGameEvent->DoneTasks;
  EXPECT_NE(std::find(done.begin(), done.end(), "1_1_1"), done.end());
  EXPECT_EQ(finished.CurrentGameEvent->EXP, 3);
  EXPECT_EQ(finished.Gold, baked.Gold + 3);

  // In and out once more: the board is the save's, piece for piece.
  auto pieces = [](const GameData& record) {
    std::vector<std::string> all;
    for (const ItemRef& item : record.CurrentGameEvent->IIDOnBoard) {
      if (!item || !item->Point) continue;
      all.push_back(std::to_string(item->Point->X) + "_" + std::to_string(item->Point->Y) + " " +
                    item->ID.value_or("") + " " + std::to_string(static_cast<int>(item->ITEM_STATUS)) + " " +
                    item->InstanceID);
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  const bool oneCakeLeft = (at(finished, 3, 5) && at(finished, 3, 5)->ID == "1009_1_1") !=
                           (at(finished, 3, 6) && at(finished, 3, 6)->ID == "1009_1_1");
  EXPECT_TRUE(oneCakeLeft);
  ASSERT_TRUE(play("again.play", kToHome + "tapname goBtnEvent\nwait 6\n"
                                           "expect scene GamePlayEvent\n"
                                           "expect cell 4 6 1008_9_73\n"
                                           "expect cell 2 2 1004_2_1\n"
                                           "expect cell 2 4 1001_1_2\n"
                                           "tapname goBtnBack\nwait 6\n"));
  const GameData again = ReadSave(data);
  ASSERT_TRUE(again.CurrentGameEvent);
  EXPECT_EQ(pieces(again), pieces(finished));
  EXPECT_EQ(again.CurrentGameEvent->EXP, 3);
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"); keep && *keep) {
    fs::copy(shots, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
}

// The energy panel on the event board: the counter's "+" and the producer with an empty energy
// bar open it; its video pays 10 energy once and is counted under the plain placement, the
// quota the main board's panel uses.
TEST(EventFlow, TheEnergyPanelOpensOnTheEventBoardAndItsVideoCountsUnderThePlainPlacement) {
  testkit::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  auto shot = [&](const char* name) { return (shots / name).string(); };
  const testkit::ProcessResult first = Play(dir, "first.play", kToHome);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  {
    GameData record = ReadSave(data);
    OpenTheEvent(record);
    record.Energy = 0;
    WriteSave(data, record);
  }
  const testkit::ProcessResult played = Play(dir, "energy.play",
                                             kToHome +
                                                 "tapname goBtnEvent\nwait 1\n"
                                                 "tapname BtnGo\nwait 1\n"
                                                 "tapname BtnConfirmYes\nwait 6\n"
                                                 "expect scene GamePlayEvent\n"
                                                 "dragcell 3 3 3 4\nwait 1\n"  // a free cell for the drop
                                                 "tapcell 2 2\nwait 0.5\n"
                                                 "tapcell 2 2\nwait 1\n"  // no energy: the panel instead of a drop
                                                 "screenshot " +
                                                 shot("energy.png") +
                                                 "\n"
                                                 "expect cell 3 3 empty\n"
                                                 "tapname btnCloseEnergy\nwait 1\n"
                                                 "waitgone btnWatchAds 1\n"
                                                 "tapname btnBuyEnergy\nwait 1\n"
                                                 "tapname btnWatchAds\nwait 2\n"
                                                 "wait 3.5\n"
                                                 "tapname btnCloseAd\nwait 1\n"
                                                 "expect energy 10\n"
                                                 "tapname goBtnBack\nwait 6\n"
                                                 "expect scene GamePlay\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(ReadSave(data).Energy, 10);
  EXPECT_GT(Share(shots / "energy.png", kPaper, 200, 610, 880, 640), 0.8) << "the panel's card";
  EXPECT_GT(Share(shots / "energy.png", kPrimary, 640, 700, 840, 750), 0.5) << "the video offer";

  shell::AdsDataCollection counters;
  auto text = platform::nrbf::DecodeString(ReadFile(data / "ads_data.dat"));
  ASSERT_TRUE(text.ok());
  ASSERT_TRUE(platform::json::ReadFull(*text, counters).ok());
  const shell::AdsData* plain = counters.Find("Ad_EnergyItem");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->adsCount, 1);
  EXPECT_EQ(counters.Find("game_event_1_Ad_EnergyItem"), nullptr);
  // Offered, watched and paid as the event's.
  const std::string reports = ReadFile(data / "analytics.jsonl");
  for (const char* report : {R"("event":"ads_show","params":{"source":"game_event_1_Ad_EnergyItem"})",
                             R"("event":"ads_viewed","params":{"source":"game_event_1_Ad_EnergyItem"})",
                             R"("item_name":"game_event_1_ads")"}) {
    EXPECT_NE(reports.find(report), std::string::npos) << report;
  }
  EXPECT_EQ(reports.find(R"("source":"Ad_EnergyItem")"), std::string::npos);
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"); keep && *keep) {
    fs::copy(shots, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
}

}  // namespace
}  // namespace lumidell::e2e
