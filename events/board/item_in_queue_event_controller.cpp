/*
 * Shows the first record of the run's reward queue as a button and moves it onto the board.
 * SetUpData binds the board and the record, both click methods end in Place, and Place asks the
 * model first, then has the board renew its button and spawn the item. The button goes back to the
 * pool once its record is placed.
 */
#include "events/board/item_in_queue_event_controller.h"

#include "board/board_look.h"
#include "board/display_item.h"
#include "core/app/resource_helper.h"
#include "core/tools/smart_pool.h"
#include "events/board/gameplay_event_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace lumidell {

TemplateRef ItemInQueueEventController::Template() {
  return board_look::QueueButtonTemplate(
      [](platform::GameObject& go) -> ItemInQueueController& { return go.AddComponent<ItemInQueueEventController>(); });
}

void ItemInQueueEventController::SetUpData(GameplayEventController& board, ItemRef record) {
  board_ = board;
  iid = std::move(record);
  const ResourceHelper* catalogue = board.resources();
  if (auto* icon = gameObject().GetComponent<DisplayItem>(); icon && iid && catalogue) {
    icon->SetUpData(catalogue->GetIconSprite(iid->ID.value_or("")), "", true);
  }
  UpDateNumber();
}

void ItemInQueueEventController::UpDateNumber() {
  const GameplayEventController* board = board_.get();
  const std::size_t waiting = board && board->ListItemInQueue ? board->ListItemInQueue->size() : 0;
  if (platform::Text* number = txtNumber.get()) number->SetText(std::to_string(waiting));
  // The badge needs at least two waiting: a single record, which the button itself shows, gives no
  // badge.
  if (platform::GameObject* badge = notification.get()) badge->SetActive(waiting > 1);
}

void ItemInQueueEventController::OnClick() { Place(std::nullopt); }

void ItemInQueueEventController::TutorialOnClick(Point p) {
  platform::Log::Info("TutorialOnClick " + std::to_string(p.X) + "," + std::to_string(p.Y));
  Place(p);
}

void ItemInQueueEventController::Place(std::optional<Point> cell) {
  GameplayEventController* board = board_.get();
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!model || !iid) return;
  // Keeps the record alive after iid is reset below, for the spawn at the end.
  const ItemRef record = iid;
  // A full board (or a taken cell) takes nothing: the record stays first in the queue and the
  // button stays.
  const BoardOutcome taken = cell ? model->TakeFromQueueTo(record, *cell) : model->TakeFromQueue(record);
  if (!taken.ok()) return;
  IHolder* slot = record->Point ? board->GetItemHolder(*record->Point) : nullptr;
  if (!slot) return;
  // Read before the despawn, since the spawn below still needs the place where the button was.
  const platform::Vec3 from = gameObject().position();
  // The board lets go of this button before InitInQueueItem runs, so it does not keep pointing at
  // one that is about to be despawned.
  if (board->goInQueue.get() == &gameObject()) board->goInQueue.reset();
  board->InitInQueueItem();
  iid.reset();
  hollern::tools::DespawnThroughPool(gameObject());
  board->SpawnItemController(record, *slot, from);
  board->BoardController::PlaySound("sfx_spawn_manual");
}

}  // namespace lumidell
