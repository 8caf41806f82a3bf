#pragma once
// One cell of a merge board: the object the item of that cell hangs under. Besides answering
// IHolder, a slot takes part in dragging: a dragged item lets the pointer through to the slots
// under it, so the slot under the finger names itself the drop target and makes a matching
// occupant wiggle. What a release does is the item's business.
//
// The main board's and the event boards' slots differ only in what counts as a merge partner.

#include "board/handle.h"
#include "board/iholder.h"
#include "core/tools/point.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/event_handlers.h"

namespace lumidell {

class BoardController;

class ItemHolderBase : public platform::Component,
                       public IHolder,
                       public platform::IPointerEnterHandler,
                       public platform::IPointerExitHandler,
                       public platform::IDropHandler {
 public:
  lumidell::Point Point;
  Handle<IItem> ItemController;

  // The board whose drags this slot takes part in.
  void SetBoard(BoardController& board) { board_ = board; }
  BoardController* board() const { return board_.get(); }
  // The board's item being dragged, or null.
  IItem* currentMoving() const;

  lumidell::Point GetPoint() const override { return Point; }
  bool IsEmptyHolder() override;
  ItemRef GetChildIngameItemData() const override;
  void SetIItem(IItem* item) override { ItemController = item; }
  platform::GameObject& GetTransform() override { return gameObject(); }
  IItem* GetIItem() const override { return ItemController.get(); }
  platform::Vec3 GetPosition() const override;

  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;
  void OnDrop(platform::PointerEventData& eventData) override;

 protected:
  ItemHolderBase() = default;
  // The cell comes from the object's name ("3_4" is X 3, Y 4).
  void Awake() override;
  // The occupant takes the dragged item by a merge (or, on event boards, into a recipe slot).
  virtual bool IsMergePartner(IItem& occupant, IItem& dragged) const;

 private:
  struct Hover {
    IItem* dragged = nullptr;
    IItem* partner = nullptr;  // the occupant the dragged item could merge with
  };
  // The pointer crossing this slot during a drag: the dragged item takes the slot as the place it
  // would land in when it may go there. Entering and leaving answer the same.
  Hover HoverOver();

  platform::WeakRef<BoardController> board_;
};

class ItemHolder final : public ItemHolderBase {};

// The event boards' slot: a recipe container that takes the dragged free item counts as a
// merge partner too.
class ItemHolderEvent final : public ItemHolderBase {
 protected:
  bool IsMergePartner(IItem& occupant, IItem& dragged) const override;
};

}  // namespace lumidell
