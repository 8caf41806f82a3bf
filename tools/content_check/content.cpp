#include "tools/content_check/content.h"

namespace lumidell::content_check {

bool ParseRoomId(const std::string& roomId, int& house, int& room) {
  const auto sep = roomId.find("_ROOM");
  if (!roomId.starts_with("CH") || sep == std::string::npos) return false;
  auto key = ParseItemId(roomId.substr(2, sep - 2) + "_" + roomId.substr(sep + 5) + "_0");
  if (!key) return false;
  house = key->chain;
  room = key->type;
  return true;
}

std::string RoomBundle(const std::string& roomId) {
  int house = 0;
  int room = 0;
  if (!ParseRoomId(roomId, house, room)) return "";
  return "room_" + std::to_string(house) + "_" + std::to_string(room);
}

const ItemDataBase* Content::Item(const std::string& id) const {
  auto it = itemById_.find(id);
  return it == itemById_.end() ? nullptr : it->second;
}

const GameTask* Content::Task(const std::string& id) const {
  auto it = taskById_.find(id);
  return it == taskById_.end() ? nullptr : it->second;
}

const DecoRoomData* Content::Room(const std::string& roomId) const {
  auto it = roomById_.find(roomId);
  return it == roomById_.end() ? nullptr : it->second;
}

void Content::Index() {
  for (const auto& item : items) {
    if (!item->ID) continue;
    itemById_.emplace(*item->ID, item.get());
    chains_[item->ItemTypeID].emplace(item->ItemLevel, item.get());
  }
  for (const auto& task : tasks) {
    if (task->TaskID) taskById_.emplace(*task->TaskID, task.get());
  }
  for (const auto& house : houses) {
    for (const auto& room : house->Rooms) {
      if (!room->RoomID) continue;
      roomById_.emplace(*room->RoomID, room.get());
      for (const auto& slot : room->Furniture) {
        if (slot->ID) slotRoom_.emplace(*slot->ID, *room->RoomID);
      }
    }
  }
}

}  // namespace lumidell::content_check
