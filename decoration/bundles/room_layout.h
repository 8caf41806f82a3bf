#pragma once
// The room template a room bundle carries under the name h + "_" + r: the room's backdrop and
// its furniture slots, from which the room view builds the room. Positions are canvas units of
// the slot's centre relative to the room's centre, y upwards; `order` is the draw order (0
// first, so higher numbers are drawn over lower ones).

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell {

struct RoomSlotLayout {
  std::string ID;  // furniture id "CH<h>_ROOM<r>_<n>"
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  int order = 0;
  bool HasDefaultImage = false;
  bool HasTransactionEffect = false;
  bool isFirstUnlock = false;
};

struct RoomLayout {
  // A room of the game has a few dozen slots; a layout with more is refused before any is read,
  // so a hostile bundle cannot make the room view build thousands of them.
  static constexpr std::size_t kMaxSlots = 512;

  std::string RoomID;
  double width = 0.0;
  double height = 0.0;
  std::string background;  // the sprite of the floor and walls
  std::vector<RoomSlotLayout> slots;
  std::vector<std::string> ConpleteDefault;
  std::vector<std::string> CompleteOrderShowing;

  // The text comes out of a bundle file, so every field is checked: wrong types, missing ids,
  // negative sizes and repeated slot ids are errors.
  static platform::Result<RoomLayout> Parse(std::string_view json);
  const RoomSlotLayout* FindSlot(std::string_view ID) const;
};

}  // namespace lumidell
