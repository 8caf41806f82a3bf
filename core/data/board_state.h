#pragma once
// The state of one merge board and its task line: the items on the board, in the inventory and
// in the reward queue, the producers' scripted first drops, and the current, done and reported
// tasks. The main record (GameData) and each event record (GameDataEvent) carry one, and the
// board operations are written here once for both.
//
// The lists are not a nested object in the save: each owner lists them among its own fields
// (BoardState::Fields at their place), so the keys stay flat and in the order the save has
// always had.

#include <string>
#include <string_view>
#include <vector>

#include "core/data/ingame_item_data.h"
#include "core/data/init_item_ids.h"

namespace lumidell {

namespace platform {
class IGuidSource;
class IRandom;
}  // namespace platform

class BoardState {
 public:
  std::vector<ItemRef> IIDOnBoard;
  std::vector<ItemRef> IIDInInventory;
  std::vector<InitItemIDs> ListInitItemIDs;
  std::vector<ItemRef> ListItemInQueue;
  std::vector<std::string> CurrentTasks;
  std::vector<std::string> DoneTasks;
  std::vector<std::string> CheckFADoneTasks;

  // --- board items: only free ones (status NONE) count; bubbled, cobwebbed and sealed items
  // are not the player's to hand in yet ------------------------------------------------------
  bool HasItem(std::string_view ItemID) const;
  int CountItem(std::string_view ItemID) const;
  // One of the free board items of that id, each equally likely; nullptr when there is none.
  // Without a random source the first is taken and the log says so.
  ItemRef GetRandomIngameItemData(std::string_view ID, platform::IRandom* random) const;
  // The record leaves the board (every copy of that pointer).
  void RemoveItemOnBoard(const ItemRef& iid);
  // A new free item of that id on the first empty cell, in cell index order; nullptr (and a
  // warning) when every cell is taken.
  ItemRef PutItem(const std::string& ID, platform::IGuidSource& guids);

  // --- the inventory, kept in chain and level order, and the reward queue -------------------
  bool CanPutItemInInventory(int inventorySlot) const;
  void AddItemInventory(const ItemRef& iid);
  void RemoveItemInventory(const ItemRef& iid);
  void AddItemInQueue(const ItemRef& iid);
  void RemoveItemInQueue(const ItemRef& iid);

  // --- the task line ------------------------------------------------------------------------
  bool IsDoneTask(std::string_view TaskID) const;
  bool IsInCurrentTask(std::string_view TaskID) const;
  // The task's "can be finished" report may be sent again.
  void RemoveCheckFADoneTasks(std::string_view TaskID);

  template <class V>
  void Fields(V& v) {
    v("IIDOnBoard", IIDOnBoard);
    v("IIDInInventory", IIDInInventory);
    v("ListInitItemIDs", ListInitItemIDs);
    v("ListItemInQueue", ListItemInQueue);
    v("CurrentTasks", CurrentTasks);
    v("DoneTasks", DoneTasks);
    v("CheckFADoneTasks", CheckFADoneTasks);
  }
};

// Adds the record to an inventory list, which is kept in chain and level order.
void AddToInventory(std::vector<ItemRef>& inventory, const ItemRef& iid);

// Makes the item lists of a board state just read from a text safe to play with (null entries
// dropped, missing InstanceIDs given).
void CompleteLoadedItems(BoardState& board, platform::IGuidSource& guids);

}  // namespace lumidell
