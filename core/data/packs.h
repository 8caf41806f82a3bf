#pragma once
// The shop's pack table, the one object of "IAP_Config": every pack with its price and contents.

#include <optional>
#include <string>
#include <vector>

#include "core/data/key_value.h"

namespace lumidell {

class Pack {
 public:
  std::optional<std::string> PackID;
  float Price = 0;
  std::optional<std::string> PackName;
  // `Key` "Coin", "Gem" or a reward id; `Value` the count.
  std::vector<KeyValue> Items;

  template <class V>
  void Fields(V& v) {
    v("PackID", PackID);
    v("Price", Price);
    v("PackName", PackName);
    v("Items", Items);
  }
};

class Packs {
 public:
  std::optional<std::vector<Pack>> packs;

  template <class V>
  void Fields(V& v) {
    v("packs", packs);
  }
};

}  // namespace lumidell
