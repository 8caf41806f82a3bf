/*
 * Tracks which item sits in a board cell and offers that cell as a landing place during a drag.
 * The pointer events share HoverOver, which moves the dragged item's placeholder and reports a
 * merge partner; OnDrop settles the case hovering leaves open, a partner that cannot swap. The
 * main and event slots run the same flow and differ in IsMergePartner.
 */
#include "board/item_holder.h"

#include "board/board_controller.h"
#include "platform/engine/game_object.h"

namespace lumidell {

using platform::GameObject;

void ItemHolderBase::Awake() { Point = lumidell::Point(std::string_view(gameObject().name())); }

IItem* ItemHolderBase::currentMoving() const {
  const BoardController* b = board();
  return b ? b->CurrentMoveItem.get() : nullptr;
}

// This query also repairs the handle. A handle left over a cell with no children is cleared, and
// an item found among the children of a cell without a handle is adopted. With a handle set any
// child counts as occupancy; without one, only a child that carries an item does.
bool ItemHolderBase::IsEmptyHolder() {
  GameObject& self = gameObject();
  if (ItemController) {
    if (self.childCount() > 0) return false;
    ItemController.reset();
    return true;
  }
  ItemController.reset();
  if (self.childCount() == 0) return true;
  for (int i = 0; i < self.childCount(); ++i) {
    if (auto* found = self.GetChild(i)->GetComponentInChildren<IItem>(true)) {
      ItemController = found;
      return false;
    }
  }
  return true;
}

ItemRef ItemHolderBase::GetChildIngameItemData() const {
  IItem* occupant = ItemController.get();
  return occupant ? occupant->GetIngameItemData() : nullptr;
}

platform::Vec3 ItemHolderBase::GetPosition() const { return gameObject().position(); }

bool ItemHolderBase::IsMergePartner(IItem& occupant, IItem& dragged) const {
  ItemRef record = dragged.GetIngameItemData();
  // Both sides must agree: the occupant accepts the dragged ID, and the dragged record is itself
  // free to merge.
  return record && record->ID && occupant.CanMerge(*record->ID) && record->CanMerge();
}

bool ItemHolderEvent::IsMergePartner(IItem& occupant, IItem& dragged) const {
  if (ItemHolderBase::IsMergePartner(occupant, dragged)) return true;
  ItemRef record = dragged.GetIngameItemData();
  // A result of -1 means the occupant has no place for this ID. The dragged item must also have
  // status NONE.
  return record && record->ID && occupant.CanDropIntoType8(*record->ID) != -1 &&
         record->ITEM_STATUS == ITEM_STATUS::NONE;
}

ItemHolderBase::Hover ItemHolderBase::HoverOver() {
  IItem* dragged = currentMoving();
  if (!dragged) return {};
  IItem* occupant = ItemController.get();
  if (!occupant) {
    dragged->SetPlaceHolderParent(this);
    return {dragged, nullptr};
  }
  if (occupant == dragged) return {dragged, nullptr};
  // The placeholder moves only if the occupant can make room. A partner that cannot swap is still
  // returned, so it wiggles while the placeholder stays where it was.
  if (occupant->CanSwap()) dragged->SetPlaceHolderParent(this);
  return {dragged, IsMergePartner(*occupant, *dragged) ? occupant : nullptr};
}

void ItemHolderBase::OnPointerEnter(platform::PointerEventData&) {
  // A cobwebbed partner wiggles here but becomes the target only on a release over it.
  const Hover hover = HoverOver();
  if (!hover.partner) return;
  hover.partner->DOCanMergeAnimation();
  hover.dragged->SetActiveItemEff(ITEM_EFFECT::effCanMerge, true);
}

void ItemHolderBase::OnPointerExit(platform::PointerEventData&) {
  const Hover hover = HoverOver();
  if (!hover.partner) return;
  hover.partner->KillCanMergeAnimation();
  hover.dragged->SetActiveItemEff(ITEM_EFFECT::effCanMerge, false);
  if (BoardController* b = board()) {
    b->CheckKillCanMergeAnimation(hover.partner);
    b->CheckKillCanMergeAnimation(hover.dragged);
  }
}

void ItemHolderBase::OnDrop(platform::PointerEventData& eventData) {
  if (!currentMoving()) return;
  // The dragged item is taken from the event; the board's moving item only confirms that a drag is
  // under way.
  GameObject* released = eventData.pointerDrag.get();
  IItem* dragged = released ? released->GetComponent<IItem>() : nullptr;
  if (!dragged) return;
  IItem* occupant = ItemController.get();
  if (occupant && occupant != dragged && IsMergePartner(*occupant, *dragged)) dragged->SetPlaceHolderParent(this);
}

}  // namespace lumidell
