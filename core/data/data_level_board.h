#pragma once
// A board's side of the player's data while only the record exists: items are their records in
// the board state's `IIDOnBoard`, and there are no item objects, queue button or chests to
// refresh. Used where no board runs (tests, a headless check of the content) until the board
// replaces it.

#include <string>

#include "core/data/ingame_item_data.h"
#include "core/ports/main_board.h"

namespace lumidell {

namespace platform {
class IGuidSource;
}

class BoardState;

class DataLevelBoard final : public IMainBoard {
 public:
  // `board` is the live record's board state (the main record, or an event's) and must outlive
  // this object.
  explicit DataLevelBoard(BoardState& board) : board_(board) {}

  bool IsBuilt() const override { return false; }
  void DestroyItem(const ItemRef& iid) override { RemoveIngameItemData(iid); }
  void RemoveIngameItemData(const ItemRef& iid) override;
  void CheckItemOnBoardTask() override {}
  void InitInQueueItem() override {}
  void EnableAllChestCanOpen(bool) override {}

  // A new free item (status NONE) of that id on the first empty cell, in cell index order;
  // nullptr when every cell is taken.
  ItemRef PutItem(const std::string& ID, platform::IGuidSource& guids);

 private:
  BoardState& board_;
};

}  // namespace lumidell
