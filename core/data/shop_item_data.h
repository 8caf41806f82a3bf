#pragma once
// One daily slot of the shop, kept in the save's shop state.

#include <optional>
#include <string>

#include "core/data/key_value.h"

namespace lumidell {

class ShopItemData {
 public:
  std::optional<std::string> ID;
  int Slot = 0;   // 0 to 4
  KeyValue Cost;  // both texts null until the slot is priced
  int Ads = 0;    // 1: a free-video slot
  int Type_ID = 0;
  int Current = 0;  // purchases left

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Slot", Slot);
    v("Cost", Cost);
    v("Ads", Ads);
    v("Type_ID", Type_ID);
    v("Current", Current);
  }
};

}  // namespace lumidell
