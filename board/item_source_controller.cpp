#include "board/item_source_controller.h"

#include "board/board_controller.h"
#include "board/effect_item_controller.h"

namespace lumidell {

void ItemSourceController::SetUpData(ItemRef data, std::shared_ptr<const ItemDataBase> definition,
                                     lumidell::EffectItemController* effects, BoardController* board) {
  itemData = std::move(data);
  itemDataBase = std::move(definition);
  EffectItemController = effects ? platform::WeakRef<lumidell::EffectItemController>(*effects)
                                 : platform::WeakRef<lumidell::EffectItemController>();
  board_ = board ? platform::WeakRef<BoardController>(*board) : platform::WeakRef<BoardController>();
}

double ItemSourceController::Now() const {
  const BoardController* board = board_.get();
  return board ? board->Now() : 0.0;
}

bool ItemSourceController::SetCurrentItemCandrop() {
  if (!itemData || !itemDataBase) return false;
  const ItemDataBase& definition = *itemDataBase;
  const ItemKind kind = definition.Kind();
  if (kind.RefilledWhole()) {
    // Refilled whole once empty; the stamp stays where the merge put it. The refill is
    // reported, so the producer shows its stock on the tick that refills it.
    if (itemData->CurrentItemCandrop != 0) return false;
    itemData->CurrentItemCandrop = definition.MaxItemCanDrop();
    return itemData->CurrentItemCandrop != 0;
  }
  if (kind.IsTimed()) {
    if (itemData->UnlockStart == 2) return true;
    if (itemData->UnlockStart != 1) return false;
    const float elapsed = static_cast<float>(Now() - itemData->DropItemTimeStamp);
    if (elapsed < static_cast<float>(definition.StackRecharge)) return false;
    itemData->CurrentItemCandrop = definition.MaxItemCanDrop();
    if (kind.IsChest()) {
      if (BoardController* board = board_.get(); board && board->data()) board->data()->SetCurrentUnlockChest("");
    }
    itemData->UnlockStart = 2;
    if (lumidell::EffectItemController* fx = EffectItemController.get()) fx->HideClock();
    return true;
  }
  // Without a period the stock never refills by time, however long the board was closed.
  if (definition.StackRecharge > 0) itemData->SetCurrentItemCandrop(definition, Now());
  return true;
}

bool ItemSourceController::OnTick() {
  if (!itemData || !itemDataBase || itemDataBase->StackRecharge == 0) return false;
  const double now = Now();
  const float elapsed = static_cast<float>(now - itemData->DropItemTimeStamp);
  if (elapsed < 0.0f) {
    // The device clock went back: the period starts again from now.
    itemData->DropItemTimeStamp = now;
    itemData->Stack = 0;
  }
  if (elapsed >= static_cast<float>(itemDataBase->StackRecharge)) return SetCurrentItemCandrop();
  if (itemData->Stack <= 0) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) {
      fx->ShowClock(elapsed / static_cast<float>(itemDataBase->StackRecharge), false);
    }
  }
  return false;
}

}  // namespace lumidell
