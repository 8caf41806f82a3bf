/*
 * Decides what the shop offers and writes it into the IAPData passed in; the rules object holds
 * its services and no shop state of its own. SetUpIAPData is the daily entry: it stamps the day,
 * picks the two sale packs, resets the flags and lets RefreshShopItem roll the item slots, which
 * can also be rolled alone during the day. The slots are filled one after another, since each draw
 * leaves out the groups already in the list. OnPackTaken later writes a purchase back into the
 * flags that the set-up made. Nothing here saves, so callers must.
 */
#include "shell/shop/shop_rules.h"

#include <algorithm>
#include <utility>

#include "core/time/game_clock.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace lumidell::shell {

namespace {

using platform::CalendarTime;
using platform::Log;

// 0 = Sunday .. 6 = Saturday.
enum Weekday { kSunday = 0, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday };

}  // namespace

bool SameCalendarDay(const CalendarTime& a, const CalendarTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Hours are ignored: from 23:50 on one date to 00:10 on the next counts as 1, although only twenty
// minutes have passed.
long long CalendarDaysBetween(const CalendarTime& from, const CalendarTime& to) {
  return static_cast<long long>(platform::DaysFromCivil(to.year, to.month, to.day) -
                                platform::DaysFromCivil(from.year, from.month, from.day));
}

std::optional<int> GetIndexSaleOfTheDay(const IAPData& shop, const std::string& packId) {
  if (!shop.SaleOfTheDayPack) return std::nullopt;
  const auto& packs = *shop.SaleOfTheDayPack;
  // Entries past the second are ignored, because the result indexes the two taken flags in
  // OnPackTaken.
  for (std::size_t i = 0; i < packs.size() && i < 2; ++i) {
    if (packs[i] == packId) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool ShopItemDatasContainItemType(const IAPData& shop, int typeId) {
  return std::any_of(shop.ShopItemDatas.begin(), shop.ShopItemDatas.end(),
                     [typeId](const ShopItemData& s) { return s.Type_ID == typeId; });
}

const ShopItemData* GetShopItemData(const IAPData& shop, int slot) {
  for (const ShopItemData& s : shop.ShopItemDatas) {
    if (s.Slot == slot) return &s;
  }
  return nullptr;
}

ShopItemData* GetShopItemData(IAPData& shop, int slot) {
  return const_cast<ShopItemData*>(GetShopItemData(static_cast<const IAPData&>(shop), slot));
}

// Returns a reference into the save, so an increment by the caller changes the stored count. A
// short list is extended with zeros and keeps the counts it has: [2, 1] becomes [2, 1, 0, 0].
std::vector<int>& ShopBoxBuyTimes(IAPData& shop) {
  if (!shop.ShopBoxBuyTime) shop.ShopBoxBuyTime.emplace();
  std::vector<int>& counts = *shop.ShopBoxBuyTime;
  if (counts.size() < kShopBoxIds.size()) counts.resize(kShopBoxIds.size(), 0);
  return counts;
}

// With a base of 100, the first box costs 100 and the fourth 100 + 15 * 3 = 145. A negative count
// is taken as 0, so the price never drops below the base.
int BoxPrice(int baseCost, int bought) { return baseCost + kBoxPriceStep * std::max(0, bought); }

ShopRules::ShopRules(ShopRulesServices services) : services_(std::move(services)) {}

double ShopRules::GameNow() const { return services_.gameClock.GetUnixTimeStampNow(false); }

std::array<std::string, 2> ShopRules::NewPlayerSaleOfTheDayPack(const CalendarTime&) {
  return {services_.roles.starterPack1, GetSaleOfTheDayPack2()};
}

// Once a starter pack is bought the weekday decides; before that, the age of the starter window
// does. With a stamp on the 10th, the 10th to 12th give starterPack1, the 13th to 15th
// starterPack2, and the 16th (d = 6) opens a new window. This can change the shop state, unlike
// GetSaleOfTheDayPack2.
std::string ShopRules::GetSaleOfTheDayPack1(IAPData& shop) {
  const SalePackRoles& r = services_.roles;
  const CalendarTime today = services_.deviceClock.LocalNow();
  if (shop.BuyedStarterPack) {
    switch (platform::DayOfWeek(today)) {
      case kMonday:
      case kWednesday:
      case kFriday: return r.itemPack1;
      case kSunday:
      case kThursday: return r.specialOffer2;
      default: return r.specialOffer1;
    }
  }
  // Whole calendar days since the window opened; a stamp ahead of today (a clock set back)
  // keeps the first pack and its stamp.
  const long long d = CalendarDaysBetween(platform::FromSecondsSince2000(shop.StarterPackTimeStamp), today);
  if (d < 0 || d <= 2) return r.starterPack1;
  if (d <= 5) return r.starterPack2;
  shop.StarterPackTimeStamp = services_.deviceClock.SecondsSince2000Now();
  return r.starterPack1;
}

std::string ShopRules::GetSaleOfTheDayPack2() const {
  const SalePackRoles& r = services_.roles;
  switch (platform::DayOfWeek(services_.deviceClock.LocalNow())) {
    case kMonday:
    case kWednesday:
    case kFriday: return r.itemPack2;
    case kSunday:
    case kThursday: return r.specialOffer3;
    default: return r.specialOffer2;
  }
}

void ShopRules::SetUpIAPData(IAPData& shop) {
  const CalendarTime today = services_.deviceClock.LocalNow();
  // An empty slot list makes the set-up run again on the same date, so a roll made before the slot
  // table was loaded is repeated once rows exist.
  if (SameCalendarDay(platform::FromSecondsSince2000(shop.RefreshTimeStamp), today) && !shop.ShopItemDatas.empty()) {
    return;
  }
  shop.RefreshTimeStamp = GameNow();
  std::string pack0 = GetSaleOfTheDayPack1(shop);
  shop.SaleOfTheDayPack = FixedArray<std::string>{std::move(pack0), GetSaleOfTheDayPack2()};
  shop.BuyedSaleOfTheDayPack = FixedArray<bool>{false, false};
  // A piggy claim stamped at or ahead of the device clock starts the day with the first offer
  // marked taken; the second offer starts open.
  shop.BuyedDailyOfferPack =
      FixedArray<bool>{shop.ClaimPiggyTimeStamp >= services_.deviceClock.SecondsSince2000Now(), false};
  shop.BuyEnergyByGem = 0;
  RefreshShopItem(shop);
}

void ShopRules::RefreshShopItem(IAPData& shop) {
  shop.ShopItemDatas.clear();
  static const std::vector<ShopItemConfig> kNone;
  const std::vector<ShopItemConfig>* loaded = services_.rows ? services_.rows() : nullptr;
  const std::vector<ShopItemConfig>& rows = loaded ? *loaded : kNone;

  const int quota = services_.shopItemAdsQuota ? services_.shopItemAdsQuota() : 0;
  // The free-video slot is drawn before the priced ones so that its Type_ID is already in the list
  // when AddPricedSlot looks for used groups.
  if (quota >= 5) {
    std::vector<const ShopItemConfig*> video;
    for (const ShopItemConfig& row : rows) {
      if (row.Ads == 1 && row.ID) video.push_back(&row);
    }
    if (video.empty()) {
      Log::Warning("Shop: no row of Shop_Item_Config may fill the free-video slot; slot 0 stays empty");
    } else {
      // The draw is used directly as an index, so the upper bound given to Range has to be
      // exclusive.
      const ShopItemConfig& row =
          *video[static_cast<std::size_t>(services_.random.Range(0, static_cast<int>(video.size())))];
      ShopItemData slot;
      slot.ID = row.ID;
      slot.Slot = 0;
      slot.Ads = 1;
      slot.Type_ID = row.Type_ID;
      slot.Current = kSlotPurchases;
      shop.ShopItemDatas.push_back(std::move(slot));
    }
  } else {
    AddPricedSlot(shop, rows, "Coin", 0);
  }
  AddPricedSlot(shop, rows, "Coin", 1);
  AddPricedSlot(shop, rows, "Coin", 2);
  AddPricedSlot(shop, rows, "Gem", 3);
  AddPricedSlot(shop, rows, "Gem", 4);
}

void ShopRules::AddPricedSlot(IAPData& shop, const std::vector<ShopItemConfig>& rows, const std::string& typeCost,
                              int slotNumber) {
  // One candidate per matching price of a row, leaving out the groups the roll already holds,
  // so every draw lands on a usable row.
  std::vector<const ShopItemConfig*> candidates;
  for (const ShopItemConfig& row : rows) {
    if (!row.ID || ShopItemDatasContainItemType(shop, row.Type_ID)) continue;
    for (const KeyValue& cost : row.Cost) {
      // The row is added once for each cost with this key, so a row listing the currency twice is
      // twice as likely to be drawn.
      if (cost.Key && *cost.Key == typeCost) candidates.push_back(&row);
    }
  }
  if (candidates.empty()) {
    Log::Warning("Shop: Shop_Item_Config has no " + typeCost + " row of a new group left; slot " +
                 std::to_string(slotNumber) + " stays empty");
    return;
  }
  const ShopItemConfig& row =
      *candidates[static_cast<std::size_t>(services_.random.Range(0, static_cast<int>(candidates.size())))];
  ShopItemData slot;
  slot.ID = row.ID;
  slot.Slot = slotNumber;
  slot.Ads = 0;
  slot.Type_ID = row.Type_ID;
  slot.Current = kSlotPurchases;
  slot.Cost = row.GetCost(typeCost).value_or(KeyValue{});
  shop.ShopItemDatas.push_back(std::move(slot));
}

// At a stamp of 1000 the window ends at 260200, and from that second on the stamp becomes 260200.
// One call moves it by a single window, however long ago it ended.
void ShopRules::MoveStarterWindow(IAPData& shop) const {
  if (shop.StarterPackTimeStamp + kStarterWindow - GameNow() <= 0) shop.StarterPackTimeStamp += kStarterWindow;
}

void ShopRules::OnPackTaken(IAPData& shop, const std::string& packId, int packType) const {
  if (packType == 0) {
    if (const std::optional<int> index = GetIndexSaleOfTheDay(shop, packId)) {
      if (!shop.BuyedSaleOfTheDayPack || shop.BuyedSaleOfTheDayPack->size() < 2) {
        shop.BuyedSaleOfTheDayPack = FixedArray<bool>{false, false};
      }
      (*shop.BuyedSaleOfTheDayPack)[static_cast<std::size_t>(*index)] = true;
    } else {
      Log::Warning("Shop: the pack \"" + packId + "\" is not on offer today; no sale pack is marked taken");
    }
  }
  // Checked outside the packType test, so a starter pack bought from another kind of card also
  // switches GetSaleOfTheDayPack1 to the weekday choice.
  if (services_.roles.IsStarter(packId)) shop.BuyedStarterPack = true;
}

}  // namespace lumidell::shell
