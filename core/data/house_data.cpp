/*
 * Loads the configured houses from JSON and answers lookups in them by a linear scan for the first
 * match. The scans dereference their entries unchecked, so they rely on the reader having removed
 * null entries at each level first. Room and house numbers are parsed from the room id at each
 * call, not stored.
 */
#include "core/data/house_data.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {
namespace {

template <class R>
void DropNull(std::vector<std::shared_ptr<R>>& rows) {
  std::erase(rows, nullptr);
}

}  // namespace

std::string DecoRoomData::HouseID() const {
  const auto parts = RoomID ? ParseRoomId(*RoomID) : std::nullopt;
  return parts ? std::to_string(parts->house) : "";
}

int DecoRoomData::ID() const {
  const auto parts = RoomID ? ParseRoomId(*RoomID) : std::nullopt;
  return parts ? parts->room : -1;
}

std::shared_ptr<const FurnitureItem> DecoRoomData::GetFurnitureItem(std::string_view id) const {
  for (const auto& item : Furniture) {
    if (item->ID && *item->ID == id) return item;
  }
  return nullptr;
}

std::shared_ptr<const DecoRoomData> HouseData::GetDecoRoomData(int id) const {
  for (const auto& room : Rooms) {
    // A room whose id cannot be parsed numbers as -1, so asking for -1 finds the first such room.
    if (room->ID() == id) return room;
  }
  return nullptr;
}

std::shared_ptr<const DecoRoomData> HouseData::GetDecoRoomData(std::string_view roomID) const {
  for (const auto& room : Rooms) {
    if (room->RoomID && *room->RoomID == roomID) return room;
  }
  return nullptr;
}

platform::Status ReadDecorateConfig(std::string_view text, std::vector<std::shared_ptr<HouseData>>& houses) {
  std::vector<std::shared_ptr<HouseData>> read;
  if (auto status = platform::json::ReadFullList(text, read); !status) {
    platform::Log::Error("Cannot read the configuration text DecorateConfig: " + status.message());
    return status;
  }
  // Outer lists go first, since the loops below dereference each house and room they visit.
  DropNull(read);
  for (auto& house : read) {
    DropNull(house->Rooms);
    for (auto& room : house->Rooms) DropNull(room->Furniture);
  }
  houses = std::move(read);
  return platform::Status::Ok();
}

}  // namespace lumidell
