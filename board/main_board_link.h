#pragma once
// The board's side of what the player's data asks of the main board (handing in task items,
// the items' task marks, the chests' opening switch). It plugs itself into the board's world as
// the main board while it lives and unplugs when it goes.

#include "core/ports/main_board.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class BoardController;

class MainBoardLink final : public IMainBoard {
 public:
  explicit MainBoardLink(BoardController& board);
  ~MainBoardLink() override = default;
  MainBoardLink(const MainBoardLink&) = delete;
  MainBoardLink& operator=(const MainBoardLink&) = delete;

  bool IsBuilt() const override;
  // The item object goes and the record leaves the board list, also when no object shows it.
  void DestroyItem(const ItemRef& iid) override;
  void RemoveIngameItemData(const ItemRef& iid) override;
  void CheckItemOnBoardTask() override;
  void InitInQueueItem() override;
  void EnableAllChestCanOpen(bool enable) override;

 private:
  platform::WeakRef<BoardController> board_;
  platform::PartPlug plug_;
};

}  // namespace lumidell
