/*
 * Passes requests from the player's data on to the BoardController. The board is held weakly and
 * looked up again on each call, so once it is gone a request does nothing and IsBuilt answers
 * false.
 */
#include "board/main_board_link.h"

#include "board/board_controller.h"
#include "platform/engine/world.h"

namespace lumidell {

// plug_ is declared after board_, so the link registers once its board reference is set, and on
// destruction it unplugs before that reference goes.
MainBoardLink::MainBoardLink(BoardController& board)
    : board_(board), plug_(board.world().parts().Plug<IMainBoard>(*this)) {}

bool MainBoardLink::IsBuilt() const {
  const BoardController* board = board_.get();
  return board && board->isInit;
}

void MainBoardLink::DestroyItem(const ItemRef& iid) {
  BoardController* board = board_.get();
  if (!board) return;
  board->DestroyItem(iid);
  board->RemoveIngameItemData(iid);
}

void MainBoardLink::RemoveIngameItemData(const ItemRef& iid) {
  if (BoardController* board = board_.get()) board->RemoveIngameItemData(iid);
}

void MainBoardLink::CheckItemOnBoardTask() {
  if (BoardController* board = board_.get()) board->CheckItemOnBoardTask();
}

void MainBoardLink::InitInQueueItem() {
  if (BoardController* board = board_.get()) board->InitInQueueItem();
}

void MainBoardLink::EnableAllChestCanOpen(bool enable) {
  BoardController* board = board_.get();
  if (!board) return;
  for (IItem* item : board->LiveItems()) {
    auto definition = item->GetItemDataBase();
    if (definition && definition->Kind().IsChest()) item->SetEnableCanOpenChest(enable);
  }
}

}  // namespace lumidell
