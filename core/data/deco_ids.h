#pragma once
// The decoration ids, made of plain decimal numbers (item_id.h):
//
//   house          "CH" + house                  CH1
//   room           house id + "_ROOM" + room     CH1_ROOM2
//   furniture      room id + "_" + slot          CH1_ROOM2_5
//   furniture task furniture id + "_" + style    CH1_ROOM2_5_1
//
// The parsers take exactly these forms: digits only, no sign, nothing before or after. An id
// they refuse is never turned into numbers (so never into a negative room, a house "X1", or a
// room that gets saved under another name).

#include <optional>
#include <string>
#include <string_view>

namespace lumidell {

struct RoomIdParts {
  int house = 0;
  int room = 0;
};

struct FurnitureIdParts {
  int house = 0;
  int room = 0;
  int slot = 0;
};

struct TaskFurnitureIdParts {
  FurnitureIdParts furniture;
  int style = 0;
  std::string_view furnitureId;  // the slot's id: the task id without "_" and the style
};

std::optional<int> ParseHouseId(std::string_view id);
std::optional<RoomIdParts> ParseRoomId(std::string_view id);
std::optional<FurnitureIdParts> ParseFurnitureId(std::string_view id);
// The slot and style a furniture task names; `furnitureId` points into `id`.
std::optional<TaskFurnitureIdParts> ParseTaskFurnitureId(std::string_view id);

// The ids built from their numbers.
struct DecoIds {
  static std::string House(int house);
  static std::string Room(std::string_view houseID, int room);
};

}  // namespace lumidell
