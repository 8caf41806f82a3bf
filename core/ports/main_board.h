#pragma once
// What the player's data asks of the main board: handing in task items, refreshing the queue
// button, the chests' opening switch and the items' task marks. The main board's controller
// plugs itself into the world's parts as IMainBoard while it lives; until the board exists the
// data works on the record alone.

#include "core/data/ingame_item_data.h"

namespace lumidell {

class IMainBoard {
 public:
  virtual ~IMainBoard() = default;
  // The board's item objects have been built from the record (the player opened it once).
  virtual bool IsBuilt() const = 0;
  // Takes the item off the board: its object goes and its record leaves `IIDOnBoard`.
  virtual void DestroyItem(const ItemRef& iid) = 0;
  // Only the record leaves `IIDOnBoard` (nothing is built to take away).
  virtual void RemoveIngameItemData(const ItemRef& iid) = 0;
  // Every item re-checks whether a current task asks for it.
  virtual void CheckItemOnBoardTask() = 0;
  // Shows or refreshes the button of the reward queue's head.
  virtual void InitInQueueItem() = 0;
  // Lets the board's chests be opened (true) or stops them while one is opening (false).
  virtual void EnableAllChestCanOpen(bool enable) = 0;
};

}  // namespace lumidell
