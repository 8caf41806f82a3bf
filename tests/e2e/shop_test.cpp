// The shop through the real executable, for a player past task "0_1_9": opened from the home
// screen and the board, a daily slot bought for coins, a box, the gem refresh, a coin pack
// bought through the test store, the slots rolled anew the next day; and a purchase the game was
// stopped in the middle of, granted exactly once whatever step the stop fell on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/iap_data.h"
#include "core/data/save_file.h"
#include "platform/render/png.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::ReadFile;
using testkit::TempDir;

// A Monday; each run starts an hour after the one before, so no run finds its clock set back.
testkit::ProcessResult PlayAt(const TempDir& dir, const std::string& name, const std::string& script) {
  static int hour = 7;
  const std::string start = "2026-03-02T" + std::string(hour < 10 ? "0" : "") + std::to_string(hour) + ":30:00";
  hour = hour < 20 ? hour + 1 : 7;
  testkit::WriteFile(dir / name, script);
  return testkit::RunProcess(LUMIDELL_EXE,
                             {"--headless", "--tutorials", "done", "--play", (dir / name).string(), "--data-dir",
                              (dir / "data").string(), "--start-time", start, "--seed", "5"});
}

GameData Load(const TempDir& dir) {
  GameData record;
  EXPECT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  return record;
}

void Store(const TempDir& dir, const GameData& record) {
  testkit::WriteFile(dir / "data" / "data.dat", SaveFile::Encode(record));
}

// How many pixels of the canvas box (canvas units, y upwards) lie within `tolerance` of `rgb`.
int Near(const std::filesystem::path& path, int x0, int y0, int x1, int y1, std::uint32_t rgb, int tolerance = 30) {
  auto decoded = platform::DecodePng(ReadFile(path));
  EXPECT_TRUE(decoded.ok()) << path;
  if (!decoded.ok()) return 0;
  const platform::PixelImage& shot = decoded.value();
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = shot.PixelAt(x, shot.height - 1 - y);
      if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) ++n;
    }
  }
  return n;
}

constexpr std::uint32_t kRibbon = 0xF0826E;
constexpr std::uint32_t kGreen = 0x74C05F;

int Queued(const GameData& record, const std::string& id) {
  int n = 0;
  for (const auto& item : record.ListItemInQueue) n += (item && item->ID && *item->ID == id) ? 1 : 0;
  return n;
}

// A player who has played the first minute, then done the first twelve tasks, with money.
void PastTheShopTask(const TempDir& dir) {
  ASSERT_EQ(PlayAt(dir, "start.play", e2e::kToHome).exitCode, 0);
  GameData record = Load(dir);
  for (int task = 1; task <= 12; ++task) record.DoneTasks.push_back("0_1_" + std::to_string(task));
  record.Gold = 1000;
  record.Gem = 200;
  Store(dir, record);
}

TEST(ShopGame, BuysASlotABoxARefreshAndAPackAndTheSlotsRollAgainNextDay) {
  TempDir dir;
  PastTheShopTask(dir);
  const std::string shots = (dir / "shot_").string();
  const auto played = PlayAt(dir, "shop.play",
                             e2e::kToHome +
                                 // The starter offer opens over the home screen once.
                                 "wait 1\n"
                                 "screenshot " +
                                 shots +
                                 "starter.png\n"
                                 "tapname Close\n"
                                 "wait 1\n"
                                 "tapname goBtnShops\n"
                                 "wait 1\n"
                                 "screenshot " +
                                 shots +
                                 "page1.png\n"
                                 "tapname ShopTab3\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 shots +
                                 "page3.png\n"
                                 "tapname BtnCost\n"
                                 "wait 1\n"
                                 "tapname ShopTab4\n"
                                 "wait 0.5\n"
                                 "tapname BtnBuyBox0\n"
                                 "wait 1\n"
                                 "screenshot " +
                                 shots +
                                 "page4.png\n"
                                 "tapname ShopTab3\n"
                                 "wait 0.5\n"
                                 "tapname BtnRefreshGem\n"
                                 "wait 1\n"
                                 "expect gem 150\n"
                                 "tapname ShopTab5\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 shots +
                                 "page5.png\n"
                                 "tapname BtnBuy\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 shots +
                                 "store.png\n"
                                 "tapname BtnTestStoreApprove\n"
                                 "wait 2\n"
                                 "tapname ShopTab6\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 shots +
                                 "page6.png\n"
                                 "tapname ShopTab2\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 shots +
                                 "page2.png\n"
                                 "tapname Close\n"
                                 "wait 1\n"
                                 // From the board: an untaken daily offer opens page "2".
                                 "tapname goBtnPlay\n"
                                 "wait 3\n"
                                 "tapname goBtnShops\n"
                                 "wait 1\n"
                                 "tapname BtnClaimPiggy\n"
                                 "wait 1\n"
                                 "tapname Close\n"
                                 "wait 1\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;

  const GameData after = Load(dir);
  ASSERT_TRUE(after.IAPData);
  const IAPData& shop = *after.IAPData;
  // The coin slot, the box (base price and one purchase) and the coin pack of 500.
  ASSERT_TRUE(shop.ShopBoxBuyTime);
  EXPECT_EQ((*shop.ShopBoxBuyTime)[0], 1);
  EXPECT_EQ(Queued(after, "30_5_1"), 1);
  EXPECT_EQ(Queued(after, "34_3_1"), 1);  // the piggy bank
  EXPECT_EQ(after.Gem, 150);
  EXPECT_FLOAT_EQ(after.user_iap_value, 0.99F);
  EXPECT_EQ(shop.GrantedPurchases.size(), 1U);
  EXPECT_EQ(ReadFile(dir / "data" / "test_store.json"), R"({"Unconsumed":[]})");
  EXPECT_LT(after.Gold, 1000 + 500);
  EXPECT_GT(after.Gold, 1000 + 500 - 200);  // a slot of at most 45 coins and a box
  EXPECT_TRUE((*shop.BuyedDailyOfferPack)[0]);

  // The pictures: the shop's coral title ribbon over the card, and its green buy buttons on
  // every page; the test store's own smaller card with its green approval.
  for (const char* name : {"starter", "page1", "page2", "page3", "page4", "page5", "page6"}) {
    SCOPED_TRACE(name);
    const auto path = dir / (std::string("shot_") + name + ".png");
    EXPECT_GT(Near(path, 340, 1770, 740, 1820, kRibbon), 10000);
    EXPECT_GT(Near(path, 60, 150, 1020, 1600, kGreen), 8000);
  }
  const auto store = dir / "shot_store.png";
  EXPECT_GT(Near(store, 340, 1300, 740, 1350, kRibbon), 10000);
  EXPECT_GT(Near(store, 560, 700, 860, 900, kGreen), 12000);

  // The next day the slots roll again as the shop opens, and the day's flags start afresh.
  const std::vector<ShopItemData> before = shop.ShopItemDatas;
  const auto nextDay = PlayAt(dir, "next.play",
                              e2e::kToHome + "tapname Close\nwait 1\nadvance 1d\nwait 2\ntapname goBtnShops\nwait 1\n");
  ASSERT_EQ(nextDay.exitCode, 0) << nextDay.output;
  const GameData later = Load(dir);
  EXPECT_GT(later.IAPData->RefreshTimeStamp, shop.RefreshTimeStamp + 3600.0 * 20);
  EXPECT_FALSE((*later.IAPData->BuyedDailyOfferPack)[0]);
  ASSERT_EQ(later.IAPData->ShopItemDatas.size(), 5U);
  for (const ShopItemData& slot : later.IAPData->ShopItemDatas) EXPECT_EQ(slot.Current, 5);
  EXPECT_EQ((*later.IAPData->ShopBoxBuyTime)[0], 1);
}

// Every step of a purchase writes atomically, in this order: the store keeps the approval, the
// game saves the grant with the transaction id, the store forgets the purchase. A stop anywhere
// leaves one of these states on disk; each start from one ends with the pack granted once.
TEST(ShopGame, AStopBetweenApprovalAndTheSaveOfTheGrantEndsWithOneGrant) {
  struct Case {
    const char* step;
    bool approved;  // the store holds the purchase
    bool granted;   // the save names it
  };
  const std::vector<Case> cases = {
      {"stopped after the approval", true, false},
      {"stopped after the save of the grant", true, true},
      {"stopped after the store forgot it", false, true},
  };
  TempDir base;
  PastTheShopTask(base);
  const GameData start = Load(base);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy(base / "data", dir / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    GameData record = start;
    if (c.granted) {
      record.Gold += 500;
      record.user_iap_value = 0.99F;
      record.IAPData->GrantedPurchases = {"test-kill-1"};
    }
    Store(dir, record);
    testkit::WriteFile(
        dir / "data" / "test_store.json",
        c.approved ? R"({"Unconsumed":[{"TransactionID":"test-kill-1","PackID":"lumidell.coins_1","Price":0.99}]})"
                   : R"({"Unconsumed":[]})");
    for (int run = 0; run < 2; ++run) {
      const auto played = PlayAt(dir, "again.play", e2e::kToHome + "wait 3\n");
      ASSERT_EQ(played.exitCode, 0) << played.output;
      const GameData after = Load(dir);
      EXPECT_EQ(after.Gold, start.Gold + 500);
      EXPECT_FLOAT_EQ(after.user_iap_value, 0.99F);
      EXPECT_EQ(after.IAPData->GrantedPurchases, std::vector<std::string>{"test-kill-1"});
      EXPECT_EQ(ReadFile(dir / "data" / "test_store.json"), R"({"Unconsumed":[]})");
    }
  }
}

}  // namespace
}  // namespace lumidell
