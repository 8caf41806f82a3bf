#include "board/item_controller.h"

#include "board/board_controller.h"
#include "board/effect_item_controller.h"
#include "board/item_source_controller.h"
#include "board/ports/board_display.h"
#include "board/ports/board_hooks.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/tools/smart_pool.h"
#include "platform/base/log.h"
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
  const ItemKind kind = itemDataBase->Kind();
  if (kind.IsConsumable()) {
    Collect();
    return;
  }
  if (kind.IsChest()) {
    if (itemData->UnlockStart == 2) DropItemWhenClick();
    return;
  }
  if (!isSource) return;
  if (itemData->CurrentItemCandrop <= 0) {
    CheckCanDropItem();
  } else {
    DropItemWhenClick();
  }
}

}  // namespace lumidell

namespace lumidell {

void ItemController::DropItemWhenClick() {
  BaseItemController::DropItemWhenClick();
  if (BoardController* b = board()) b->tutorial().ReCheckMergeTut(nullptr);
}

std::string ItemController::GetInitItemID(const std::string& ItemIDRoots) {
  BoardController* b = board();
  return b ? b->GetInitItemID(ItemIDRoots) : "";
}

void ItemController::DOCanDropItemAnimation() {
  BaseItemController::DOCanDropItemAnimation();
  DoPassvieTutorial();
}

void ItemController::DoPassvieTutorial() {
  BoardController* b = board();
  if (!b || !itemData || itemData->CurrentItemCandrop <= 0) return;
  const ResourceHelper* catalogue = b->resources();
  const DataController* data = b->data();
  if (catalogue && catalogue->IsDoneTask0_1_4) return;
  if (!data || !data->IsDoneTutorial("0007_1")) return;
  b->tutorial().AcvitePassiveHand(gameObject().position(), itemData->InstanceID);
}

void ItemController::OnTick() {
  BaseItemController::OnTick();
  if (!itemData || !itemDataBase || !itemDataBase->Kind().IsChest() || itemData->UnlockStart != 1) return;
  const float elapsed = static_cast<float>(Now() - itemData->DropItemTimeStamp);
  const float needed = static_cast<float>(itemDataBase->StackRecharge);
  if (elapsed < needed) {
    if (EffectItemController* fx = effects.get()) fx->ShowClock(needed > 0.0f ? elapsed / needed : 1.0f, false);
    return;
  }
  if (lumidell::ItemSourceController* stock = ItemSourceController.get(); stock && stock->SetCurrentItemCandrop()) {
    CheckCanDropItem();
  }
}

using platform::GameObject;
using platform::Log;

void ItemController::Collect() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!model || !itemData || !itemDataBase) return;
  // The board's rules price the item and take it off the board; the flyers pay it.
  const BoardOutcome got = model->Collect(point(), false);
  if (got.refusal == Refusal::kNoAmount) {
    Log::Warning("Collect: no amount for " + itemData->ID.value_or("") + "; it stays on the board");
    return;
  }
  if (!got.ok()) return;
  DataController* data = b->data();
  IBoardDisplay* display = b->Display();
  CloudServiceController* cloud = CloudServiceController::Instance(world());
  GameObject& from = gameObject();
  const std::string sound = got.sounds.empty() ? std::string() : got.sounds.front();
  const int amount = got.grants.empty() ? got.timeSkipSeconds : got.grants.front().amount;
  switch (itemDataBase->ItemTypeID) {
    case 20:
      if (display) {
        display->SpawnRewardCoin(amount, from, true);
      } else if (data) {
        data->AddGold(amount, true);
      }
      PlaySound(sound);
      if (cloud) cloud->EarnGold("coin_earn_item_use", amount);
      break;
    case 22:
      if (display) {
        display->SpawnRewardEnergy(amount, from, true);
      } else if (data) {
        data->AddEnergy(amount, true);
      }
      PlaySound(sound);
      if (cloud) cloud->LogEventEarnVirtualCurrency("energy", "item", amount);
      break;
    case 27:
      // Every clock user of the game moves on, the board's items among them.
      b->OnUseItemSpeedUp(got.timeSkipSeconds);
      PlaySound(sound);
      if (cloud) {
        cloud->FASetEvent("booster_used",
                          {{"source", CloudServiceController::ConvertTaskID2Number(itemData->ID.value_or(""))},
                           {std::string(StandardAnalytics::kParameterLevelName),
                            data ? data->GetCurrentTopTask() : std::string()}});
      }
      break;
    case 35:
      if (display) {
        display->SpawnRewardGem(amount, from, true);
      } else if (data) {
        data->AddGem(amount, true);
      }
      PlaySound(sound);
      if (cloud) cloud->EarnGem("gem_earn_item_use", amount);
      break;
    case 36:
      PlaySound(sound);
      if (display) {
        display->SpawnRewardEXP(amount, from, true);
      } else if (data) {
        data->AddEXP(amount, true);
      }
      break;
    default:
      break;
  }
  OnRemove();
  b->OnShowInfo(nullptr);
  b->CheckSubTypeDrop();
  b->CurrentSelectedItem.reset();
}

}  // namespace lumidell
