/*
 * Finds a house record by number or builds one, filling its rooms from the configuration before it
 * joins the record's list.
 */
#include "core/data/game_data.h"
#include "core/data/house_data.h"
#include "core/ports/room_view.h"
#include "platform/base/log.h"

namespace lumidell {

std::shared_ptr<InGameDecoHouse> GameData::GetInGameDecoHouse(int ID, IRoomView& roomView) {
  for (const auto& house : GameDecoHouses) {
    if (house && house->ID == ID) return house;
  }
  auto house = std::make_shared<InGameDecoHouse>();
  house->ID = ID;
  // ID and HouseID must be set before the rooms are made, because GetInGameDecoRoom uses both.
  house->HouseID = DecoIds::House(ID);
  house->Rooms.emplace();
  if (auto config = roomView.GetHouseDataDefault(ID)) {
    for (const auto& room : config->Rooms) {
      if (room->ID() < 0) {
        platform::Log::Warning("GetInGameDecoHouse: DecorateConfig has a room without a room number: " +
                               room->RoomID.value_or("null"));
        continue;
      }
      house->GetInGameDecoRoom(room->ID(), roomView);
    }
  } else {
    platform::Log::Warning("GetInGameDecoHouse: house " + std::to_string(ID) + " is not in DecorateConfig");
  }
  // An unconfigured house is stored too, with no rooms, so the next call finds it and does not
  // warn again.
  GameDecoHouses.push_back(house);
  return house;
}

}  // namespace lumidell
