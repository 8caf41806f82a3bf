/*
 * Builds the bundle name from the parsed furniture id: house 1 and room 2 give "room_1_2".
 */
#include "core/data/room_bundle.h"

#include "core/data/deco_ids.h"

namespace lumidell {

std::optional<std::string> RoomBundleName(std::string_view FunitureID) {
  const auto parts = ParseTaskFurnitureId(FunitureID);
  if (!parts) return std::nullopt;
  return "room_" + std::to_string(parts->furniture.house) + "_" + std::to_string(parts->furniture.room);
}

}  // namespace lumidell
