#pragma once
// The shop's daily rules on the save's shop state: the set-up of a new day (today's two sale
// packs, the daily offers, the five item slots), the sale-pack choice by the starter window and
// the weekday, the roll of the item slots, the box prices, and what taking a sale pack marks.
// Plain rules: the clocks, the random source, the slot table and the video quota come in.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/iap_data.h"
#include "core/data/shop_item_config.h"
#include "core/data/shop_pack_ids.h"
#include "core/ports/shop_rules.h"
#include "platform/base/clock.h"

namespace lumidell {
class IGameClock;
namespace platform {
class IRandom;
}
}  // namespace lumidell

namespace lumidell::shell {

// The pack ids of the seven sale-pack roles; each is a row of the pack table.
struct SalePackRoles {
  std::string starterPack1 = shop_packs::kStarterPack1;
  std::string starterPack2 = shop_packs::kStarterPack2;
  std::string itemPack1 = shop_packs::kItemPack1;
  std::string itemPack2 = shop_packs::kItemPack2;
  std::string specialOffer1 = shop_packs::kSpecialOffer1;
  std::string specialOffer2 = shop_packs::kSpecialOffer2;
  std::string specialOffer3 = shop_packs::kSpecialOffer3;

  bool IsStarter(const std::string& packId) const { return packId == starterPack1 || packId == starterPack2; }
};

inline constexpr double kStarterWindow = 259200;  // 3 days
inline constexpr int kBoxPriceStep = 15;
inline constexpr std::array<const char*, 4> kShopBoxIds = {"30_5_1", "31_5_1", "32_5_1", "33_5_1"};
inline constexpr int kSlotCount = 5;
inline constexpr int kSlotPurchases = 5;

struct ShopRulesServices {
  const IGameClock& gameClock;
  const platform::ICalendarClock& deviceClock;
  platform::IRandom& random;
  // The rows of "Shop_Item_Config" once the configuration is read; none before.
  std::function<const std::vector<ShopItemConfig>*()> rows;
  // The daily quota of the video placement "Ad_ShopItem".
  std::function<int()> shopItemAdsQuota;
  SalePackRoles roles{};
};

class ShopRules final : public IShopRules {
 public:
  explicit ShopRules(ShopRulesServices services);

  std::array<std::string, 2> NewPlayerSaleOfTheDayPack(const platform::CalendarTime& today) override;
  // The daily set-up: nothing on the same calendar date (year included) once slots exist;
  // otherwise new sale packs, fresh flags and offers, no energy bought today and a new roll.
  void SetUpIAPData(IAPData& shop) override;

  std::string GetSaleOfTheDayPack1(IAPData& shop);
  std::string GetSaleOfTheDayPack2() const;
  // Rolls the five slots anew: slot 0 a free-video slot (quota 5 or more) or a coin slot, slots
  // 1 and 2 coins, 3 and 4 gems, no two with one Type_ID. A slot the table cannot fill stays
  // out of the list, with a log line.
  void RefreshShopItem(IAPData& shop);

  // The window move of the starter check: once the window is over it moves on by one window.
  void MoveStarterWindow(IAPData& shop) const;
  // Taking a pack: a sale pack of today (packType 0) that is on offer is marked taken; a pack
  // not on offer marks nothing. Any starter pack ends the starter offer.
  void OnPackTaken(IAPData& shop, const std::string& packId, int packType) const;

  const SalePackRoles& roles() const { return services_.roles; }
  double GameNow() const;

 private:
  void AddPricedSlot(IAPData& shop, const std::vector<ShopItemConfig>& rows, const std::string& typeCost, int slot);

  ShopRulesServices services_;
};

// The index of `packId` among today's sale packs; none when it is not on offer.
std::optional<int> GetIndexSaleOfTheDay(const IAPData& shop, const std::string& packId);
bool ShopItemDatasContainItemType(const IAPData& shop, int typeId);
// The slot with that number; null when the list lacks it.
const ShopItemData* GetShopItemData(const IAPData& shop, int slot);
ShopItemData* GetShopItemData(IAPData& shop, int slot);
// The box counts, made [0, 0, 0, 0] when absent or short.
std::vector<int>& ShopBoxBuyTimes(IAPData& shop);
// Base price + 15 per earlier purchase.
int BoxPrice(int baseCost, int bought);
// The two dates are one calendar day (the year counts).
bool SameCalendarDay(const platform::CalendarTime& a, const platform::CalendarTime& b);
// Whole calendar days from `from` to `to` (negative when `to` is earlier).
long long CalendarDaysBetween(const platform::CalendarTime& from, const platform::CalendarTime& to);

}  // namespace lumidell::shell
