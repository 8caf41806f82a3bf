/*
 * Works out decoration progress from the bottom up and makes missing records on demand. A house
 * asks its rooms, a room asks its furniture, and furniture counts its unlocked styles, so the
 * finished state follows from the records alone. The getters that create a record put it in the
 * owner's list and return the same shared object, so later changes to it land in the save data.
 */
#include "core/data/deco_records.h"

#include <algorithm>
#include <set>

#include "core/data/house_data.h"
#include "core/data/save_data.h"
#include "core/ports/room_view.h"
#include "platform/base/log.h"

namespace lumidell {

// A null entry (only a hand-edited save has one) is neither a record nor finished.

bool FurnitureData::IsFinish() const {
  if (!UnlockItem) return false;
  // The set drops repeats: {0, 1, 1} holds two styles and is not finished, {0, 1, 2} holds three
  // and is.
  return std::set<int>(UnlockItem->begin(), UnlockItem->end()).size() > 2;
}

bool FurnitureData::IsUnlockStyle(int style) const {
  return UnlockItem && std::find(UnlockItem->begin(), UnlockItem->end(), style) != UnlockItem->end();
}

void FurnitureData::UnlockStyle(int style) {
  if (!UnlockItem) UnlockItem.emplace();
  if (!IsUnlockStyle(style)) UnlockItem->push_back(style);
}

bool InGameDecoRoom::IsFinish() const {
  if (!Furniture) return true;
  return std::all_of(Furniture->begin(), Furniture->end(), [](const auto& f) { return f && f->IsFinish(); });
}

int InGameDecoRoom::NumberFurnitureUnlock() const {
  if (!Furniture) return 0;
  return static_cast<int>(
      std::count_if(Furniture->begin(), Furniture->end(), [](const auto& f) { return f && f->IsFinish(); }));
}

std::shared_ptr<FurnitureData> InGameDecoRoom::GetFurniture(std::string_view id) {
  if (!Furniture) Furniture.emplace();
  for (const auto& furniture : *Furniture) {
    if (furniture && furniture->ID && *furniture->ID == id) return furniture;
  }
  auto created = std::make_shared<FurnitureData>(std::string(id));
  Furniture->push_back(created);
  return created;
}

platform::Status InGameDecoRoom::SetFurnitureStatus(std::string_view id, int state, ISaveData& save) {
  auto furniture = GetFurniture(id);
  furniture->Status = state;
  furniture->UnlockStyle(state);
  // The record has already changed by now, so a failed save leaves the new status and style in
  // memory.
  return save.SaveData(false);
}

bool InGameDecoHouse::IsFinish() const {
  // all_of is true for an empty range, so without this check a house with no rooms would count as
  // finished.
  if (!Rooms || Rooms->empty()) return false;
  return std::all_of(Rooms->begin(), Rooms->end(), [](const auto& r) { return r && r->IsFinish(); });
}

std::shared_ptr<InGameDecoRoom> InGameDecoHouse::GetInGameDecoRoom(int id, IRoomView& roomView) {
  if (!Rooms) Rooms.emplace();
  for (const auto& room : *Rooms) {
    if (room && room->ID == id) return room;
  }
  auto room = std::make_shared<InGameDecoRoom>();
  room->ID = id;
  room->Furniture.emplace();
  // A record without a HouseID falls back to its number: house 1, room 2 gives "CH1_ROOM2".
  room->RoomID = DecoIds::Room(HouseID.value_or(DecoIds::House(ID)), id);

  // Only configured rooms are asked for; an unknown one still gets a record, so its progress
  // has somewhere to go, and its slots are added as they are asked for.
  auto house = roomView.GetHouseDataDefault(ID);
  auto config = house ? house->GetDecoRoomData(id) : nullptr;
  if (config) {
    for (const auto& item : config->Furniture) {
      // Going through GetFurniture means a slot id configured twice still gets one record.
      if (item->ID) room->GetFurniture(*item->ID);
    }
  } else {
    platform::Log::Warning("GetInGameDecoRoom: " + *room->RoomID + " is not in DecorateConfig");
  }
  Rooms->push_back(room);
  return room;
}

}  // namespace lumidell
