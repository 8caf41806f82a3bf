#include "core/data/house_data.h"

#include <algorithm>

#include "core/data/number_text.h"
#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {
namespace {

std::string RemoveAll(std::string_view text, std::string_view what) {
  std::string out(text);
  for (auto at = out.find(what); at != std::string::npos; at = out.find(what, at)) out.erase(at, what.size());
  return out;
}

// The first two parts of an id split at "_" (the second is empty when there is none).
std::pair<std::string_view, std::string_view> FirstTwoParts(std::string_view id) {
  const auto first = id.find('_');
  if (first == std::string_view::npos) return {id, {}};
  std::string_view rest = id.substr(first + 1);
  return {id.substr(0, first), rest.substr(0, rest.find('_'))};
}

template <class R>
void DropNull(std::vector<std::shared_ptr<R>>& rows) {
  std::erase(rows, nullptr);
}

}  // namespace

std::string DecoRoomData::HouseID() const {
  if (!RoomID) return "";
  return RemoveAll(FirstTwoParts(*RoomID).first, "CH");
}

int DecoRoomData::ID() const {
  if (!RoomID) return -1;
  auto number = ParseIntText(std::string_view(RemoveAll(FirstTwoParts(*RoomID).second, "ROOM")));
  return number ? *number : -1;
}

std::shared_ptr<const FurnitureItem> DecoRoomData::GetFurnitureItem(std::string_view id) const {
  for (const auto& item : Furniture) {
    if (item->ID && *item->ID == id) return item;
  }
  return nullptr;
}

std::shared_ptr<const DecoRoomData> HouseData::GetDecoRoomData(int id) const {
  for (const auto& room : Rooms) {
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

std::string DecoIds::House(int house) { return "CH" + std::to_string(house); }

std::string DecoIds::Room(std::string_view houseID, int room) {
  return std::string(houseID) + "_ROOM" + std::to_string(room);
}

std::optional<DecoIds::HouseRoom> DecoIds::ParseRoom(std::string_view id) {
  const auto [housePart, roomPart] = FirstTwoParts(id);
  if (!housePart.starts_with("CH") || !roomPart.starts_with("ROOM")) return std::nullopt;
  auto house = ParseIntText(housePart.substr(2));
  auto room = ParseIntText(roomPart.substr(4));
  if (!house || !room) return std::nullopt;
  return HouseRoom{*house, *room};
}

platform::Status ReadDecorateConfig(std::string_view text, std::vector<std::shared_ptr<HouseData>>& houses) {
  std::vector<std::shared_ptr<HouseData>> read;
  if (auto status = platform::json::ReadFullList(text, read); !status) {
    platform::Log::Error("Cannot read the configuration text DecorateConfig: " + status.message());
    return status;
  }
  DropNull(read);
  for (auto& house : read) {
    DropNull(house->Rooms);
    for (auto& room : house->Rooms) DropNull(room->Furniture);
  }
  houses = std::move(read);
  return platform::Status::Ok();
}

}  // namespace lumidell
