/*
 * Drives the main merge board from three sides: opening and closing its view, placing items, and a
 * clock tick. Start claims the world's board slot and subscribes to the game clock, after which
 * OnTick runs two countdowns and the energy refill. InitGameBoard puts the items in place before
 * it refreshes them and leaves the tutorials for last, because those look at the live items.
 * Placing an item runs some of the same tutorial checks again. Player data, catalogue, sounds and
 * display are looked up when needed and may be absent, in which case the step that wants them is
 * skipped.
 */
#include "board/game_play_controller.h"

#include <algorithm>
#include <cmath>

#include "board/base_item_controller.h"
#include "board/info_detail_controller.h"
#include "board/item_in_queue_controller.h"
#include "board/list_item_info_panel_controller.h"
#include "board/main_board_link.h"
#include "board/ports/board_display.h"
#include "board/ports/board_hooks.h"
#include "core/time/tool_helper.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/input.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

GamePlayController::GamePlayController(BoardServices services) : BoardController(services) {}

GamePlayController::~GamePlayController() = default;

GamePlayController* GamePlayController::Instance(const platform::World& world) {
  return platform::KeptInstance<GamePlayController, platform::KeepRule::FirstWins>::Of(world);
}

void GamePlayController::Start() {
  // A second board of the same world stays a plain board: the first one keeps the slot.
  if (instance_.Claim(*this)) link_ = std::make_unique<MainBoardLink>(*this);
  if (auto* input = world().services().Get<platform::Input>()) input->SetMultiTouchEnabled(false);
  CollectItemHolders();
  // Both countdowns start full, so the first merge hint and the first save come a whole period
  // after the start, not on the first tick.
  CheckCanMergeTime = CHECK_CAN_MERGE_TIME;
  CheckCanSaveDataTime = CHECK_CAN_SAVE_DATA_TIME;
  countPostData = 0;
  // The clock is handed this object by reference, so OnDestroy has to take the subscription back.
  if (GlobalTimer* clock = gameClock()) clock->SubcribeITimer(*this);
  if (AudioController* sounds = audio()) sounds->PlayMusic(BgMusic, true);
  // A null record puts the information bar into its introduction text.
  OnShowInfo(nullptr);
}

void GamePlayController::OnDestroy() {
  // The link was made with this board, so it goes first, while the board is still whole; the base
  // class cleans up last.
  link_.reset();
  if (GlobalTimer* clock = gameClock()) clock->UnSubcribeITimer(*this);
  BoardController::OnDestroy();
}

// A missing view counts as a closed board, which also lets PeriodicSave upload.
bool GamePlayController::IsInGamePlay() const {
  const GameObject* view = goGamePlay.get();
  return view && view->activeSelf();
}

// --- opening and closing ------------------------------------------------------------------

void GamePlayController::InitGameBoard() {
  if (GameObject* view = goGamePlay.get()) view->SetActive(true);
  const ResourceHelper* catalogue = resources();
  if (GameObject* button = BtnInventory.get()) button->SetActive(catalogue && catalogue->IsDoneTask0_1_8);
  if (!isInit) {
    BuildBoardFromRecords();
    // Once for the whole board, not once per item placed.
    tutorial().CheckFirstMergeTutorial();
    InitInQueueItem();
    CheckSubTypeDrop();
  }
  // Runs on the first opening too, right after the build.
  for (IItem* item : LiveItems()) item->ReSetUpData();
  // Deselecting comes before the reset, while the handle still names the selected item.
  OnDeselectCurrentItem();
  CurrentSelectedItem.reset();
  OnShowInfo(nullptr);
  if (IBoardDisplay* display = Display()) display->CheckShopNotification();
  RerangeIHChildIndex();
  DoPassvieTutorial();
  CheckPassiveInventoryTutorial();
}

void GamePlayController::HideGameBoard() {
  if (GameObject* view = goGamePlay.get()) view->SetActive(false);
  tutorial().DeAcvitePassiveHand();
}

void GamePlayController::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  for (IItem* item : LiveItems()) item->DoResetLocalPosition();
}

// --- placing, hints -----------------------------------------------------------------------

IItem* GamePlayController::SpawnItemController(const ItemRef& iid, IHolder& ih, platform::Vec3 spawnpos) {
  IItem* item = BoardController::SpawnItemController(iid, ih, spawnpos);
  // The item is already placed when the checks run. The inventory check counts live items, so the
  // item that fills the last cell can be the one that sets it off.
  tutorial().CheckFirstMergeTutorial();
  CheckPassiveInventoryTutorial();
  return item;
}

void GamePlayController::CheckCanMerge() {
  const DataController* d = data();
  // Until tutorial "0007" is done no hint is searched for. OnTick restarts its countdown all the
  // same, so the next attempt comes a full period later.
  if (d && d->IsDoneTutorial("0007")) BoardController::CheckCanMerge();
}

void GamePlayController::EnableAllChestCanOpen(bool enable) {
  for (IItem* item : LiveItems()) {
    auto definition = item->GetItemDataBase();
    if (definition && definition->Kind().IsChest()) item->SetEnableCanOpenChest(enable);
  }
}

void GamePlayController::DoPassvieTutorial() {
  const ResourceHelper* catalogue = resources();
  DataController* d = data();
  // The hand shows only between two points of progress: after tutorial "0007_1" and before the
  // catalogue's task flag is set. A missing catalogue counts as the flag not being set.
  if (!d || (catalogue && catalogue->IsDoneTask0_1_4) || !d->IsDoneTutorial("0007_1")) return;
  const ItemRef producer = d->GetRandomIngameItemData("1_2_4");
  if (!producer) return;
  // The record is chosen from the player's data, so it may have no item on this board; then
  // nothing is shown.
  if (IItem* item = GetItemController(producer->InstanceID)) item->DoPassvieTutorial();
}

bool GamePlayController::CheckShowPassiveInventory() const {
  // The board is full when there are as many live items as cells. One free cell, or a merge hint
  // on show, makes this false.
  return IsInGamePlay() && !icCanMerge1 && LiveItems().size() == static_cast<std::size_t>(MaxX * MaxY);
}

void GamePlayController::CheckPassiveInventoryTutorial() {
  const ResourceHelper* catalogue = resources();
  const DataController* d = data();
  if (!catalogue || !catalogue->IsDoneTask0_1_8 || icCanMerge1 || !d || !d->CanPutItemInInventory()) return;
  const std::vector<IItem*> live = LiveItems();
  if (live.size() != static_cast<std::size_t>(MaxX * MaxY)) return;
  std::vector<IItem*> candidates;
  for (IItem* item : live) {
    const ItemRef record = item->GetIngameItemData();
    const auto definition = item->GetItemDataBase();
    // Only ordinary items with no special status qualify, so bubbles and cobwebbed items are
    // passed over.
    if (!record || !definition || record->ITEM_STATUS != ITEM_STATUS::NONE || !definition->Kind().IsOrdinary())
      continue;
    // An item a task needs, or one half of the hinted pair, is not suggested for putting away.
    if (item->TaskRequired() || IsHintPair(item)) continue;
    candidates.push_back(item);
  }
  if (candidates.empty()) return;
  const int last = static_cast<int>(candidates.size()) - 1;
  // With three candidates last is 2: Range(0, 3) is asked for and its answer clamped to 0..2, so a
  // range that includes its upper end still cannot index past the list.
  IItem* picked = candidates[static_cast<std::size_t>(std::clamp(random().Range(0, last + 1), 0, last))];
  const GameObject* button = BtnInventory.get();
  IHolder* slot = picked->GetPlaceHolderParent();
  // An item without a parent slot is looked up by its record's cell instead. The record is known
  // to exist, because candidates without one were dropped above.
  if (!slot && picked->GetIngameItemData()->Point) slot = GetItemHolder(*picked->GetIngameItemData()->Point);
  if (!slot || !button) return;
  tutorial().DoPassiveInventoryTutorial(slot->GetPosition(), button->position());
}

void GamePlayController::RerangeIHChildIndex() {
  for (const HolderHandle& h : ItemHolders) {
    // Sending each slot to the end in list order leaves the slots in that same order: A, B, C stay
    // A, B, C, behind any other children of their parent.
    if (IHolder* holder = h.get()) holder->GetTransform().SetAsLastSibling();
  }
}

// --- queue and first drops ----------------------------------------------------------------

void GamePlayController::InitInQueueItem() {
  // A button that is already there only gets its number refreshed, so later openings do not make a
  // second one.
  if (GameObject* shown = goInQueue.get()) {
    if (auto* button = shown->GetComponent<ItemInQueueController>()) button->UpDateNumber();
    return;
  }
  if (!ListItemInQueue || ListItemInQueue->empty()) return;
  // The front record is handed to the button below, so null entries go first. The second empty
  // test covers a list that held nothing else.
  std::erase(*ListItemInQueue, nullptr);
  if (ListItemInQueue->empty()) return;
  IBoardDisplay* display = Display();
  GameObject* anchor = display ? display->QueueAnchor() : nullptr;
  if (!anchor) anchor = goGamePlay.get();
  const ResourceHelper* catalogue = resources();
  hollern::tools::SmartPool* objects = pool();
  if (!anchor || !catalogue || !catalogue->pfInQueueItem) {
    Log::Warning("InitInQueueItem: no place or template for the queue button");
    return;
  }
  GameObject* go = objects ? objects->Spawn(catalogue->pfInQueueItem, *anchor) : nullptr;
  auto* button = go ? go->GetComponent<ItemInQueueController>() : nullptr;
  if (!button) {
    Log::Error("InitInQueueItem: the queue button could not be made");
    return;
  }
  go->SetName("goInQueue");
  go->SetLocalPosition({1.0, 1.0, 1.0});
  // Kept only once the button component is found, since the test at the top relies on it.
  goInQueue = *go;
  button->SetUpData(ListItemInQueue->front());
}

std::string GamePlayController::GetInitItemID(const std::string& RootID) {
  if (!ListInitItemIDs || ListInitItemIDs->empty()) return "";
  for (InitItemIDs& entry : *ListInitItemIDs) {
    // Preset drops are used up in order: a root with drops "a" and "b" gives "a", then "b", then
    // an empty string. The first entry for a root decides, even when it has run out.
    if (entry.ItemIDRoots != RootID) continue;
    if (entry.DropIDs.empty()) return "";
    std::string id = entry.DropIDs.front();
    entry.DropIDs.erase(entry.DropIDs.begin());
    return id;
  }
  return "";
}

// --- the tick -----------------------------------------------------------------------------

void GamePlayController::OnTick() {
  const bool dragging = static_cast<bool>(CurrentMoveItem);
  CheckCanMergeTime -= 1;
  // During a drag the countdown runs on below zero and the work waits. If it reaches 0 in a drag
  // that lasts two more ticks, it stands at -2, and the check runs on the first tick after the
  // drop.
  if (CheckCanMergeTime <= 0 && !dragging) {
    CheckCanMerge();
    CheckCanMergeTime = CHECK_CAN_MERGE_TIME;
  }
  CheckCanSaveDataTime -= 1;
  if (CheckCanSaveDataTime <= 0 && !dragging) PeriodicSave();
  RegenerateEnergy();
  CheckItemDoCanMergeAnimation();
}

void GamePlayController::PeriodicSave() {
  CheckCanSaveDataTime = CHECK_CAN_SAVE_DATA_TIME;
  countPostData += 1;
  DataController* d = data();
  if (!d) return;
  platform::Status saved = platform::Status::Ok();
  // Periods 1 to 49 save locally. From the 50th on, the first period that finds the board hidden
  // uploads and starts the count again.
  if (countPostData <= kLocalOnlyPeriods) {
    saved = d->SaveData(false);
  } else if (!IsInGamePlay()) {
    countPostData = 0;
    saved = d->SaveData(true);
  } else {
    // A long stay on the board still writes the file each period; only the upload waits until
    // the board is left.
    saved = d->SaveData(false);
  }
  if (!saved) Log::Warning("Periodic save failed: " + saved.message());
}

void GamePlayController::RegenerateEnergy() {
  if (DataController* d = data()) RegenerateEnergy(*d, Display(), Now());
}

void GamePlayController::RegenerateEnergy(DataController& data, IBoardDisplay* display, double now) {
  DataController* d = &data;
  if (d->Energy() >= kMaxEnergy) {
    if (display) display->UpdateTextEnergyCountTime(false, "");
    return;
  }
  GameData& game = d->GetGameData();
  const double span = now - game.EnergyTimeStamp;
  // Casting a NaN or infinite span to an integer is undefined, so such a span counts as no time
  // passed.
  const long long elapsed = std::isfinite(span) ? static_cast<long long>(span) : 0;
  if (elapsed >= kEnergyPeriodSeconds) {
    if (d->Energy() < kMaxEnergy) {
      // 250 elapsed seconds give 250 / 120 = 2 units. The cap at 100 comes before the narrowing to
      // int, so a very long absence cannot overflow it.
      const long long units = elapsed / kEnergyPeriodSeconds;
      d->AddEnergy(static_cast<int>(std::min<long long>(units, kMaxEnergy)), true);
    }
    // Several units at once can pass the limit, for example two added to 99.
    if (d->Energy() > kMaxEnergy) {
      d->SetEnergy(kMaxEnergy);
      d->AddEnergy(0, true);
    }
    game.EnergyTimeStamp = now;
  }
  if (display) {
    // 30 elapsed seconds leave 90 on the countdown; the cap on elapsed keeps it from going below
    // zero.
    const double left = static_cast<double>(kEnergyPeriodSeconds - std::min<long long>(elapsed, kEnergyPeriodSeconds));
    display->UpdateTextEnergyCountTime(true, ToolHelper::GetTextTime(left, true));
  }
}

void GamePlayController::OnShowInfo(const ItemRef& iid) {
  if (InfoDetailController* bar = infoDetail.get()) bar->SetUpData(iid);
}

void GamePlayController::OnReShowInfo(const ItemRef& iid) {
  if (InfoDetailController* bar = infoDetail.get()) bar->ReSetUpData(iid);
}

void GamePlayController::ShowLisItemByItemTypeID(const std::string& ITemID) {
  if (ListItemInfoPanelController* list = listItemInfo.get()) list->OnShow(ITemID);
}

}  // namespace lumidell
