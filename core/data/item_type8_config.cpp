/*
 * Looks up the ids a recipe container's slots take and reads container rows from JSON text.
 */
#include "core/data/item_type8_config.h"

#include <iterator>

#include "platform/base/log.h"
#include "platform/json/reader.h"

namespace lumidell {

const std::vector<std::string>* ItemType8Config::SlotIds(int Index) const {
  const std::optional<std::vector<std::string>>* slot = nullptr;
  switch (Index) {
    case 0: slot = &Slot1; break;
    case 1: slot = &Slot2; break;
    case 2: slot = &Slot3; break;
    default: return nullptr;
  }
  // A present but empty list gives a pointer, not null. It points into this row, so it must not
  // outlive the row.
  return *slot ? &**slot : nullptr;
}

int ItemType8Config::GetSlotCount(int Index) const {
  const auto* ids = SlotIds(Index);
  return ids ? static_cast<int>(ids->size()) : 0;
}

platform::Status ReadItemType8Data(std::string_view text, std::vector<ItemType8Config>& rows) {
  std::vector<ItemType8Config> read;
  if (auto status = platform::json::ReadFullList(text, read); !status) {
    platform::Log::Error("Cannot read the recipe containers: " + status.message());
    return status;
  }
  // Appends after the rows already there, so a second call adds to them and does not replace them.
  rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return platform::Status::Ok();
}

}  // namespace lumidell
