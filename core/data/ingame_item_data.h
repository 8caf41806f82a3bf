#pragma once
// One item instance: on a board, in the reward queue or in the inventory. The board's item
// objects and the save record's lists share the same record objects (`ItemRef`), so a change
// made by the board is in the save at once and nothing is copied back.
//
// Time stamps are game-clock stamps (seconds since 2000-01-01 00:00, local). Rules that need
// "now" take it as an argument, and the drop rolls take the random source, so each rule can be
// checked on its own.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/fixed_array.h"
#include "core/data/item_status.h"
#include "core/data/key_value.h"
#include "core/tools/point.h"

namespace lumidell {

namespace platform {
class IGuidSource;
class IRandom;
}  // namespace platform

class ItemDataBase;

class IngameItemData {
 public:
  // A record without an identity yet: the readers build records this way and then give every
  // record that arrived without an "InstanceID" a fresh one (CompleteLoadedItems), so no
  // record ever stays without one.
  IngameItemData() = default;
  explicit IngameItemData(platform::IGuidSource& guids);
  IngameItemData(std::string ID, PointRef point, platform::IGuidSource& guids);

  std::optional<std::string> ID;
  PointRef Point;          // (999, 999) while in the inventory; null when not placed
  std::string InstanceID;  // 32 lower-case hex digits
  lumidell::ITEM_STATUS ITEM_STATUS = lumidell::ITEM_STATUS::NONE;
  std::optional<std::vector<KeyValue>> DropItemPoint;  // tap-drop counters, counting down
  int Stack = 0;
  int CurrentItemCandrop = 0;    // tap stock
  double DropItemTimeStamp = 0;  // start of the tap recharge period; chests: opening start
  std::optional<std::vector<KeyValue>> SubTypeDropPoint;
  int StackSubType = 0;
  double SubTypeDropTimeStamp = 0;
  int CurrentSubTypeItemCandrop = 0;  // automatic stock
  double BubbleTimeStamp = 0;
  double InInventoryTimeStamp = 0;
  int UnlockStart = 0;  // chest or oven: 0 closed, 1 opening, 2 open
  std::optional<FixedArray<std::string>> Type8SlotIDs;

  // The parts of `ID` ("chain_type_level"); 0 for a part that is missing or not a number.
  int GetItemTypeID() const;
  int GetItemType() const;
  int GetItemLevel() const;

  bool CanMove() const;
  bool CanMerge() const;
  bool CanTap() const;

  // Recharge the tap stock / the automatic stock for the whole periods passed until `now`.
  // `itemDataBase` is the definition of this record's own id.
  void SetCurrentItemCandrop(const ItemDataBase& itemDataBase, double now);
  void SetCurrentSubTypeItemCandrop(const ItemDataBase& itemDataBase, double now);

  // The item a tap on this producer drops; moves its counters on. The roll is a whole number
  // from 1 to 99.
  std::string GetItemCanDropID(const ItemDataBase& idb, platform::IRandom& random);
  // The same for the automatic drop; "" when nothing is picked (the caller then drops nothing).
  std::string GetItemSubTypeCanDropID(const ItemDataBase& idb, platform::IRandom& random);

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Point", Point);
    v("InstanceID", InstanceID);
    v("ITEM_STATUS", ITEM_STATUS);
    v("DropItemPoint", DropItemPoint);
    v("Stack", Stack);
    v("CurrentItemCandrop", CurrentItemCandrop);
    v("DropItemTimeStamp", DropItemTimeStamp);
    v("SubTypeDropPoint", SubTypeDropPoint);
    v("StackSubType", StackSubType);
    v("SubTypeDropTimeStamp", SubTypeDropTimeStamp);
    v("CurrentSubTypeItemCandrop", CurrentSubTypeItemCandrop);
    v("BubbleTimeStamp", BubbleTimeStamp);
    v("InInventoryTimeStamp", InInventoryTimeStamp);
    v("UnlockStart", UnlockStart);
    v("Type8SlotIDs", Type8SlotIDs);
  }
};

// One item, one object: the board, the queue, the inventory and the save all hold this.
using ItemRef = std::shared_ptr<IngameItemData>;

// Makes a list just read from a text safe to play with: drops null entries (a text may hold
// `null` where a record belongs) and gives every record without an InstanceID a fresh one.
void CompleteLoadedItems(std::vector<ItemRef>& items, platform::IGuidSource& guids);

}  // namespace lumidell
