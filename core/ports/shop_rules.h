#pragma once
// What the save needs of the shop's rules: the sale packs a new player starts with and the daily
// set-up of the shop state.

#include <array>
#include <string>

#include "platform/base/clock.h"

namespace lumidell {

class IAPData;

class IShopRules {
 public:
  virtual ~IShopRules() = default;
  // [the first starter pack, today's second sale-of-the-day pack] for a new shop state.
  virtual std::array<std::string, 2> NewPlayerSaleOfTheDayPack(const platform::CalendarTime& today) = 0;
  // The daily set-up (new sale packs, offers and item slots when the day has changed).
  virtual void SetUpIAPData(IAPData& shop) = 0;
};

// Until the shop exists: no pack ids and no daily set-up.
class NoShopRules final : public IShopRules {
 public:
  std::array<std::string, 2> NewPlayerSaleOfTheDayPack(const platform::CalendarTime&) override { return {}; }
  void SetUpIAPData(IAPData&) override {}
};

}  // namespace lumidell
