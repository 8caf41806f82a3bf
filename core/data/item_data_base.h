#pragma once
// One row of "Item_Data": the definition of an item, shared by every instance of that id. Its id
// is the chain id, the item type and the level joined by "_".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/item_kind.h"
#include "core/data/key_value.h"

namespace lumidell {

class DoubleBubbleConfig;

// A 64-bit count clamped into an int (stock and drop products can overflow).
int ClampToInt(std::int64_t value);

class ItemDataBase {
 public:
  // Nothing is set until the text sets it: numbers 0, texts and lists null.
  std::optional<std::string> ID;
  int ItemType = 0;  // 1 ordinary, 2/3/5/7 producers, 4 consumable, 6 chest, 8/9 event only
  int ItemLevel = 0;
  int ItemTypeID = 0;
  int Rarity = 0;
  int Cost = 0;
  std::optional<std::string> MergeID;  // null, "" or "0" at the last level of a chain
  std::optional<std::string> IconID;
  int SellPrice = 0;
  int SubType = 0;  // 1: drops into empty neighbours by itself
  std::optional<std::vector<KeyValue>> SubTypeDrop;
  std::optional<std::vector<KeyValue>> SubTypeDropPoint;
  int MaxStackSubType = 0;
  int DropPerStackSubType = 0;
  int SubTypeRecharge = 0;
  std::optional<std::vector<KeyValue>> DropItem;
  std::optional<std::vector<KeyValue>> DropItemPoint;  // parallel to DropItem
  int NumberDropPerStack = 0;
  int MaxStack = 0;
  int StackRecharge = 0;
  int SpeedUpCost = 0;
  std::optional<std::string> DropItemLastID;

  // The item's role on a board.
  ItemKind Kind() const { return ItemKind(ItemType); }
  // A producer: types 2, 3, 5 and 7.
  bool CanDropItem() const { return Kind().IsProducer(); }
  // The information bar offers a sale.
  bool IsSellable() const { return SellPrice != 0; }
  // The fullest tap stock and the fullest automatic stock.
  int MaxItemCanDrop() const;
  int MaxSubTypeCanDrop() const;

  // The chance in percent that a merge whose result is this item also drops a bubbled copy.
  // `isTaskConditionContainItem`: a current task asks for this item. The config is passed in
  // rather than fetched so the rule can be checked on its own; an index the config lacks counts
  // as 0.
  int GetDropDoubleBubblePercent(bool isTaskConditionContainItem, const DoubleBubbleConfig& config) const;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("ItemType", ItemType);
    v("ItemLevel", ItemLevel);
    v("ItemTypeID", ItemTypeID);
    v("Rarity", Rarity);
    v("Cost", Cost);
    v("MergeID", MergeID);
    v("IconID", IconID);
    v("SellPrice", SellPrice);
    v("SubType", SubType);
    v("SubTypeDrop", SubTypeDrop);
    v("SubTypeDropPoint", SubTypeDropPoint);
    v("MaxStackSubType", MaxStackSubType);
    v("DropPerStackSubType", DropPerStackSubType);
    v("SubTypeRecharge", SubTypeRecharge);
    v("DropItem", DropItem);
    v("DropItemPoint", DropItemPoint);
    v("NumberDropPerStack", NumberDropPerStack);
    v("MaxStack", MaxStack);
    v("StackRecharge", StackRecharge);
    v("SpeedUpCost", SpeedUpCost);
    v("DropItemLastID", DropItemLastID);
  }
};

}  // namespace lumidell
