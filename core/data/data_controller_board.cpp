// The board-data operations of the data controller: counting and picking board items, the
// inventory and the reward queue (the main record's BoardState, with the main board told), the
// chest being opened, tutorial steps, opened rooms and houses with their decoration records,
// and the version and cheat checks.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/data/data_controller.h"
#include "core/data/house_data.h"
#include "core/data/number_text.h"
#include "core/ports/main_board.h"
#include "core/ports/room_view.h"
#include "platform/base/device_info.h"
#include "platform/base/log.h"

namespace lumidell {
namespace {

using platform::Log;

template <class List>
bool Holds(const List& list, std::string_view value) {
  // An exact, case-sensitive comparison, element by element, without building a string from the
  // view.
  return std::find(list.begin(), list.end(), value) != list.end();
}

void AppendOnce(std::vector<std::string>& list, const std::string& value) {
  if (!Holds(list, value)) list.push_back(value);
}

// A version part read as a number: its leading digits, 0 when it has none.
long long VersionPart(std::string_view part) {
  long long value = 0;
  for (char c : part) {
    // The limit is tested before the next digit is added, so the value stays near ten billion at
    // most and cannot overflow; further digits are ignored. "12b3" gives 12.
    if (c < '0' || c > '9' || value > 1'000'000'000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Gives at least one part, even for an empty text, and keeps empty parts: "1.2." gives "1", "2"
// and "". The parts are views into the text, which must outlive them.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// What a controller without a room view knows of the houses: nothing.
class NoHouses final : public IRoomView {
 public:
  std::shared_ptr<const HouseData> GetHouseDataDefault(int) override { return nullptr; }
  void CheckPreDownloadRoom(GameData&, const std::string&) override {}
};

}  // namespace

bool DataController::HasItem(std::string_view ItemID) const { return gameData.HasItem(ItemID); }

int DataController::CountItem(std::string_view ItemID) const { return gameData.CountItem(ItemID); }

ItemRef DataController::GetRandomIngameItemData(std::string_view ID) {
  return gameData.GetRandomIngameItemData(ID, services_.random);
}

// The limit is the record's own InventorySlot, so a changed slot count takes effect at the next
// call.
bool DataController::CanPutItemInInventory() const { return gameData.CanPutItemInInventory(gameData.InventorySlot); }

void DataController::AddItemInventory(const ItemRef& iid) { gameData.AddItemInventory(iid); }

void DataController::RemoveItemInventory(const ItemRef& iid) { gameData.RemoveItemInventory(iid); }

void DataController::AddItemInQueue(const ItemRef& iid, bool autoInit) {
  // An empty reference is dropped before the record or the board is touched.
  if (!iid) return;
  gameData.AddItemInQueue(iid);
  if (!autoInit) return;
  // The item is already in the record's queue at this point, so a missing board costs only the
  // redraw of its button.
  if (IMainBoard* board = MainBoard()) {
    board->InitInQueueItem();
  } else {
    Log::Warning("AddItemInQueue: no main board to refresh its queue button");
  }
}

void DataController::RemoveItemInQueue(const ItemRef& iid) {
  gameData.RemoveItemInQueue(iid);
  if (IMainBoard* board = MainBoard()) board->InitInQueueItem();
}

// CanDropBubble is a stored answer, so this has to run again after the done tasks or the
// configuration change. With no task configured the answer is false.
void DataController::CheckCanDropBubble() {
  CanDropBubble = DoubleBubbleConfig.UnlockTaskID && gameData.IsDoneTask(*DoubleBubbleConfig.UnlockTaskID);
}

// Looks at the definitions in ListGameCurrentTasks, not at the record's CurrentTasks, so it is
// only as current as the last rebuild of that list.
bool DataController::TaskConditionContainItem(std::string_view itemID) const {
  for (const auto& task : ListGameCurrentTasks) {
    if (!task) continue;
    for (const KeyValue& condition : task->CompleteCondition) {
      if (condition.Key && *condition.Key == itemID) return true;
    }
  }
  return false;
}

std::shared_ptr<ItemDataBase> DataController::GetItemDataBase(std::string_view ID) const {
  for (const auto& item : ItemDataBases) {
    if (item && item->ID && *item->ID == ID) return item;
  }
  return nullptr;
}

// The pointer leads into ListInfoMaxLevel and holds only until that table changes. A chain whose
// key gives no number is skipped.
const KeyValueMaxLevel* DataController::GetInfoMaxLevel(int ID) const {
  for (const KeyValueMaxLevel& chain : ListInfoMaxLevel) {
    if (auto key = chain.GetKeyToInt(); key && *key == ID) return &chain;
  }
  return nullptr;
}

// An empty id means that no chest is opening: the board is then told true and lets the chests
// open, while any other id tells it false.
void DataController::SetCurrentUnlockChest(const std::string& InstanceID) {
  gameData.CurrentUnlockChest = InstanceID;
  if (IMainBoard* board = MainBoard()) board->EnableAllChestCanOpen(InstanceID.empty());
}

void DataController::CheckCurrentUnlockChest(const std::string& InstanceID) {
  // A chest that is not the one opening changes nothing, so removing it cannot release the others
  // early.
  if (InstanceID == gameData.CurrentUnlockChest) SetCurrentUnlockChest("");
}

bool DataController::IsDoneTutorial(std::string_view TutID) const { return Holds(gameData.Tutorials, TutID); }

void DataController::AddDoneTutorial(const std::string& tutID) {
  // Leaving here spares a disk write each time a known step is reported again.
  if (IsDoneTutorial(tutID)) return;
  gameData.Tutorials.push_back(tutID);
  (void)SaveData(false);
}

// The record lists houses by their text id, so the number is turned into that form before the
// search.
bool DataController::IsUnlockHouse(int ID) const { return Holds(gameData.ListUnlockApartment, DecoIds::House(ID)); }

void DataController::AddUnlockApartment(const std::string& ApartmenID) {
  AppendOnce(gameData.ListUnlockApartment, ApartmenID);
}

void DataController::AddUnlockRoom(const std::string& RoomID) { AppendOnce(gameData.ListUnlockRoom, RoomID); }

bool DataController::IsUnlockRoom(std::string_view RoomID) const { return Holds(gameData.ListUnlockRoom, RoomID); }

std::shared_ptr<InGameDecoHouse> DataController::GetInGameDecoHouse(int ID) {
  if (IRoomView* view = RoomView()) return gameData.GetInGameDecoHouse(ID, *view);
  Log::Error("GetInGameDecoHouse: no room view; the house gets no configured rooms");
  NoHouses none;
  return gameData.GetInGameDecoHouse(ID, none);
}

std::shared_ptr<InGameDecoRoom> DataController::GetInGameDecoRoom(std::string_view RoomID) {
  const auto ids = ParseRoomId(RoomID);
  if (!ids) {
    Log::Error("GetInGameDecoRoom: not a room id: " + std::string(RoomID));
    return nullptr;
  }
  // The house is used below without a null test, so GetInGameDecoHouse must keep answering a house
  // for any number, with or without a room view.
  auto house = GetInGameDecoHouse(ids->house);
  if (IRoomView* view = RoomView()) return house->GetInGameDecoRoom(ids->room, *view);
  NoHouses none;
  return house->GetInGameDecoRoom(ids->room, none);
}

bool DataController::CheckVersion() const {
  if (services_.device == nullptr) {
    Log::Error("CheckVersion: no device information");
    return true;
  }
  const auto required = SplitAtDots(version.androidVersion);
  const auto running = SplitAtDots(services_.device->AppVersion());
  for (std::size_t i = 0; i < required.size(); ++i) {
    // A part the running version does not have counts as 0: 1.2 is older than 1.2.1.
    const long long have = i < running.size() ? VersionPart(running[i]) : 0;
    const long long want = VersionPart(required[i]);
    if (have != want) return have > want;
  }
  // All required parts were equal. Further parts of the running version are not looked at: 1.2.5
  // satisfies 1.2.
  return true;
}

// Without device information the answer is false, the opposite of CheckVersion: the panel stays
// shut, while a version that cannot be checked shows no mark. A missing id list also answers
// false.
bool DataController::CheckCheat() const {
  if (services_.device == nullptr) {
    Log::Error("CheckCheat: no device information");
    return false;
  }
  return version.CheatIDs && Holds(*version.CheatIDs, services_.device->UniqueId());
}

}  // namespace lumidell
