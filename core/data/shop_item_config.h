#pragma once
// One row of "Shop_Item_Config": an item the shop's daily slots can offer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/key_value.h"

namespace lumidell {

class ShopItemConfig {
 public:
  std::optional<std::string> ID;
  std::vector<KeyValue> Cost;  // Key "Coin" or "Gem", Value the price
  int Ads = 0;                 // 1: may fill the free-video slot
  int Type_ID = 0;

  // A copy of the first price in `costType`; none when the row has no such price. The copy is
  // the caller's to change.
  std::optional<KeyValue> GetCost(std::string_view costType) const;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Cost", Cost);
    v("Ads", Ads);
    v("Type_ID", Type_ID);
  }
};

}  // namespace lumidell
