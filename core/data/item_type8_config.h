#pragma once
// One row of an event's "_Item_Type_8_Data": a recipe container (an event item of type 8) with
// the ids each of its three ingredient slots takes, and the recipes that turn a filled
// container into another item.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell {

class ItemType8Receipt {
 public:
  std::optional<std::string> Target;  // what the filled container becomes
  std::vector<std::string> Source;    // the ingredient ids, slot by slot
  std::optional<std::string> Final;   // what the recipe finally yields; recipes are looked up by it

  template <class V>
  void Fields(V& v) {
    v("Target", Target);
    v("Source", Source);
    v("Final", Final);
  }
};

class ItemType8Config {
 public:
  std::optional<std::string> ItemID;
  // An absent list: the slot takes nothing.
  std::optional<std::vector<std::string>> Slot1;
  std::optional<std::vector<std::string>> Slot2;
  std::optional<std::vector<std::string>> Slot3;
  std::optional<std::string> Slot1Icon;
  std::optional<std::string> Slot2Icon;
  std::optional<std::string> Slot3Icon;
  std::vector<ItemType8Receipt> Receipts;

  // The ids slot 0, 1 or 2 takes; null for another index or an absent list.
  const std::vector<std::string>* SlotIds(int Index) const;
  // How many ids that slot takes; 0 for another index or an absent list.
  int GetSlotCount(int Index) const;

  template <class V>
  void Fields(V& v) {
    v("ItemID", ItemID);
    v("Slot1", Slot1);
    v("Slot2", Slot2);
    v("Slot3", Slot3);
    v("Slot1Icon", Slot1Icon);
    v("Slot2Icon", Slot2Icon);
    v("Slot3Icon", Slot3Icon);
    v("Receipts", Receipts);
  }
};

// The full reader; the rows are appended only when the whole text reads.
platform::Status ReadItemType8Data(std::string_view text, std::vector<ItemType8Config>& rows);

}  // namespace lumidell
