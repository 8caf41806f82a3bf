#pragma once
// The shop's part of the save: today's sale packs and daily offers, the daily item slots, the
// starter window, the video cooldowns, box purchase counts and gem-bought energy. The shop's own
// rules (the daily set-up, the slot roll, the sale-pack choice) are the shop's; this is the
// record and the two ways it starts.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/data/fixed_array.h"
#include "core/data/shop_item_data.h"

namespace lumidell {

class IAPData {
 public:
  // The record a save is read into: empty slot and box lists, everything else false, 0 or null.
  IAPData();
  // A new player's shop state. `deviceNow` is the device clock's time stamp; `saleOfTheDayPack`
  // holds the first starter pack and today's second sale pack, which the shop's rules choose.
  IAPData(bool Reset, double deviceNow, std::array<std::string, 2> saleOfTheDayPack);

  bool BuyedStarterPack = false;
  double StarterPackTimeStamp = 0;
  double RefreshTimeStamp = 0;
  std::optional<FixedArray<bool>> BuyedSaleOfTheDayPack;  // two entries
  double ClaimPiggyTimeStamp = 0;
  std::optional<FixedArray<std::string>> SaleOfTheDayPack;  // two pack ids
  std::optional<FixedArray<bool>> BuyedDailyOfferPack;      // [0] piggy bank, [1] energy offer
  std::vector<ShopItemData> ShopItemDatas;
  double ShopTabItem_Slot0AdsTimeStamp = 0;
  double ShopCoinAdsTimeStamp = 0;
  double ShopItemRefreshTimeStamp = 0;
  double ShopGemAdsTimeStamp = 0;
  std::optional<std::vector<int>> ShopBoxBuyTime;  // one count per box
  int BuyEnergyByGem = 0;
  // The store transactions already granted, so none is granted twice.
  std::vector<std::string> GrantedPurchases;

  template <class V>
  void Fields(V& v) {
    v("BuyedStarterPack", BuyedStarterPack);
    v("StarterPackTimeStamp", StarterPackTimeStamp);
    v("RefreshTimeStamp", RefreshTimeStamp);
    v("BuyedSaleOfTheDayPack", BuyedSaleOfTheDayPack);
    v("ClaimPiggyTimeStamp", ClaimPiggyTimeStamp);
    v("SaleOfTheDayPack", SaleOfTheDayPack);
    v("BuyedDailyOfferPack", BuyedDailyOfferPack);
    v("ShopItemDatas", ShopItemDatas);
    v("ShopTabItem_Slot0AdsTimeStamp", ShopTabItem_Slot0AdsTimeStamp);
    v("ShopCoinAdsTimeStamp", ShopCoinAdsTimeStamp);
    v("ShopItemRefreshTimeStamp", ShopItemRefreshTimeStamp);
    v("ShopGemAdsTimeStamp", ShopGemAdsTimeStamp);
    v("ShopBoxBuyTime", ShopBoxBuyTime);
    v("BuyEnergyByGem", BuyEnergyByGem);
    v("GrantedPurchases", GrantedPurchases);
  }
};

}  // namespace lumidell
