/*
 * Builds the lookups by id that the checks share. Index walks the loaded rows once and stores
 * plain pointers to them, which stay good as long as the shared rows do; until it has run, the
 * lookups find nothing.
 */
#include "tools/content_check/content.h"

namespace lumidell::content_check {

std::string RoomBundle(const std::string& roomId) {
  const auto room = ParseRoomId(roomId);
  if (!room) return "";
  return "room_" + std::to_string(room->house) + "_" + std::to_string(room->room);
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
    // A row without an id enters neither map, so it is missing from its chain too.
    if (!item->ID) continue;
    // emplace leaves an existing entry alone, which is why the first of two rows with one id wins.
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
