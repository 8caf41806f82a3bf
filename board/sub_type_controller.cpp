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
  BoardController = board ? platform::WeakRef<lumidell::BoardController>(*board)
                          : platform::WeakRef<lumidell::BoardController>();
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
  if (!itemData || !itemDataBase || !board) return false;
  if (itemData->CurrentSubTypeItemCandrop == 0) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) {
      fx->SetActiveItemEff(ITEM_EFFECT::effCanDropSub, false);
    }
    return true;
  }
  const Point cell = itemData->Point ? *itemData->Point : Point(0, 0);
  const platform::Vec3 from = gameObject().parent() ? gameObject().parent()->position() : gameObject().position();
  for (IHolder* neighbour : board->GetNeighborsPoint(cell)) {
    if (!neighbour->IsEmptyHolder()) continue;
    if (itemData->CurrentSubTypeItemCandrop <= 0) {
      HideDropMark();
      itemData->CurrentSubTypeItemCandrop = 0;
      return true;
    }
    itemData->CurrentSubTypeItemCandrop -= 1;
    itemData->StackSubType = itemData->CurrentSubTypeItemCandrop == 0 ? 0 : 1;
    const std::string id = itemData->GetItemSubTypeCanDropID(*itemDataBase, board->random());
    board->SpawnItemController(id, *neighbour, from, ITEM_STATUS::NONE);
    board->PlaySound("sfx_spawn_auto");
    if (itemData->CurrentSubTypeItemCandrop == 0) {
      HideDropMark();
      return true;
    }
  }
  return false;
}

bool SubTypeController::OnTick() {
  if (!itemData || !itemDataBase) return false;
  const double now = Now();
  const float elapsed = static_cast<float>(now - itemData->SubTypeDropTimeStamp);
  if (elapsed < 0.0f) {
    itemData->SubTypeDropTimeStamp = now;
    itemData->StackSubType = 0;
  }
  if (elapsed >= static_cast<float>(itemDataBase->SubTypeRecharge)) {
    itemData->SetCurrentSubTypeItemCandrop(*itemDataBase, now);
    return true;
  }
  if (itemData->StackSubType <= 0 && itemData->CurrentSubTypeItemCandrop <= 0 && itemDataBase->SubTypeRecharge > 0) {
    if (lumidell::EffectItemController* fx = EffectItemController.get()) {
      fx->ShowClock(elapsed / static_cast<float>(itemDataBase->SubTypeRecharge), false);
    }
  }
  return false;
}

}  // namespace lumidell
