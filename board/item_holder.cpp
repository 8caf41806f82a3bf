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
  return record && record->ID && occupant.CanMerge(*record->ID) && record->CanMerge();
}

bool ItemHolderEvent::IsMergePartner(IItem& occupant, IItem& dragged) const {
  if (ItemHolderBase::IsMergePartner(occupant, dragged)) return true;
  ItemRef record = dragged.GetIngameItemData();
  return record && record->ID && occupant.CanDropIntoType8(*record->ID) != -1 &&
         record->ITEM_STATUS == ITEM_STATUS::NONE;
}

void ItemHolderBase::OnPointerEnter(platform::PointerEventData&) {
  IItem* dragged = currentMoving();
  if (!dragged) return;
  IItem* occupant = ItemController.get();
  if (!occupant) {
    dragged->SetPlaceHolderParent(this);
    return;
  }
  if (occupant == dragged) return;
  if (occupant->CanSwap()) dragged->SetPlaceHolderParent(this);
  // A cobwebbed partner wiggles here but becomes the target only on a release over it.
  if (IsMergePartner(*occupant, *dragged)) {
    occupant->DOCanMergeAnimation();
    dragged->SetActiveItemEff(ITEM_EFFECT::effCanMerge, true);
  }
}

void ItemHolderBase::OnPointerExit(platform::PointerEventData&) {
  IItem* dragged = currentMoving();
  if (!dragged) return;
  IItem* occupant = ItemController.get();
  if (!occupant) {
    dragged->SetPlaceHolderParent(this);
    return;
  }
  if (occupant == dragged) return;
  if (occupant->CanSwap()) dragged->SetPlaceHolderParent(this);
  if (IsMergePartner(*occupant, *dragged)) {
    occupant->KillCanMergeAnimation();
    dragged->SetActiveItemEff(ITEM_EFFECT::effCanMerge, false);
    if (BoardController* b = board()) {
      b->CheckKillCanMergeAnimation(occupant);
      b->CheckKillCanMergeAnimation(dragged);
    }
  }
}

void ItemHolderBase::OnDrop(platform::PointerEventData& eventData) {
  if (!currentMoving()) return;
  GameObject* released = eventData.pointerDrag.get();
  IItem* dragged = released ? released->GetComponent<IItem>() : nullptr;
  if (!dragged) return;
  IItem* occupant = ItemController.get();
  if (occupant && occupant != dragged && IsMergePartner(*occupant, *dragged)) dragged->SetPlaceHolderParent(this);
}

}  // namespace lumidell
