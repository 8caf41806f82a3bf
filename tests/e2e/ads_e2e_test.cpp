// The ads through the real executable on the desktop's own ad cards: the energy panel from an
// empty energy bar (the gem price doubling within the day and starting again the next day, the
// free video paying its 10 energy once), a bubble freed by a video until the day's quota is used,
// and the interstitial of a room switch, which waits for its condition task.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/ingame_item_data.h"
#include "core/data/save_file.h"
#include "core/time/tool_helper.h"
#include "platform/base/guid.h"
#include "platform/json/nrbf.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/render/png.h"
#include "shell/ads/ads_controller.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::TempDir;

// Plays `script` headless with the device clock starting at `startTime`.
testkit::ProcessResult PlayAt(const TempDir& dir, const std::string& name, const std::string& startTime,
                              const std::string& script) {
  testkit::WriteFile(dir / name, script);
  return testkit::RunProcess(LUMIDELL_EXE,
                             {"--headless", "--tutorials", "done", "--seed", "5", "--start-time", startTime, "--play",
                              (dir / name).string(), "--data-dir", (dir / "data").string()});
}

GameData SaveOf(const TempDir& dir) {
  GameData record;
  EXPECT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  return record;
}

void WriteSave(const TempDir& dir, const GameData& record) {
  testkit::WriteFile(dir / "data" / "data.dat", SaveFile::Encode(record));
}

shell::AdsDataCollection AdsDataOf(const TempDir& dir) {
  shell::AdsDataCollection counters;
  auto text = platform::nrbf::DecodeString(ReadFile(dir / "data" / "ads_data.dat"));
  EXPECT_TRUE(text.ok());
  if (text.ok()) {
    EXPECT_TRUE(platform::json::ReadFull(*text, counters).ok());
  }
  return counters;
}

int ViewsOf(const TempDir& dir, const std::string& placement) {
  const shell::AdsDataCollection counters = AdsDataOf(dir);
  const shell::AdsData* d = counters.Find(placement);
  return d ? d->adsCount : -1;
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The share of a canvas rectangle (y upwards, canvas units) within `tolerance` of the colour.
double ColourShare(const std::string& path, int left, int bottom, int width, int height, std::uint32_t rgb,
                   int tolerance = 24) {
  auto image = platform::DecodePng(ReadFile(path));
  if (!image.ok() || image->empty()) return 0.0;
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  int near = 0, all = 0;
  for (int y = bottom; y < bottom + height; y += 4) {
    for (int x = left; x < left + width; x += 4) {
      const std::uint8_t* p = image->PixelAt(x * image->width / 1080, image->height - 1 - y * image->height / 1920);
      ++all;
      near += (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
                  ? 1
                  : 0;
    }
  }
  return all ? static_cast<double>(near) / all : 0.0;
}

// A new player's first chain merged into the toolbox on (2,5), which has not dropped anything yet.
// Past task 0_1_9 the shop's starter offer opens over the home screen at the first curtain.
const std::string kPastStarterOffer = "tapname Close\nwait 1\n";

const std::string kToBoardWithToolbox = e2e::kToHome +
                                        "tapname goBtnPlay\n"
                                        "wait 2\n"
                                        "dragcell 2 4 3 4\n"
                                        "wait 1\n"
                                        "dragcell 3 4 4 4\n"
                                        "wait 1\n"
                                        "dragcell 4 4 2 5\n"
                                        "wait 1\n"
                                        "expect cell 2 5 1_2_4\n";

TEST(AdsE2E, TheEnergyPanelSellsAtADoublingPriceAndItsVideoPaysOnce) {
  TempDir dir;
  const auto first = PlayAt(dir, "first.play", "2026-03-01T10:00:00", kToBoardWithToolbox);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  GameData record = SaveOf(dir);
  record.Energy = 0;
  record.Gem = 35;
  WriteSave(dir, record);

  const std::string panelShot = (dir / "energy.png").string();
  const std::string cardShot = (dir / "card.png").string();
  const auto played = PlayAt(dir, "energy.play", "2026-03-01T10:00:30",
                             e2e::kToHome +
                                 "tapname goBtnPlay\n"
                                 "wait 2\n"
                                 "tapcell 2 5\n"
                                 "wait 0.5\n"
                                 "tapcell 2 5\n"  // no energy: the panel instead of a drop
                                 "wait 1\n"
                                 "screenshot " +
                                 panelShot +
                                 "\n"
                                 "tapname btnGem\n"
                                 "wait 1\n"
                                 "expect energy 100\n"
                                 "expect gem 30\n"
                                 "tapname btnBuyEnergy\n"
                                 "wait 1\n"
                                 "tapname btnGem\n"
                                 "wait 1\n"
                                 "expect gem 20\n"
                                 "tapname btnBuyEnergy\n"
                                 "wait 1\n"
                                 "tapname btnGem\n"
                                 "wait 1\n"
                                 "expect gem 0\n"
                                 "expect energy 300\n"
                                 "tapname btnBuyEnergy\n"
                                 "wait 1\n"
                                 "tapname btnGem\n"  // 40 gems wanted: the shop's gem page
                                 "wait 1\n"

                                 "expect gem 0\n"
                                 "tapname btnWatchAds\n"
                                 "wait 2\n"
                                 "screenshot " +
                                 cardShot +
                                 "\n"
                                 "expect energy 300\n"  // nothing before the card has run out
                                 "wait 3.5\n"
                                 "tapname btnCloseAd\n"
                                 "wait 1\n"
                                 "expect energy 310\n"
                                 "wait 3\n"
                                 "expect energy 310\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(Occurrences(played.output, "too few gems, the shop's gem page"), 1);
  for (const char* price : {"opened, 5 gems", "opened, 10 gems", "opened, 20 gems", "opened, 40 gems"}) {
    EXPECT_EQ(Occurrences(played.output, price), 1) << price;
  }
  EXPECT_EQ(ViewsOf(dir, "Ad_EnergyItem"), 1);
  const GameData after = SaveOf(dir);
  EXPECT_EQ(after.Energy, 310);
  EXPECT_EQ(after.Gem, 0);

  // The panel: its coral ribbon, the paper card and the green video button.
  EXPECT_GT(ColourShare(panelShot, 250, 1290, 50, 70, 0xF0826E), 0.8);
  EXPECT_GT(ColourShare(panelShot, 200, 610, 680, 30, 0xFFF7EA), 0.8);
  EXPECT_GT(ColourShare(panelShot, 640, 700, 200, 50, 0x74C05F), 0.7);
  // The card over everything: night backdrop, its "Ad" tag and the countdown's white disc.
  EXPECT_GT(ColourShare(cardShot, 100, 200, 880, 300, 0x2F2A4A), 0.9);
  EXPECT_GT(ColourShare(cardShot, 40, 1830, 30, 30, 0xFFD77A), 0.8);
  EXPECT_GT(ColourShare(cardShot, 920, 1780, 20, 20, 0xFFFDF8), 0.8);

  // The next day the price starts again at 5 and the video quota is full again.
  record = SaveOf(dir);
  record.Gem = 5;
  WriteSave(dir, record);
  const auto nextDay = PlayAt(dir, "next.play", "2026-03-02T09:00:00",
                              e2e::kToHome +
                                  "tapname goBtnPlay\n"
                                  "wait 2\n"
                                  "tapname btnBuyEnergy\n"
                                  "wait 1\n"
                                  "tapname btnGem\n"
                                  "wait 1\n"
                                  "expect gem 0\n"
                                  "expect energy 410\n");
  ASSERT_EQ(nextDay.exitCode, 0) << nextDay.output;
  EXPECT_NE(nextDay.output.find("opened, 5 gems"), std::string::npos);
  EXPECT_EQ(ViewsOf(dir, "Ad_EnergyItem"), 0);
}

TEST(AdsE2E, ABubbleIsFreedByOneCountedVideoUntilTheDaysQuotaIsUsed) {
  TempDir dir;
  const auto first = PlayAt(dir, "first.play", "2026-03-01T10:00:00", kToBoardWithToolbox);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  GameData record = SaveOf(dir);
  // Two bubbles on the empty cells the merges left, young enough to last the run.
  const double start = ToolHelper::ConvertToUnixTime({2026, 3, 1, 10, 0, 30, 0});
  platform::SequentialGuidSource guids;
  for (int column : {3, 4}) {
    auto bubble = std::make_shared<IngameItemData>("3_1_1", std::make_shared<Point>(column, 4), guids);
    bubble->ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
    bubble->BubbleTimeStamp = start + 20;
    record.IIDOnBoard.push_back(bubble);
  }
  WriteSave(dir, record);
  // Four of the day's five bubble videos are watched already.
  shell::AdsDataCollection counters = AdsDataOf(dir);
  counters.adsCollection.push_back(shell::AdsData{"Ad_Bubble", 4, 0});
  testkit::WriteFile(dir / "data" / "ads_data.dat", platform::nrbf::EncodeString(platform::json::Write(counters)));

  const auto played = PlayAt(dir, "bubble.play", "2026-03-01T10:00:30",
                             e2e::kToHome +
                                 "tapname goBtnPlay\n"
                                 "wait 2\n"
                                 "tapcell 3 4\n"
                                 "wait 0.5\n"
                                 "tapname btnUnlockBubbleAds\n"
                                 "wait 5.5\n"
                                 "tapname btnCloseAd\n"
                                 "wait 1\n"
                                 "tapcell 4 4\n"
                                 "wait 0.5\n"
                                 "waitgone btnUnlockBubbleAds 1\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(ViewsOf(dir, "Ad_Bubble"), 5);
  int freed = 0, stillBubbled = 0;
  for (const auto& item : SaveOf(dir).IIDOnBoard) {
    if (!item || !item->Point || item->Point->Y != 4 || (item->Point->X != 3 && item->Point->X != 4)) continue;
    (item->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE ? stillBubbled : freed) += 1;
  }
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(stillBubbled, 1);
}

// The first class level after task 0_1_7 skips three room choices between two interstitials, and
// shows none until task 0_1_12 is done; a player who has bought a pack through the store sees
// none at all (the shop's closing included).
TEST(AdsE2E, AnInterstitialShowsOnTheFourthRoomChoiceOnceItsTaskIsDone) {
  std::string switches;
  for (int i = 0; i < 3; ++i) switches += "tapname goBtnHouse\nwait 1\ntapname RoomButton0\nwait 3\n";
  const std::string fourth = "tapname goBtnHouse\nwait 1\ntapname RoomButton0\nwait 3\n";
  const std::string buyAPack =
      "tapname goBtnShops\nwait 1\ntapname ShopTab5\nwait 0.5\ntapname BtnBuy\nwait 0.5\n"
      "tapname BtnTestStoreApprove\nwait 2\ntapname Close\nwait 1\n"
      // Closing the shop after a pack offers the relax corner instead of an interstitial.
      "waitgone AdCard 1\ntapname btnCloseRelax\nwait 1\n";
  struct Case {
    int doneTasks;
    std::string before;
    std::string afterFourth;
    int cards;
  };
  const Case cases[] = {
      {11, "", "waitgone AdCard 1\n", 0},
      {12, "", "wait 1\ntapname btnCloseAd\nwait 1\nwaitgone AdCard 1\n", 1},
      {12, buyAPack, "waitgone AdCard 1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.doneTasks) + (c.before.empty() ? "" : " with a pack bought"));
    TempDir dir;
    const auto first = PlayAt(dir, "first.play", "2026-03-01T10:00:00", kToBoardWithToolbox);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    GameData record = SaveOf(dir);
    for (int task = 1; task <= c.doneTasks; ++task) record.DoneTasks.push_back("0_1_" + std::to_string(task));
    WriteSave(dir, record);
    const auto played =
        PlayAt(dir, "rooms.play", "2026-03-01T10:00:30",
               e2e::kToHome + kPastStarterOffer + c.before + switches + "waitgone AdCard 1\n" + fourth + c.afterFourth);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(Occurrences(played.output, "LocalAdService: interstitial card shown"), c.cards);
    EXPECT_FLOAT_EQ(SaveOf(dir).user_iap_value, c.before.empty() ? 0.0F : 0.99F);
  }
}

// The relax corner pays the first gift of its ladder for a video and then waits for the
// placement's cooldown before the next.
TEST(AdsE2E, TheRelaxCornerPaysItsFirstGiftAndWaitsForTheCooldown) {
  TempDir dir;
  const auto first = PlayAt(dir, "first.play", "2026-03-01T10:00:00", kToBoardWithToolbox);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  GameData record = SaveOf(dir);
  for (int task = 1; task <= 9; ++task) record.DoneTasks.push_back("0_1_" + std::to_string(task));
  const int coins = record.Gold;
  WriteSave(dir, record);
  const std::string shot = (dir / "relax.png").string();
  const auto played = PlayAt(dir, "relax.play", "2026-03-01T10:00:30",
                             e2e::kToHome + kPastStarterOffer +
                                 "wait 11\n"
                                 "tapname menuVideoRewardBtn\n"
                                 "wait 1\n"
                                 "screenshot " +
                                 shot +
                                 "\n"
                                 "tapname BtnClaim\n"
                                 "wait 5.5\n"
                                 "tapname btnCloseAd\n"
                                 "wait 3\n"
                                 "expect gold " +
                                 std::to_string(coins + 50) +
                                 "\n"
                                 "tapname menuVideoRewardBtn\n"
                                 "wait 1\n"
                                 "waitgone BtnClaim 1\n"
                                 "tapname btnCloseRelax\n"
                                 "wait 1\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(Occurrences(played.output, "FreeRubyVideoRewards: gift 1 paid, Coin 50"), 1);
  EXPECT_EQ(ViewsOf(dir, "Ad_Relax"), 1);
  EXPECT_NE(ReadFile(dir / "data" / "prefs.json").find("\\\"Count\\\":1"), std::string::npos);
  // The panel: ribbon, the first box's gift well and the green watch button.
  EXPECT_GT(ColourShare(shot, 250, 1580, 50, 50, 0xF0826E), 0.8);
  EXPECT_GT(ColourShare(shot, 480, 400, 120, 40, 0x74C05F), 0.7);
  EXPECT_GT(ColourShare(shot, 255, 1195, 16, 12, 0xF6E6CC), 0.8);
}

}  // namespace
}  // namespace lumidell
