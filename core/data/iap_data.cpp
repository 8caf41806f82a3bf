/*
 * Starts the shop record in one of two ways: for reading a save, with an empty box list instead of
 * null, or for a new player, with nothing bought.
 */
#include "core/data/iap_data.h"

namespace lumidell {

IAPData::IAPData() : ShopBoxBuyTime(std::vector<int>{}) {}

IAPData::IAPData(bool /*Reset*/, double deviceNow, std::array<std::string, 2> saleOfTheDayPack)
    : StarterPackTimeStamp(deviceNow),
      RefreshTimeStamp(deviceNow),
      BuyedSaleOfTheDayPack(FixedArray<bool>{false, false}),
      SaleOfTheDayPack(FixedArray<std::string>{std::move(saleOfTheDayPack[0]), std::move(saleOfTheDayPack[1])}),
      BuyedDailyOfferPack(FixedArray<bool>{false, false}) {}

}  // namespace lumidell
