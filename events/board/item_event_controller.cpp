/*
 * Puts taps, ticks and drops on an event board item to the BoardModel, and lets the BoardOutcome
 * that comes back decide what is shown, paid or removed. A tap on an unselected item selects it; a
 * tap on the selected one goes to the model, whose answer leads to ShowDrop or ShowCollected.
 * Board, model and record can each be null, so they are tested before use.
 */
#include "events/board/item_event_controller.h"

#include "board/effect_item_controller.h"
#include "board/info_detail_controller.h"
#include "board/item_source_controller.h"
#include "board/ports/board_display.h"
#include "board/ports/board_hooks.h"
#include "core/services/cloud_service_controller.h"
#include "core/tools/smart_pool.h"
#include "events/board/event_info_detail.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/base_event_data_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

GameplayEventController* ItemEventController::eventBoard() const {
  return dynamic_cast<GameplayEventController*>(board());
}

std::shared_ptr<const ItemDataBase> ItemEventController::ResolveItemDataBase(const std::string& ID) {
  const BoardController* b = board();
  const BoardModel* model = b ? b->Model() : nullptr;
  return model ? model->Definition(ID) : nullptr;
}

bool ItemEventController::CanMerge(const std::string& ID) const {
  // These statuses refuse before the base is asked, and so does an item without a record.
  if (!itemData || itemData->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE ||
      itemData->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON || itemData->ITEM_STATUS == ITEM_STATUS::SEAL_TO_NONE) {
    return false;
  }
  return BaseItemController::CanMerge(ID);
}

bool ItemEventController::CanSwap() const {
  // A SEAL_TO_NONE item must keep its cell until it is freed, so this refusal comes before the
  // base's own rule.
  return itemData && itemData->ITEM_STATUS != ITEM_STATUS::SEAL_TO_NONE && BaseItemController::CanSwap();
}

void ItemEventController::OnRemove() {
  BaseItemController::OnRemove();
  // A pooled item goes back to the board's pool; without a board or pool the object is merely
  // switched off. Callers that go on after OnRemove use board pointers they fetched earlier.
  if (BoardController* b = board(); b && b->pool()) {
    b->pool()->Despawn(gameObject());
  } else {
    gameObject().SetActive(false);
  }
  RemovePlaceHolder();
}

void ItemEventController::CheckTaskComplete() {
  if (!itemData || itemData->ITEM_STATUS != ITEM_STATUS::NONE) return;
  GameplayEventController* b = eventBoard();
  EffectItemController* fx = effects.get();
  if (!b || !fx) return;
  // The mark is set both ways: it goes off when the item has no id, the board has no event or no
  // current task asks for this exact id.
  fx->SetActiveTaskComplete(itemData->ID && b->Event() && b->Event()->TaskConditionContainItem(*itemData->ID));
  b->taskPanel().CheckNotification();
}

std::string ItemEventController::GetInitItemID(const std::string& ItemIDRoots) {
  BoardController* b = board();
  return b ? b->GetInitItemID(ItemIDRoots) : "";
}

void ItemEventController::SetUpItemStatusNone() {
  // An oven starts baking as soon as it is on the board.
  if (itemData && itemDataBase && itemDataBase->Kind().IsOven() && itemData->UnlockStart == 0 && itemData->Point) {
    // UnlockStart must still be 0, so setting up an item again does not restart one whose
    // UnlockStart has moved on. The model is told before the base set-up runs.
    if (BoardModel* model = board() ? board()->MutableModel() : nullptr) (void)model->StartOpening(*itemData->Point);
  }
  BaseItemController::SetUpItemStatusNone();
}

void ItemEventController::OnTick() {
  BaseItemController::OnTick();
  if (!itemData || !itemDataBase || !itemDataBase->Kind().IsTimed() || itemData->UnlockStart != 1) return;
  // A float keeps 24 significant bits, so the large time stamps are subtracted first and just the
  // small difference is narrowed.
  const float elapsed = static_cast<float>(Now() - itemData->DropItemTimeStamp);
  const float needed = static_cast<float>(itemDataBase->StackRecharge);
  if (elapsed < needed) {
    // The clock shows the share of the time gone: 15 of 60 gives 0.25. needed can be zero here
    // only if the stamp lies ahead of the clock, and then 1 is shown instead of dividing by zero.
    if (EffectItemController* fx = effects.get()) fx->ShowClock(needed > 0.0f ? elapsed / needed : 1.0f, false);
    return;
  }
  const bool oven = itemDataBase->Kind().IsOven();
  if (oven) {
    if (BoardController* b = board()) b->tutorial().ReCheckMergeTut(nullptr);
    PlaySound("sfx_oven_complete");
  }
  if (lumidell::ItemSourceController* stock = ItemSourceController.get(); stock && stock->SetCurrentItemCandrop()) {
    CheckCanDropItem();
  }
}

// --- recipe containers --------------------------------------------------------------------

int ItemEventController::CanDropIntoType8(const std::string& ID) {
  const BoardController* b = board();
  const BoardModel* model = b ? b->Model() : nullptr;
  // A negative result means no slot takes the ID; DropIntoRecipe tests for that, so a missing
  // board, model or record reads as a refusal.
  return model && itemData ? model->ContainerSlotFor(itemData, ID) : -1;
}

// Runs on the dragged ingredient, with occupant as the container under it. Each false is returned
// before this method touches a view, so a refused drop leaves the ingredient and the bar as they
// were.
bool ItemEventController::DropIntoRecipe(IItem& occupant) {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  const ItemRef container = occupant.GetIngameItemData();
  if (!model || !itemData || !itemData->ID || !container || !container->Point || !itemData->Point) return false;
  if (itemData->ITEM_STATUS != ITEM_STATUS::NONE || occupant.CanDropIntoType8(*itemData->ID) < 0) return false;
  const BoardOutcome put = model->DropIntoContainer(*itemData->Point, *container->Point);
  if (!put.ok()) return false;
  b->CurrentMoveItem.reset();
  // The bar pops the slot the ingredient went into.
  if (auto* events = dynamic_cast<GameplayEventController*>(b)) {
    InfoDetailController* bar = events->EventInfoDetailController.get();
    auto* slots = bar ? bar->gameObject().GetComponent<lumidell::EventInfoDetailController>() : nullptr;
    if (slots) {
      slots->SetAnimationSpawnType8(put.containerSlot);
    } else {
      PlaySound("sfx_spawn_manual");
    }
  }
  // The ingredient now exists only as the id in the container's slot.
  OnRemove();
  // The model has already filled the slot, so the container can now look up its recipe target and
  // reselect itself.
  occupant.CheckItemType8Slot();
  b->tutorial().ReCheckMergeTut(nullptr);
  return true;
}

void ItemEventController::CheckItemType8Slot() {
  BoardController* b = board();
  const BoardModel* model = b ? b->Model() : nullptr;
  if (!model || !itemData) return;
  KillCanMergeAnimation();
  const std::string target = model->RecipeTarget(*itemData);
  // The container becomes the selected item, so the bar shows its slots.
  b->OnDeselectCurrentItem();
  OnReSelectItem();
  if (!target.empty()) Change2OtherItem(target, true);
}

// --- taps ---------------------------------------------------------------------------------

void ItemEventController::DropItemWhenClick() {
  BoardController* b = board();
  if (!b || !itemData) return;
  const IItem* selected = b->CurrentSelectedItem.get();
  // An unselected item needs two calls, the first to select and the second to tap; an item already
  // selected gets just the one below.
  if (!selected || selected->GetIngameItemData() != itemData) OnSelectItem(false);
  OnSelectItem(false);
}

void ItemEventController::FinishMerge(const ItemRef& result) {
  if (BoardController* b = board()) b->tutorial().ReCheckMergeTut(result);
  BaseItemController::FinishMerge(result);
}

void ItemEventController::OnSelectItem(bool keepTweens) {
  BoardController* b = board();
  if (!b || !itemData) return;
  if (EffectItemController* fx = effects.get()) fx->DOSelectAnimation(keepTweens);
  const IItem* selected = b->CurrentSelectedItem.get();
  const ItemRef selectedRecord = selected ? selected->GetIngameItemData() : nullptr;
  // Records are matched by InstanceID, so two items of the same kind do not count as one, and a
  // board without a selection makes this a first tap.
  const bool secondTap = selectedRecord && selectedRecord->InstanceID == itemData->InstanceID;
  if (!secondTap) {
    b->OnDeselectCurrentItem();
    OnReSelectItem();
    return;
  }
  BoardModel* model = b->MutableModel();
  if (!model) return;
  const BoardOutcome tapped = model->Tap(point(), false, false);
  switch (tapped.tap) {
    case BoardTap::kCollect: ShowCollected(tapped); return;
    case BoardTap::kProduce:
      // An empty producer checks its drop state again; any other answer, refusals included, falls
      // through to ShowDrop.
      if (tapped.refusal == Refusal::kNoStock) {
        CheckCanDropItem();
        return;
      }
      [[fallthrough]];
    case BoardTap::kDropFromOpened:
      // After kProduce this test cannot be true; it serves kDropFromOpened, where empty stock
      // shows nothing.
      if (tapped.refusal == Refusal::kNoStock) return;
      ShowDrop(tapped);
      b->tutorial().ReCheckMergeTut(nullptr);
      return;
    case BoardTap::kNothing: return;
  }
}

// Pays out an outcome the model has already produced, then takes the item away. Each early return
// comes before any payment or OnRemove, so the item then stays on the board with nothing paid.
void ItemEventController::ShowCollected(const BoardOutcome& got) {
  GameplayEventController* b = eventBoard();
  if (!b || !itemData) return;
  if (got.refusal == Refusal::kNoAmount) {
    Log::Warning("Collect: no amount for " + itemData->ID.value_or("") + "; it stays on the board");
    return;
  }
  if (!got.ok()) return;
  DataController* data = b->data();
  IBoardDisplay* display = b->Display();
  CloudServiceController* cloud = CloudServiceController::Instance(world());
  if (!b->Event()) return;
  BaseEventDataController& event = *b->Event();
  GameObject& from = gameObject();
  const std::string sound = got.sounds.empty() ? std::string() : got.sounds.front();
  if (got.timeSkipSeconds > 0) {
    b->OnUseItemSpeedUp(got.timeSkipSeconds);
    PlaySound(sound);
    if (cloud) {
      cloud->FASetEvent(event.GetCloudTrackString("booster_use"),
                        {{"source", CloudServiceController::ConvertTaskID2Number(itemData->ID.value_or(""))},
                         {std::string(StandardAnalytics::kParameterLevelName), event.GetCurrentTopTask()}});
    }
  }
  for (const BoardGrant& grant : got.grants) {
    const int amount = grant.amount;
    switch (grant.currency) {
      case BoardGrant::Currency::kCoins:
        // The display and DataController are alternatives: the amount is handed to one of them and
        // never to both, so it is not credited twice. The energy, gem and experience cases below
        // follow the same rule.
        if (display) {
          display->SpawnRewardCoin(amount, from, true);
        } else if (data) {
          data->AddGold(amount, true);
        }
        PlaySound(sound);
        if (cloud) cloud->EarnGold(event.GetCloudTrackString("coin_earn_item_use"), amount);
        break;
      case BoardGrant::Currency::kEnergy:
        if (display) {
          display->SpawnRewardEnergy(amount, from, true);
        } else if (data) {
          data->AddEnergy(amount, true);
        }
        PlaySound(sound);
        if (cloud) cloud->LogEventEarnVirtualCurrency("energy", event.GetCloudTrackString("item"), amount);
        break;
      case BoardGrant::Currency::kGems:
        if (display) {
          display->SpawnRewardGem(amount, from, true);
        } else if (data) {
          data->AddGem(amount, true);
        }
        PlaySound(sound);
        if (cloud) cloud->EarnGem(event.GetCloudTrackString("gem_earn_item_use"), amount);
        break;
      case BoardGrant::Currency::kExperience:
        PlaySound(sound);
        if (display) {
          display->SpawnRewardEXP(amount, from, true);
        } else if (data) {
          data->AddEXP(amount, true);
        }
        break;
      // False skips the level text refresh; AddEXPEvent plays its own level sound, so the
      // outcome's sound is not played here.
      case BoardGrant::Currency::kEventExperience: event.AddEXPEvent(amount, false); break;
    }
  }
  // Removal waits until the grants are shown, because the display is handed this item's object
  // along with each amount.
  OnRemove();
  b->OnShowInfo(nullptr);
  b->CheckSubTypeDrop();
  // Clearing the selection keeps a later tap from being taken for a second tap on the removed
  // item.
  b->CurrentSelectedItem.reset();
}

}  // namespace lumidell
