#include "board/item_controller.h"

#include "board/board_controller.h"
#include "board/effect_item_controller.h"
#include "board/ports/board_hooks.h"
#include "core/data/data_controller.h"
#include "core/tools/smart_pool.h"
#include "platform/engine/game_object.h"
#include "platform/ui/pointer_event_data.h"

namespace lumidell {

std::shared_ptr<const ItemDataBase> ItemController::ResolveItemDataBase(const std::string& ID) {
  const BoardController* b = board();
  const DataController* data = b ? b->data() : nullptr;
  return data ? data->GetItemDataBase(ID) : nullptr;
}

bool ItemController::CanMerge(const std::string& ID) const {
  if (!itemData || itemData->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE ||
      itemData->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON) {
    return false;
  }
  return BaseItemController::CanMerge(ID);
}

void ItemController::OnRemove() {
  BaseItemController::OnRemove();
  if (BoardController* b = board(); b && b->pool()) {
    b->pool()->Despawn(gameObject());
  } else {
    gameObject().SetActive(false);
  }
  RemovePlaceHolder();
}

void ItemController::CheckTaskComplete() {
  BaseItemController::CheckTaskComplete();
  if (BoardController* b = board()) b->taskPanel().CheckNotification();
}

void ItemController::HidePassiveHand() {
  if (BoardController* b = board()) b->tutorial().DeAcvitePassiveHand();
}

bool ItemController::CanDropMergeBubble() const {
  const BoardController* b = board();
  return b && b->data() && b->data()->CanDropBubble;
}

void ItemController::FinishMerge(const ItemRef& result) {
  if (BoardController* b = board()) b->tutorial().ReCheckMergeTut(result);
  BaseItemController::FinishMerge(result);
}

void ItemController::OnPointerClick(platform::PointerEventData&) { Click(); }

void ItemController::OnSelectItem(bool keepTweens) {
  BoardController* b = board();
  if (!b || !itemData) return;
  if (EffectItemController* fx = effects.get()) fx->DOSelectAnimation(keepTweens);
  HidePassiveHand();
  const IItem* selected = b->CurrentSelectedItem.get();
  const ItemRef selectedRecord = selected ? selected->GetIngameItemData() : nullptr;
  const bool secondTap = selectedRecord && selectedRecord->InstanceID == itemData->InstanceID;
  if (!secondTap) {
    b->OnDeselectCurrentItem();
    OnReSelectItem();
    return;
  }
  if (itemData->ITEM_STATUS != ITEM_STATUS::NONE || !itemDataBase) return;
  switch (itemDataBase->ItemType) {
    case 4:
      // Collecting a consumable pays it out; until the payment exists the item stays where it
      // is rather than vanish unpaid.
      return;
    case 6:
      if (itemData->UnlockStart == 2) DropItemWhenClick();
      return;
    default:
      if (!isSource) return;
      if (itemData->CurrentItemCandrop <= 0) {
        CheckCanDropItem();
      } else {
        DropItemWhenClick();
      }
  }
}

}  // namespace lumidell
