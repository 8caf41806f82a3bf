/*
 * Refills an item's stock through the board model and keeps the clock overlay in step with it.
 * SetUpData must come first: without a record, a definition and a board with a model, both update
 * methods return false and change nothing. Their result tells the caller whether the item's marks
 * need a refresh.
 */
#include "board/item_source_controller.h"

#include "board/board_controller.h"
#include "board/effect_item_controller.h"

namespace lumidell {

void ItemSourceController::SetUpData(ItemRef data, std::shared_ptr<const ItemDataBase> definition,
                                     lumidell::EffectItemController* effects, BoardController* board) {
  itemData = std::move(data);
  itemDataBase = std::move(definition);
  // Effects and board are held weakly, so each use has to check them again. A null argument
  // empties the reference left from an earlier set-up.
  EffectItemController = effects ? platform::WeakRef<lumidell::EffectItemController>(*effects)
                                 : platform::WeakRef<lumidell::EffectItemController>();
  board_ = board ? platform::WeakRef<BoardController>(*board) : platform::WeakRef<BoardController>();
}

double ItemSourceController::Now() const {
  const BoardController* board = board_.get();
  return board ? board->Now() : 0.0;
}

bool ItemSourceController::SetCurrentItemCandrop() {
  BoardController* board = board_.get();
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!itemData || !itemDataBase || !model) return false;
  // Read before the model runs, because Recharge may change this very record. Only the step from 1
  // to 2 hides the clock; a chest that was already open is left alone.
  const bool wasOpening = itemData->UnlockStart == 1;
  // The board's rules refill the stock; a chest that opens here stops showing its clock.
  const bool changed = model->Recharge(itemData);
  if (wasOpening && itemData->UnlockStart == 2) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) fx->HideClock();
  }
  return changed;
}

bool ItemSourceController::OnTick() {
  BoardController* board = board_.get();
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!itemData || !itemDataBase || !model) return false;
  const bool wasOpening = itemData->UnlockStart == 1;
  // The negative start value means no clock to show. If TickStock writes 0.25, the clock is drawn
  // a quarter full; 0 is a valid share and still draws it.
  float share = -1.0f;
  const bool changed = model->TickStock(itemData, &share);
  if (wasOpening && itemData->UnlockStart == 2) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) fx->HideClock();
  }
  if (share >= 0.0f) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) fx->ShowClock(share, false);
  }
  return changed;
}

}  // namespace lumidell
