/*
 * Runs the event's merge board on the lists of the event's own record. Start finds the event,
 * binds those lists, registers the board as the event's scene, builds the items and only then
 * subscribes to the clock, because the tick works on the built board. From then on OnTick drives
 * the merge hint, the save and the energy refill from two countdowns. OnDestroy undoes the
 * registration and the subscription. Requests to show an item or a list are passed to side panels
 * held by weak references, and do nothing while a panel is absent.
 */
#include "events/board/gameplay_event_controller.h"

#include <algorithm>

#include "board/game_play_controller.h"
#include "board/info_detail_controller.h"
#include "board/list_item_info_panel_controller.h"
#include "board/ports/board_display.h"
#include "events/board/event_board_policy.h"
#include "events/board/item_in_queue_event_controller.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/event_data/event_data_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

// The source is only stored here; it is first asked when the policy is made or the board starts.
GameplayEventController::GameplayEventController(BoardServices services, EventSource event)
    : BoardController(services), source_(std::move(event)) {}

GameplayEventController::~GameplayEventController() = default;

GameplayEventController* GameplayEventController::Instance(const platform::World& world) {
  return platform::KeptInstance<GameplayEventController, platform::KeepRule::FirstWins>::Of(world);
}

std::unique_ptr<BoardPolicy> GameplayEventController::MakeBoardPolicy() {
  // Bound before its start (a caller binding lists of its own): the event is looked up now.
  if (!event_) event_ = source_ ? source_() : EnteredEvent(world());
  // Without an event the board plays by the base class's rules.
  if (!event_) return BoardController::MakeBoardPolicy();
  EventBoardPolicy::MainFacts main;
  // Both callbacks fetch the player data at the time of the call and answer false without it. They
  // capture this board, so they must not be called after it is gone.
  main.taskWants = [this](const std::string& id) { return data() && data()->TaskConditionContainItem(id); };
  main.isDoneTask = [this](const std::string& id) { return data() && data()->IsDoneTask(id); };
  if (DataController* d = data()) main.bubbles = &d->DoubleBubbleConfig;
  return std::make_unique<EventBoardPolicy>(*event_, std::move(main));
}

std::shared_ptr<const ItemDataBase> GameplayEventController::ItemDefinition(const std::string& id) const {
  if (!event_) return nullptr;
  for (const auto& definition : event_->ItemDataBases) {
    if (definition && definition->ID == id) return definition;
  }
  return nullptr;
}

// An event already entered wins over the limited-time run. The run is taken only in its Running
// state, and its data is prepared before it becomes the current event.
BaseEventDataController* GameplayEventController::EnteredEvent(platform::World& world) {
  EventDataManager* manager = EventDataManager::Instance(world);
  if (!manager) return nullptr;
  if (BaseEventDataController* current = manager->CurrentEventDataController()) return current;
  GameEventDataController& limited = manager->GameEvent();
  if (limited.State() != LimitedEventState::Running) return nullptr;
  limited.PrepareEventData();
  manager->SetCurrentEventDataController(&limited);
  return &limited;
}

void GameplayEventController::Start() {
  (void)instance_.Claim(*this);
  if (AudioController* sounds = audio()) sounds->PlayMusic(BgMusic, true);
  CollectItemHolders();
  // The event is looked up afresh, replacing one that MakeBoardPolicy may have found earlier.
  event_ = source_ ? source_() : EnteredEvent(world());
  GameDataEvent* record = event_ ? event_->Record() : nullptr;
  DataController* d = data();
  // Leaving here skips the scene registration and the clock, so a board without a record or player
  // data does not tick.
  if (!record || !d) {
    Log::Error("GamePlayEvent: no running event or no player data; the event board stays empty");
    return;
  }
  // Event chains record their highest levels in the main save's list.
  InitInGameData(record->IIDOnBoard, record->ListItemInQueue, record->IIDInInventory,
                 d->GetGameData().CurrentUnlockItemLevel, record->ListInitItemIDs);
  event_->SetScene(this);
  InitGameBoard();
  OnShowInfo(nullptr);
  if (GlobalTimer* clock = gameClock()) clock->SubcribeITimer(*this);
  // Usually the button already exists from InitGameBoard, and this call just refreshes its number.
  InitInQueueItem();
}

void GameplayEventController::OnDestroy() {
  // The scene is cleared only if it is still this board, so another board that has registered in
  // the meantime keeps its place.
  if (event_ && event_->Scene() == this) event_->SetScene(nullptr);
  if (GlobalTimer* clock = gameClock()) clock->UnSubcribeITimer(*this);
  BoardController::OnDestroy();
}

void GameplayEventController::InitGameBoard() {
  // Items are built once. `isInit` is set last because IsBoardBuilt reports it to the event data.
  // Later calls only refresh the live items and clear the selection below.
  if (!isInit) {
    BuildBoardFromRecords();
    InitInQueueItem();
    CheckSubTypeDrop();
    isInit = true;
  }
  for (IItem* item : LiveItems()) item->ReSetUpData();
  OnDeselectCurrentItem();
  CurrentSelectedItem.reset();
}

void GameplayEventController::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  for (IItem* item : LiveItems()) item->DoResetLocalPosition();
}

// --- queue and first drops ----------------------------------------------------------------

void GameplayEventController::InitInQueueItem() {
  // An existing button is updated in place, which makes repeated calls harmless to the display: no
  // second button is spawned.
  if (GameObject* shown = goInQueue.get()) {
    if (auto* button = shown->GetComponent<ItemInQueueEventController>()) button->UpDateNumber();
    return;
  }
  if (!ListItemInQueue) return;
  // Null entries are removed from the bound list itself before the emptiness test, so front()
  // below is a real item.
  std::erase(*ListItemInQueue, nullptr);
  if (ListItemInQueue->empty()) return;
  IBoardDisplay* display = Display();
  GameObject* anchor = display ? display->QueueAnchor() : nullptr;
  // The display's anchor is preferred, with `tfInQueue` as the fallback. With neither, nothing is
  // spawned and the error below is logged.
  if (!anchor) anchor = tfInQueue.get();
  if (!pfInQueueItem) pfInQueueItem = ItemInQueueEventController::Template();
  hollern::tools::SmartPool* objects = pool();
  GameObject* go = objects && anchor ? objects->Spawn(pfInQueueItem, *anchor) : nullptr;
  auto* button = go ? go->GetComponent<ItemInQueueEventController>() : nullptr;
  if (!button) {
    Log::Error("InitInQueueItem: the event queue button could not be made");
    return;
  }
  go->SetName("goInQueue");
  go->SetLocalPosition({0.0, 0.0, 0.0});
  goInQueue = *go;
  button->SetUpData(*this, ListItemInQueue->front());
}

// Each call uses up one entry: with DropIDs {a, b} the calls return a, then b, then an empty
// string. The first entry matching the root decides, even when its drops are used up.
std::string GameplayEventController::GetInitItemID(const std::string& RootID) {
  if (!ListInitItemIDs) return "";
  for (InitItemIDs& entry : *ListInitItemIDs) {
    if (entry.ItemIDRoots != RootID) continue;
    if (entry.DropIDs.empty()) return "";
    std::string id = entry.DropIDs.front();
    entry.DropIDs.erase(entry.DropIDs.begin());
    return id;
  }
  return "";
}

// --- the tick -----------------------------------------------------------------------------

void GameplayEventController::OnTick() {
  // The countdowns keep running during a drag but their work waits. A counter at 1 falls to 0 and
  // -1 while the item is held, and the work runs on the first tick after release.
  const bool dragging = static_cast<bool>(CurrentMoveItem);
  CheckCanMergeTime -= 1;
  if (CheckCanMergeTime <= 0 && !dragging) {
    CheckCanMerge();
    CheckCanMergeTime = CHECK_CAN_MERGE_TIME;
  }
  CheckCanSaveDataTime -= 1;
  if (CheckCanSaveDataTime <= 0 && !dragging) PeriodicSave();
  // Energy refills during a drag too, as it does not touch the items.
  if (DataController* d = data()) GamePlayController::RegenerateEnergy(*d, Display(), Now());
  CheckItemDoCanMergeAnimation();
}

void GameplayEventController::PeriodicSave() {
  // Reset before the data check, so a period without player data or with a failed save waits a
  // full period for the next try.
  CheckCanSaveDataTime = CHECK_CAN_SAVE_DATA_TIME;
  countPostData += 1;
  DataController* d = data();
  if (!d) return;
  // The event board is always on screen, so every period writes the file for as long as the
  // player stays; the upload goes with the saves of leaving the scene.
  if (platform::Status saved = d->SaveData(false); !saved) Log::Warning("Periodic save failed: " + saved.message());
}

// A null item is allowed: Start passes one to put the bar in its state with nothing selected.
void GameplayEventController::OnShowInfo(const ItemRef& iid) {
  if (InfoDetailController* bar = EventInfoDetailController.get()) bar->SetUpData(iid);
}

void GameplayEventController::OnReShowInfo(const ItemRef& iid) {
  if (InfoDetailController* bar = EventInfoDetailController.get()) bar->ReSetUpData(iid);
}

void GameplayEventController::ShowLisItemByItemTypeID(const std::string& ITemID) {
  if (auto* list = ListItemInfoPanelController.get()) list->OnShow(ITemID);
}

// With the event's panel this reaches its override, which leaves the recipe view before listing
// the ids.
void GameplayEventController::ShowListSlotItremRequired(const std::string& itemID, int slot) {
  if (auto* list = ListItemInfoPanelController.get()) list->ShowListSlotItremRequired(itemID, slot);
}

}  // namespace lumidell
