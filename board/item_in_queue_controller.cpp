/*
 * Shows the head of the reward queue as a button and moves that record to the board when tapped.
 * SetUpData stores the record and draws it, UpDateNumber reads the queue length from the game
 * data, and OnClick lets the model take the record before any visible object changes. The button
 * serves one record and then returns to the pool.
 */
#include "board/item_in_queue_controller.h"

#include "board/display_item.h"
#include "board/game_play_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/tools/smart_pool.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace lumidell {

void ItemInQueueController::Awake() {
  if (auto* button = gameObject().GetComponent<platform::Button>()) {
    button->onClick.Add(*this, [this] { OnClick(); });
  }
}

void ItemInQueueController::SetUpData(ItemRef record) {
  iid = std::move(record);
  GamePlayController* board = GamePlayController::Instance(world());
  const ResourceHelper* catalogue = board ? board->resources() : nullptr;
  if (auto* icon = gameObject().GetComponent<DisplayItem>(); icon && iid && catalogue) {
    icon->SetUpData(catalogue->GetIconSprite(iid->ID.value_or("")), "", true);
  }
  UpDateNumber();
}

void ItemInQueueController::UpDateNumber() {
  GamePlayController* board = GamePlayController::Instance(world());
  const DataController* data = board ? board->data() : nullptr;
  // The count includes the record on the button itself, so the badge needs more than one: a queue
  // of 1 hides it, a queue of 3 shows it with the number 3.
  const std::size_t waiting = data ? data->GetGameData().ListItemInQueue.size() : 0;
  if (platform::Text* number = txtNumber.get()) number->SetText(std::to_string(waiting));
  if (platform::GameObject* badge = notification.get()) badge->SetActive(waiting > 1);
}

void ItemInQueueController::OnClick() {
  GamePlayController* board = GamePlayController::Instance(world());
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!model || !iid) return;
  // This copy keeps the record available after iid is cleared below.
  const ItemRef record = iid;
  // A full board takes nothing: the record stays first in the queue and the button stays.
  if (!model->TakeFromQueue(record).ok()) return;
  IHolder* slot = record->Point ? board->GetItemHolder(*record->Point) : nullptr;
  if (!slot) return;
  // The position is read before the button is despawned, because the new item starts its way to
  // the slot from here.
  const platform::Vec3 from = gameObject().position();
  // The board's reference is dropped only if it still names this button, and before the board sets
  // up the next one.
  if (board->goInQueue.get() == &gameObject()) board->goInQueue.reset();
  // The record has left the queue: the board shows a button for the next one.
  board->InitInQueueItem();
  iid.reset();
  hollern::tools::DespawnThroughPool(gameObject());
  board->SpawnItemController(record, *slot, from);
  board->PlaySound("sfx_spawn_manual");
}

}  // namespace lumidell
