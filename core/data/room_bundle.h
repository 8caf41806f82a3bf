#pragma once
// The room bundle a furniture task needs: "room_" + house + "_" + room, from the task's
// furniture id "CH<house>_ROOM<room>_<slot>_<style>".

#include <optional>
#include <string>
#include <string_view>

namespace lumidell {

// The first room, shipped inside the game; it is never downloaded.
inline constexpr std::string_view kBuiltInRoomBundle = "room_0_0";

// nullopt when the id is not a furniture task's id (ParseTaskFurnitureId).
std::optional<std::string> RoomBundleName(std::string_view FunitureID);

}  // namespace lumidell
