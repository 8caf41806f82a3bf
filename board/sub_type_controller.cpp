/*
 * Connects an item that drops stock by itself to the board model. The model settles refills, drops
 * and their cells, and this part turns its answers into item objects, sounds, the clock and the
 * drop mark. SetUpData has to run first, because without a record, a definition and a board model
 * both DropItem and OnTick do nothing and return false. Board and effects are held weakly and
 * looked up again at each use.
 */
#include "board/sub_type_controller.h"

#include "board/board_controller.h"
#include "board/effect_item_controller.h"
#include "platform/engine/game_object.h"

namespace lumidell {

void SubTypeController::SetUpData(ItemRef data, std::shared_ptr<const ItemDataBase> definition,
                                  lumidell::EffectItemController* effects, lumidell::BoardController* board) {
  itemData = std::move(data);
  itemDataBase = std::move(definition);
  EffectItemController = effects ? platform::WeakRef<lumidell::EffectItemController>(*effects)
                                 : platform::WeakRef<lumidell::EffectItemController>();
  BoardController =
      board ? platform::WeakRef<lumidell::BoardController>(*board) : platform::WeakRef<lumidell::BoardController>();
}

double SubTypeController::Now() const {
  const lumidell::BoardController* board = BoardController.get();
  return board ? board->Now() : 0.0;
}

void SubTypeController::HideDropMark() {
  if (lumidell::EffectItemController* fx = EffectItemController.get()) {
    fx->SetActiveItemEff(ITEM_EFFECT::effCanDropSub, false);
  }
  if (lumidell::BoardController* board = BoardController.get()) board->OnReShowInfo(itemData);
}

bool SubTypeController::DropItem() {
  lumidell::BoardController* board = BoardController.get();
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!itemData || !itemDataBase || !model) return false;
  // Stock already at 0 needs only the mark switched off; the info refresh in HideDropMark is kept
  // for the drop that empties the stock.
  if (itemData->CurrentSubTypeItemCandrop == 0) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) {
      fx->SetActiveItemEff(ITEM_EFFECT::effCanDropSub, false);
    }
    return true;
  }
  // The board's rules pick the drops and their cells; they fly from the dropper.
  const BoardOutcome drops = model->AutoDropFrom(itemData);
  const platform::Vec3 from = gameObject().parent() ? gameObject().parent()->position() : gameObject().position();
  for (const ItemRef& record : drops.spawned) {
    // A record without a cell, or whose cell has no holder, gets no item object.
    if (IHolder* slot = record->Point ? board->GetItemHolder(*record->Point) : nullptr) {
      board->SpawnItemController(record, *slot, from);
    }
  }
  for (const std::string& clip : drops.sounds) board->PlaySound(clip);
  // The count is read again after the model has run. Anything above 0 means stock is left, so the
  // mark stays on for a later sweep.
  if (itemData->CurrentSubTypeItemCandrop > 0) return false;
  HideDropMark();
  return true;
}

bool SubTypeController::OnTick() {
  lumidell::BoardController* board = BoardController.get();
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!itemData || !itemDataBase || !model) return false;
  // -1 means that the model reported no share. 0 is a real share and still shows the clock.
  float share = -1.0f;
  const bool changed = model->TickAutomatic(itemData, &share);
  if (share >= 0.0f) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) fx->ShowClock(share, false);
  }
  return changed;
}

}  // namespace lumidell
