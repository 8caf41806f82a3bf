/*
 * Finds the first cost of the asked type, skipping costs without a key, and returns a copy.
 */
#include "core/data/shop_item_config.h"

namespace lumidell {

std::optional<KeyValue> ShopItemConfig::GetCost(std::string_view costType) const {
  for (const KeyValue& cost : Cost) {
    if (cost.Key && *cost.Key == costType) return cost;
  }
  return std::nullopt;
}

}  // namespace lumidell
