/*
 * Checks the daily shop rules on plain records, with no window and no real time. A small rig joins
 * a clock set by hand, a seeded random source and a table of rows to the rules; a test then
 * prepares a sale record, calls one rule and reads what changed in the record. Most of the cases
 * turn on calendar dates, so the stamps are built from dates and hours and not from raw seconds.
 * The slot tests call the roll directly, while the others reach it through the daily set-up or do
 * without it.
 */
#include "shell/shop/shop_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/time/game_clock.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace lumidell::shell {
namespace {

using platform::CalendarTime;

// Reads the time from the device clock, so moving that one clock moves both and they cannot
// disagree. The flag passed in makes no difference.
class StampClock final : public IGameClock {
 public:
  explicit StampClock(const platform::ICalendarClock& device) : device_(device) {}
  double GetUnixTimeStampNow(bool) const override { return device_.SecondsSince2000Now(); }
  void ClearTimers() override {}

 private:
  const platform::ICalendarClock& device_;
};

ShopItemConfig Row(const std::string& id, int type, std::vector<KeyValue> cost, int ads = 0) {
  ShopItemConfig row;
  row.ID = id;
  row.Type_ID = type;
  row.Cost = std::move(cost);
  row.Ads = ads;
  return row;
}

// Four coin groups (three of them may be the video slot) and three gem groups.
std::vector<ShopItemConfig> FullTable() {
  return {
      Row("1_1_1", 1, {{"Coin", "10"}}, 1),
      Row("1_1_2", 1, {{"Coin", "12"}}, 1),
      Row("2_1_1", 2, {{"Coin", "20"}}, 1),
      Row("3_1_1", 3, {{"Coin", "30"}}, 1),
      Row("4_1_1", 4, {{"Coin", "40"}, {"Coin", "41"}}),
      Row("5_1_1", 5, {{"Gem", "5"}}),
      Row("6_1_1", 6, {{"Gem", "6"}}),
      Row("7_1_1", 7, {{"Gem", "7"}}),
  };
}

// The rules keep callbacks that read `rows` and `adsQuota` when asked, so a test may change either
// after construction. Those callbacks hold `this`, so a rig must stay where it was built. `rules`
// is declared last because it uses the members above it.
struct Rig {
  explicit Rig(CalendarTime today, int quota = 0, std::uint64_t seed = 7)
      : device(today),
        game(device),
        random(seed),
        adsQuota(quota),
        rules(ShopRulesServices{game, device, random, [this] { return &rows; }, [this] { return adsQuota; }}) {}
  platform::ManualCalendarClock device;
  StampClock game;
  platform::SeededRandom random;
  int adsQuota;
  std::vector<ShopItemConfig> rows = FullTable();
  ShopRules rules;
};

double Stamp(CalendarTime t) { return platform::SecondsSince2000(t); }

// 2026-01-05 is a Monday.
CalendarTime Day(int dayOfJanuary2026, int hour = 10) { return {2026, 1, dayOfJanuary2026, hour, 0, 0, 0}; }

IAPData Shop(bool starterBought, double starterStamp, double refreshStamp) {
  IAPData shop;
  shop.BuyedStarterPack = starterBought;
  shop.StarterPackTimeStamp = starterStamp;
  shop.RefreshTimeStamp = refreshStamp;
  return shop;
}

TEST(ShopRules, SalePacksByWeekdayStarterAndWindowDay) {
  const SalePackRoles r;
  struct Case {
    int today;          // day of January 2026
    bool starter;       // the starter offer is over
    int windowDaysAgo;  // the starter window opened this many days before today
    std::string pack0, pack1;
    bool windowRestarted;
  };
  // With the starter offer still open, a starter pack takes the first place and the weekday
  // decides only the second. The first starter pack shows at 0 and 2 days, the second at 3 and 5,
  // and from 6 days on the window starts again with the first.
  const std::vector<Case> cases = {
      {5, true, 0, r.itemPack1, r.itemPack2, false},           // Monday
      {6, true, 0, r.specialOffer1, r.specialOffer2, false},   // Tuesday
      {8, true, 0, r.specialOffer2, r.specialOffer3, false},   // Thursday
      {9, true, 0, r.itemPack1, r.itemPack2, false},           // Friday
      {10, true, 0, r.specialOffer1, r.specialOffer2, false},  // Saturday
      {11, true, 0, r.specialOffer2, r.specialOffer3, false},  // Sunday
      {5, false, 0, r.starterPack1, r.itemPack2, false},      {5, false, 2, r.starterPack1, r.itemPack2, false},
      {5, false, 3, r.starterPack2, r.itemPack2, false},      {5, false, 5, r.starterPack2, r.itemPack2, false},
      {11, false, 6, r.starterPack1, r.specialOffer3, true},  {11, false, 9, r.starterPack1, r.specialOffer3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.today) + " starter " + std::to_string(c.starter) + " window " +
                 std::to_string(c.windowDaysAgo));
    Rig rig(Day(c.today));
    const double opened = Stamp(Day(c.today - c.windowDaysAgo, 8));
    // Stamped the day before, so that the daily set-up is due and chooses the packs anew.
    IAPData shop = Shop(c.starter, opened, Stamp(Day(c.today - 1)));
    rig.rules.SetUpIAPData(shop);
    ASSERT_TRUE(shop.SaleOfTheDayPack);
    EXPECT_EQ((*shop.SaleOfTheDayPack)[0], c.pack0);
    EXPECT_EQ((*shop.SaleOfTheDayPack)[1], c.pack1);
    // A restarted window carries the device's present time, 10:00 today; otherwise the stamp must
    // be left exactly as it was.
    EXPECT_EQ(shop.StarterPackTimeStamp, c.windowRestarted ? Stamp(Day(c.today)) : opened);
  }
}

TEST(ShopRules, StarterWindowCountsWholeDaysAcrossTheYearEnd) {
  // Opened on 30 December, today 2 January: three days on, the second starter pack.
  Rig rig({2027, 1, 2, 9, 0, 0, 0});
  // From 20:00 on the 30th to 09:00 on the 2nd is only 61 hours, about two and a half days. The
  // second pack is expected all the same, so dates are counted and not spans of 24 hours.
  IAPData shop = Shop(false, Stamp({2026, 12, 30, 20, 0, 0, 0}), Stamp({2027, 1, 1, 9, 0, 0, 0}));
  rig.rules.SetUpIAPData(shop);
  EXPECT_EQ((*shop.SaleOfTheDayPack)[0], SalePackRoles{}.starterPack2);
  // A window stamp ahead of today (the clock set back) keeps the first pack and the stamp.
  const double ahead = Stamp({2027, 1, 5, 9, 0, 0, 0});
  IAPData back = Shop(false, ahead, Stamp({2027, 1, 1, 9, 0, 0, 0}));
  rig.rules.SetUpIAPData(back);
  EXPECT_EQ((*back.SaleOfTheDayPack)[0], SalePackRoles{}.starterPack1);
  EXPECT_EQ(back.StarterPackTimeStamp, ahead);
}

TEST(ShopRules, DailySetUpRunsOncePerCalendarDateYearIncluded) {
  Rig rig(Day(5));
  // The stamp is from 07:00 on the same day, which alone would make the set-up look done.
  IAPData shop = Shop(true, 0, Stamp(Day(5, 7)));
  // No slots yet: the first set-up of the day runs in full.
  rig.rules.SetUpIAPData(shop);
  ASSERT_EQ(shop.ShopItemDatas.size(), 5U);
  (*shop.BuyedSaleOfTheDayPack)[0] = true;
  // Values that a fresh set-up would not leave, so that the checks below can tell a kept record
  // from a renewed one.
  shop.ShopItemDatas[1].Current = 2;
  shop.BuyEnergyByGem = 3;
  shop.ShopBoxBuyTime = std::vector<int>{1, 2, 0, 0};

  // Later the same day: kept as it is.
  rig.device.Set(Day(5, 22));
  rig.rules.SetUpIAPData(shop);
  EXPECT_TRUE((*shop.BuyedSaleOfTheDayPack)[0]);
  EXPECT_EQ(shop.ShopItemDatas[1].Current, 2);

  // The same date a year later is a new day; the box counts stay.
  rig.device.Set({2027, 1, 5, 10, 0, 0, 0});
  rig.rules.SetUpIAPData(shop);
  EXPECT_FALSE((*shop.BuyedSaleOfTheDayPack)[0]);
  EXPECT_EQ(shop.BuyEnergyByGem, 0);
  EXPECT_EQ(shop.ShopItemDatas[1].Current, kSlotPurchases);
  EXPECT_EQ(shop.RefreshTimeStamp, Stamp({2027, 1, 5, 10, 0, 0, 0}));
  EXPECT_EQ(*shop.ShopBoxBuyTime, (std::vector<int>{1, 2, 0, 0}));
}

TEST(ShopRules, PiggyOfferStaysTakenWhileTheClockIsBeforeTheClaim) {
  Rig rig(Day(6, 9));
  IAPData shop = Shop(true, 0, Stamp(Day(5)));
  shop.ClaimPiggyTimeStamp = Stamp(Day(6, 10));  // claimed at 10:00, clock set back to 09:00
  rig.rules.SetUpIAPData(shop);
  EXPECT_TRUE((*shop.BuyedDailyOfferPack)[0]);
  // Only 23 hours after the claim, yet the offer is open again: a new date is enough, a full day
  // need not pass.
  rig.device.Set(Day(7, 9));
  rig.rules.SetUpIAPData(shop);
  EXPECT_FALSE((*shop.BuyedDailyOfferPack)[0]);
}

TEST(ShopRules, SlotRollKeepsItsShapeForManySeeds) {
  // One quota on each side of the limit: at 4 slot 0 is sold for coins, at 5 it becomes the video
  // slot.
  for (const int quota : {4, 5}) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE("quota " + std::to_string(quota) + " seed " + std::to_string(seed));
      Rig rig(Day(5), quota, seed);
      IAPData shop;
      rig.rules.RefreshShopItem(shop);
      ASSERT_EQ(shop.ShopItemDatas.size(), 5U);
      std::set<int> groups;
      for (int i = 0; i < 5; ++i) {
        const ShopItemData& s = shop.ShopItemDatas[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.Slot, i);
        EXPECT_EQ(s.Current, kSlotPurchases);
        groups.insert(s.Type_ID);
        // The video slot is paid for by watching, so it carries no currency. Otherwise slots 0 to
        // 2 cost coins, and 3 and 4 cost gems.
        if (i == 0 && quota >= 5) {
          EXPECT_EQ(s.Ads, 1);
          EXPECT_FALSE(s.Cost.Key);
        } else {
          EXPECT_EQ(s.Ads, 0);
          EXPECT_EQ(*s.Cost.Key, i <= 2 ? "Coin" : "Gem");
        }
      }
      // A set drops repeats, so five entries mean that no two slots came from the same group.
      EXPECT_EQ(groups.size(), 5U);
    }
  }
}

TEST(ShopRules, ShortTableLeavesSlotsEmptyAndEnds) {
  platform::LogCapture log;
  Rig rig(Day(5), 4);
  // Both coin rows belong to group 1, so once slot 0 has used that group nothing is left for slots
  // 1 and 2. The single gem row goes to slot 3, and slot 4 stays empty.
  rig.rows = {Row("1_1_1", 1, {{"Coin", "10"}}), Row("1_1_2", 1, {{"Coin", "12"}}), Row("5_1_1", 5, {{"Gem", "5"}})};
  IAPData shop;
  rig.rules.RefreshShopItem(shop);
  // Empty slots are left out of the list, so a position in it is not a slot number: the second
  // entry is slot 3. Look a slot up with GetShopItemData, which gives null for an empty one.
  ASSERT_EQ(shop.ShopItemDatas.size(), 2U);
  EXPECT_EQ(shop.ShopItemDatas[0].Slot, 0);
  EXPECT_EQ(shop.ShopItemDatas[1].Slot, 3);
  EXPECT_EQ(GetShopItemData(shop, 1), nullptr);
  EXPECT_TRUE(log.ContainsFragment("slot 1 stays empty"));
  EXPECT_TRUE(log.ContainsFragment("slot 4 stays empty"));

  // No video rows while the video slot is on, and no table at all.
  rig.adsQuota = 5;
  // The rules see the emptied table at once, because they are handed a pointer to `rows`. The
  // earlier two slots must be gone after this roll.
  rig.rows.clear();
  rig.rules.RefreshShopItem(shop);
  EXPECT_TRUE(shop.ShopItemDatas.empty());
  EXPECT_TRUE(log.ContainsFragment("slot 0 stays empty"));
}

TEST(ShopRules, TakingAPackMarksOnlyWhatIsOnOffer) {
  const SalePackRoles r;
  struct Case {
    std::string pack;
    int type;
    std::vector<bool> taken;
    bool starterOver;
  };
  // A starter pack ends the starter offer even when it is not one of today's two packs, but a
  // taken mark is set only for a pack that is on offer.
  const std::vector<Case> cases = {
      {r.starterPack1, 0, {true, false}, true},       {r.itemPack2, 0, {false, true}, false},
      {r.specialOffer3, 0, {false, false}, false},  // not on offer today
      {r.starterPack2, 1, {false, false}, true},    // from the starter view of another day
      {"lumidell.coins_1", 1, {false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    Rig rig(Day(5));
    IAPData shop = Shop(false, 0, 0);
    shop.SaleOfTheDayPack = FixedArray<std::string>{r.starterPack1, r.itemPack2};
    shop.BuyedSaleOfTheDayPack = FixedArray<bool>{false, false};
    rig.rules.OnPackTaken(shop, c.pack, c.type);
    EXPECT_EQ(std::vector<bool>(shop.BuyedSaleOfTheDayPack->begin(), shop.BuyedSaleOfTheDayPack->end()), c.taken);
    EXPECT_EQ(shop.BuyedStarterPack, c.starterOver);
  }
}

TEST(ShopRules, StarterWindowMovesOnceItsTimeIsOver) {
  Rig rig(Day(5));
  IAPData shop;
  const double now = Stamp(Day(5));
  // One second short of the window's end, so the stamp must not move. With the full length passed,
  // exactly at the end, it moves to now.
  shop.StarterPackTimeStamp = now - kStarterWindow + 1;
  rig.rules.MoveStarterWindow(shop);
  EXPECT_EQ(shop.StarterPackTimeStamp, now - kStarterWindow + 1);
  shop.StarterPackTimeStamp = now - kStarterWindow;
  rig.rules.MoveStarterWindow(shop);
  EXPECT_EQ(shop.StarterPackTimeStamp, now);
}

TEST(ShopRules, BoxPricesRiseAndTheCountsAreMadeWhenAbsent) {
  IAPData shop;
  // Makes the counts absent, so that the call below has to create the four zeros itself.
  shop.ShopBoxBuyTime.reset();
  std::vector<int>& counts = ShopBoxBuyTimes(shop);
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(BoxPrice(100, 0), 100);
  // The second argument is the number of boxes already bought: the first costs the base price of
  // 100, and after two the price is 130.
  EXPECT_EQ(BoxPrice(100, 2), 130);
}

}  // namespace
}  // namespace lumidell::shell
