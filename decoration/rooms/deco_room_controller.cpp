/*
 * Collects the furniture slots below one room object and passes room-wide changes on to them.
 * SetUpData has to come first, since the other methods work on the list it builds. While the
 * change-furniture mode is on, a shared flag holds back refreshes from the configuration. The
 * completion show has two steps: PrepareCompleteRoomAnimation readies the slots, then
 * DoCompleteRoomAnimation plays them in the order of two id lists.
 */
#include "decoration/rooms/deco_room_controller.h"

#include <algorithm>
#include <cmath>

#include "core/data/deco_ids.h"
#include "decoration/rooms/item_deco_controller.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

// Only slots that still exist. The pointers are for immediate use and should not be kept across a
// wait.
std::vector<ItemDecoController*> DecoRoomController::Slots() const {
  std::vector<ItemDecoController*> slots;
  for (const auto& slot : itemDecoControllers) {
    if (ItemDecoController* s = slot.get()) slots.push_back(s);
  }
  return slots;
}

void DecoRoomController::SetUpData(std::shared_ptr<const DecoRoomData> data, double screenAspect) {
  // Only screens with an aspect from about 1.5 to 1.7 are enlarged: 16:10 (1.6) is, 16:9 (1.78)
  // and 4:3 (1.33) are not.
  if (std::abs(screenAspect - 1.6) <= 0.1) gameObject().SetLocalScale({1.08, 1.08, 1.0});
  roomData = std::move(data);
  itemDecoControllers.clear();
  for (ItemDecoController* slot : gameObject().GetComponentsInChildren<ItemDecoController>(false)) {
    itemDecoControllers.emplace_back(*slot);
  }
  ReSetItemDecoController();
}

void DecoRoomController::ReSetItemDecoController() {
  // A refresh now would write over what the slots show in the change mode.
  if (isShowChangeFurnitureItem) return;
  for (ItemDecoController* slot : Slots()) {
    // A slot the configuration lacks still shows its saved state, without a price.
    slot->SetUpData(roomData ? roomData->GetFurnitureItem(slot->ID) : nullptr);
  }
}

ItemDecoController* DecoRoomController::GetItemDecoControllerByID(std::string_view ID) const {
  for (ItemDecoController* slot : Slots()) {
    if (slot->ID == ID) return slot;
  }
  return nullptr;
}

void DecoRoomController::ShowChangeFurnitureItem() {
  isShowChangeFurnitureItem = true;
  const auto slots = Slots();
  // The value grows with the slot's place: 0, 0.02, 0.04, and 0.18 for the tenth.
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->SetUpdataChangeFurniture(static_cast<float>(i) * 0.02f);
}

void DecoRoomController::HideChangeFurnitureItem() {
  isShowChangeFurnitureItem = false;
  const auto slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->HideChangeFurniture(static_cast<float>(i) * 0.02f);
}

// The mode stays on, as the flag is left alone; HideChangeFurnitureItem is what ends it.
void DecoRoomController::HideChangeFurnitureItem2(std::string_view IgnoreID) {
  for (ItemDecoController* slot : Slots()) {
    if (slot->ID != IgnoreID) slot->HideChangeFurniture2();
  }
}

void DecoRoomController::ActiveChangeFurnitureItemButton(bool active) {
  for (ItemDecoController* slot : Slots()) slot->ActiveaniChangeFurnitureBtn(active);
}

void DecoRoomController::ShowAllAnimBtnUnlock(bool active) {
  for (ItemDecoController* slot : Slots()) slot->ShowAnimBtnUnlock(active);
}

// Slots that are gone do not count, and an empty list answers true, so the result means something
// only after SetUpData.
bool DecoRoomController::IsUnlockAllItem() const {
  return std::none_of(itemDecoControllers.begin(), itemDecoControllers.end(), [](const auto& slot) {
    const ItemDecoController* s = slot.get();
    return s && (s->idcState == ItemDecoControllerState::llock || s->idcState == ItemDecoControllerState::canUnlock);
  });
}

ItemDecoController* DecoRoomController::GetCanUnlockItemDecoController() const {
  std::vector<ItemDecoController*> can;
  for (ItemDecoController* slot : Slots()) {
    if (slot->idcState == ItemDecoControllerState::canUnlock) can.push_back(slot);
  }
  if (can.empty()) return nullptr;
  platform::IRandom* random = world().services().Get<platform::IRandom>();
  const int at = random ? random->Range(0, static_cast<int>(can.size())) : 0;
  // The clamp keeps the index inside the list whatever the generator returns: 0 to 2 for three
  // candidates. Without a generator the first one is taken.
  return can[static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(can.size()) - 1))];
}

void DecoRoomController::PrepareCompleteRoomAnimation() {
  for (ItemDecoController* slot : Slots()) {
    const bool first = std::find(ConpleteDefault.begin(), ConpleteDefault.end(), slot->ID) != ConpleteDefault.end();
    slot->PrepareCompleteRoomAnimation(first);
  }
}

void DecoRoomController::DoCompleteRoomAnimation() { (void)StartCoroutine(CompleteRoomAnimation()); }

platform::Routine DecoRoomController::CompleteRoomAnimation() {
  co_await platform::NextFrame{};
  for (const std::string& id : ConpleteDefault) {
    if (ItemDecoController* slot = GetItemDecoControllerByID(id)) slot->DoCompleteRoomAnimation(true);
    // The wait also runs for an id without a slot, which keeps the rhythm. Two ids here and three
    // below start at 0, 0.4, 0.8, 1.0 and 1.2 seconds.
    co_await platform::WaitForSeconds{0.4};
  }
  for (const std::string& id : CompleteOrderShowing) {
    if (ItemDecoController* slot = GetItemDecoControllerByID(id)) slot->DoCompleteRoomAnimation(false);
    co_await platform::WaitForSeconds{0.2};
  }
}

// -1 stands for a RoomID that cannot be parsed, here and in RoomNumber.
int DecoRoomController::HouseNumber() const {
  const auto ids = ParseRoomId(RoomID);
  return ids ? ids->house : -1;
}

int DecoRoomController::RoomNumber() const {
  const auto ids = ParseRoomId(RoomID);
  return ids ? ids->room : -1;
}

}  // namespace lumidell
