#include "core/data/deco_ids.h"

#include "core/data/item_id.h"

namespace lumidell {
namespace {

// `part` is `prefix` followed by a number, and nothing else.
std::optional<int> NumberAfter(std::string_view part, std::string_view prefix) {
  if (!part.starts_with(prefix)) return std::nullopt;
  return ParseIdNumber(part.substr(prefix.size()));
}

// `id` split at its last "_"; false when it has none. Numbers hold no "_", so the tail is the
// last number and the head the id it was added to.
bool SplitLast(std::string_view id, std::string_view& head, std::string_view& tail) {
  const auto sep = id.rfind('_');
  if (sep == std::string_view::npos) return false;
  head = id.substr(0, sep);
  tail = id.substr(sep + 1);
  return true;
}

}  // namespace

std::optional<int> ParseHouseId(std::string_view id) { return NumberAfter(id, "CH"); }

std::optional<RoomIdParts> ParseRoomId(std::string_view id) {
  std::string_view house;
  std::string_view room;
  if (!SplitLast(id, house, room)) return std::nullopt;
  const auto houseNumber = ParseHouseId(house);
  const auto roomNumber = NumberAfter(room, "ROOM");
  if (!houseNumber || !roomNumber) return std::nullopt;
  return RoomIdParts{*houseNumber, *roomNumber};
}

std::optional<FurnitureIdParts> ParseFurnitureId(std::string_view id) {
  std::string_view room;
  std::string_view slot;
  if (!SplitLast(id, room, slot)) return std::nullopt;
  const auto roomParts = ParseRoomId(room);
  const auto slotNumber = ParseIdNumber(slot);
  if (!roomParts || !slotNumber) return std::nullopt;
  return FurnitureIdParts{roomParts->house, roomParts->room, *slotNumber};
}

std::optional<TaskFurnitureIdParts> ParseTaskFurnitureId(std::string_view id) {
  std::string_view furniture;
  std::string_view style;
  if (!SplitLast(id, furniture, style)) return std::nullopt;
  const auto furnitureParts = ParseFurnitureId(furniture);
  const auto styleNumber = ParseIdNumber(style);
  if (!furnitureParts || !styleNumber) return std::nullopt;
  return TaskFurnitureIdParts{*furnitureParts, *styleNumber, furniture};
}

std::string DecoIds::House(int house) { return "CH" + std::to_string(house); }

std::string DecoIds::Room(std::string_view houseID, int room) {
  return std::string(houseID) + "_ROOM" + std::to_string(room);
}

}  // namespace lumidell
