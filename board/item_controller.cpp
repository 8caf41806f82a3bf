/*
 * Turns taps on a main-board item into board actions and carries the results to the screen, the
 * sounds and the counters. A click ends in OnSelectItem: the first tap selects, a second tap on
 * the same record asks the board model, and the outcome leads to a drop, a refreshed stock mark or
 * ShowCollected. Board, model and effects are looked up at each use and checked for null, so an
 * item without them does less. The other overrides wrap the base flow with pool, tutorial and task
 * panel calls, while OnTick drives the clock of an opening chest.
 */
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
  // An item without a record, a double bubble and a sealed carton refuse before the base rule is
  // asked. The null test has to come first because the status is read through the same pointer.
  if (!itemData || itemData->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE ||
      itemData->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON) {
    return false;
  }
  return BaseItemController::CanMerge(ID);
}

void ItemController::OnRemove() {
  BaseItemController::OnRemove();
  // With a pool the object goes back for reuse; without a board or pool it is only switched off.
  // The placeholder goes in both cases, after the object itself has been dealt with.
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
  // The tutorial receives the merge result before the base finishes the merge. DropItemWhenClick
  // runs the other way round: base first, then a recheck with no result.
  if (BoardController* b = board()) b->tutorial().ReCheckMergeTut(result);
  BaseItemController::FinishMerge(result);
}

void ItemController::OnPointerClick(platform::PointerEventData&) { Click(); }

// The selection animation and the hiding of the hand happen on the first and second tap alike.
// Only what follows depends on whether this item was already selected.
void ItemController::OnSelectItem(bool keepTweens) {
  BoardController* b = board();
  if (!b || !itemData) return;
  if (EffectItemController* fx = effects.get()) fx->DOSelectAnimation(keepTweens);
  HidePassiveHand();
  const IItem* selected = b->CurrentSelectedItem.get();
  const ItemRef selectedRecord = selected ? selected->GetIngameItemData() : nullptr;
  // Records are compared by InstanceID, not by controller pointer. No selection, or a selected
  // item without a record, counts as a first tap. If item 12 is selected and item 15 is tapped, 12
  // is deselected and 15 selected, and the model is not asked.
  const bool secondTap = selectedRecord && selectedRecord->InstanceID == itemData->InstanceID;
  if (!secondTap) {
    b->OnDeselectCurrentItem();
    OnReSelectItem();
    return;
  }
  BoardModel* model = b->MutableModel();
  if (!model) return;
  // The board's rules decide what the tap does; a used-up producer is this item's to change
  // (at the end of the frame) or remove, and a time skip moves every clock user of the game.
  const BoardOutcome tapped = model->Tap(point(), false, false);
  switch (tapped.tap) {
    case BoardTap::kCollect: ShowCollected(tapped); return;
    case BoardTap::kProduce:
      if (tapped.refusal == Refusal::kNoStock) {
        CheckCanDropItem();  // refilling: its clock shows
        return;
      }
      // A producer out of stock has returned above, so the kNoStock test below only stops an
      // opened item. Producers with any other outcome go on to ShowDrop.
      [[fallthrough]];
    case BoardTap::kDropFromOpened:
      if (tapped.refusal == Refusal::kNoStock) return;  // closed, or nothing left
      ShowDrop(tapped);
      b->tutorial().ReCheckMergeTut(nullptr);
      return;
    case BoardTap::kNothing: return;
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
  // The hand appears only while the item has stock, IsDoneTask0_1_4 is not set and tutorial 0007_1
  // is done. A missing catalogue skips its own test, whereas missing data ends the method.
  if (!b || !itemData || itemData->CurrentItemCandrop <= 0) return;
  const ResourceHelper* catalogue = b->resources();
  const DataController* data = b->data();
  if (catalogue && catalogue->IsDoneTask0_1_4) return;
  if (!data || !data->IsDoneTutorial("0007_1")) return;
  b->tutorial().AcvitePassiveHand(gameObject().position(), itemData->InstanceID);
}

void ItemController::OnTick() {
  BaseItemController::OnTick();
  // Only a chest whose UnlockStart is 1 passes. ItemSourceController treats the change from 1 to 2
  // as the end of opening, so after that change this method stops at this line.
  if (!itemData || !itemDataBase || !itemDataBase->Kind().IsChest() || itemData->UnlockStart != 1) return;
  const float elapsed = static_cast<float>(Now() - itemData->DropItemTimeStamp);
  const float needed = static_cast<float>(itemDataBase->StackRecharge);
  if (elapsed < needed) {
    // The clock gets the share of time passed: 30 seconds of a 120-second StackRecharge gives
    // 0.25. The test on needed prevents a division by zero, which could otherwise come up when the
    // time stamp lies ahead of the clock and elapsed is negative.
    if (EffectItemController* fx = effects.get()) fx->ShowClock(needed > 0.0f ? elapsed / needed : 1.0f, false);
    return;
  }
  // Once the time is up, the stock part recharges the record and hides the clock if the chest has
  // opened. The marks are refreshed only when it reports a change.
  if (lumidell::ItemSourceController* stock = ItemSourceController.get(); stock && stock->SetCurrentItemCandrop()) {
    CheckCanDropItem();
  }
}

using platform::GameObject;
using platform::Log;

// Shows the outcome of a tap the model has already carried out. A refusal returns before anything
// is paid or removed, so the item stays selected and on the board.
void ItemController::ShowCollected(const BoardOutcome& got) {
  BoardController* b = board();
  if (!b || !itemData) return;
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
  // The board's rules priced the item and took it off the board; the flyers pay it.
  if (got.timeSkipSeconds > 0) {
    // Every clock user of the game moves on, the board's items among them.
    b->OnUseItemSpeedUp(got.timeSkipSeconds);
    PlaySound(sound);
    if (cloud) {
      cloud->FASetEvent(
          "booster_used",
          {{"source", CloudServiceController::ConvertTaskID2Number(itemData->ID.value_or(""))},
           {std::string(StandardAnalytics::kParameterLevelName), data ? data->GetCurrentTopTask() : std::string()}});
    }
  }
  // Each grant takes one route: the display if there is one, otherwise straight into the player
  // data. Using both would pay the amount twice. A result with a time skip and one coin grant
  // plays its sound twice, once for each part.
  for (const BoardGrant& grant : got.grants) {
    const int amount = grant.amount;
    switch (grant.currency) {
      case BoardGrant::Currency::kCoins:
        if (display) {
          display->SpawnRewardCoin(amount, from, true);
        } else if (data) {
          data->AddGold(amount, true);
        }
        PlaySound(sound);
        if (cloud) cloud->EarnGold("coin_earn_item_use", amount);
        break;
      case BoardGrant::Currency::kEnergy:
        if (display) {
          display->SpawnRewardEnergy(amount, from, true);
        } else if (data) {
          data->AddEnergy(amount, true);
        }
        PlaySound(sound);
        if (cloud) cloud->LogEventEarnVirtualCurrency("energy", "item", amount);
        break;
      case BoardGrant::Currency::kGems:
        if (display) {
          display->SpawnRewardGem(amount, from, true);
        } else if (data) {
          data->AddGem(amount, true);
        }
        PlaySound(sound);
        if (cloud) cloud->EarnGem("gem_earn_item_use", amount);
        break;
      case BoardGrant::Currency::kExperience:
        PlaySound(sound);
        if (display) {
          display->SpawnRewardEXP(amount, from, true);
        } else if (data) {
          data->AddEXP(amount, true);
        }
        break;
      case BoardGrant::Currency::kEventExperience: break;  // only event boards hold event EXP
    }
  }
  // The removal comes after the grants because the flyers take this object as their starting
  // point. The calls after it go through the local b, and clearing the selection keeps the board
  // from pointing at a removed item.
  OnRemove();
  b->OnShowInfo(nullptr);
  b->CheckSubTypeDrop();
  b->CurrentSelectedItem.reset();
}

}  // namespace lumidell
