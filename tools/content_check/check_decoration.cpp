// Houses, rooms and furniture slots of "DecorateConfig", and the room bundles they name.

#include <set>

#include "platform/bundle/sha256.h"
#include "tools/content_check/checks.h"

namespace lumidell::content_check {
namespace {

// Walks the decoration config from houses to rooms to furniture slots and records every fault in
// the shared problem list rather than stopping at the first. The entry point does nothing unless
// the decoration text is present. It hands each room a set of room numbers kept per house, so
// numbers may repeat between houses but not within one. An empty list or an unparsable room id
// ends only that branch of the walk. Gift and bundle checks also depend on their own texts being
// present.
void CheckSlots(Problems& problems, const DecoRoomData& room) {
  const std::string& roomId = Str(room.RoomID);
  // The game reads a missing or null list as an empty one: a room with nothing to decorate.
  if (room.Furniture.empty()) {
    problems.Add(text::kDecorate, roomId, "has no Furniture list");
    return;
  }
  std::set<std::string> slots;
  // Collected before the main loop so that a condition may name a slot that comes later in the
  // list.
  for (const auto& slot : room.Furniture) slots.insert(Str(slot->ID));
  std::set<std::string> seen;
  for (const auto& entry : room.Furniture) {
    const FurnitureItem& slot = *entry;
    const std::string& id = Str(slot.ID);
    if (!seen.insert(id).second) problems.Add(text::kDecorate, id, "the slot is listed twice");
    // The trailing underscore keeps rooms with a common beginning apart: "CH0_ROOM12_3" starts
    // with "CH0_ROOM1" but not with "CH0_ROOM1_".
    const std::string prefix = roomId + "_";
    if (!id.starts_with(prefix) || !ParseFurnitureId(id)) {
      problems.Add(text::kDecorate, id, "a slot id is the room id, \"_\" and the slot number");
    }
    const std::string& costKey = Str(slot.UnlockCost.Key);
    // An amount that does not convert to an integer is reported like a negative one; zero passes,
    // so a slot may be free.
    auto costValue = slot.UnlockCost.GetValueToInt();
    if ((costKey != "0" && costKey != "1") || !costValue || costValue.value() < 0) {
      problems.Add(text::kDecorate, id, "UnlockCost needs the key \"0\" (coins) or \"1\" (gems) and an amount");
    }
    const std::string& condition = Str(slot.UnlockCondition);
    if (!condition.empty() && condition != "None") {
      if (condition == id) {
        problems.Add(text::kDecorate, id, "UnlockCondition names the slot itself");
      } else if (slots.count(condition) == 0) {
        problems.Add(text::kDecorate, id, "UnlockCondition \"" + condition + "\" is not a slot of the same room");
      }
    }
  }
}

// Checks one room against its house. The id must parse first, since the house and room numbers
// come from it; otherwise the room's slots, gifts and bundle go unchecked and its number is not
// recorded.
void CheckRoom(const Content& content, Problems& problems, const HouseData& house, const DecoRoomData& room,
               std::set<int>& roomNumbers) {
  const std::string& roomId = Str(room.RoomID);
  const auto parts = ParseRoomId(roomId);
  if (!parts) {
    problems.Add(text::kDecorate, roomId, "a room id is \"CH\", the house number, \"_ROOM\" and the room number");
    return;
  }
  const int h = parts->house;
  const int r = parts->room;
  if (h != house.ID) problems.Add(text::kDecorate, roomId, "is listed under house " + std::to_string(house.ID));
  if (!roomNumbers.insert(r).second) problems.Add(text::kDecorate, roomId, "the room number is used twice");
  CheckSlots(problems, room);
  for (const KeyValue& gift : room.Gift1) {
    // Every gift arrives as a board item, whatever its id.
    if (content.Has(text::kItems) && content.Item(Str(gift.Key)) == nullptr) {
      problems.Add(text::kDecorate, roomId, "Gift1 names \"" + Str(gift.Key) + "\", which has no definition");
    }
    if (!IsPositiveCount(gift.Value)) {
      problems.Add(text::kDecorate, roomId, "the count of gift \"" + Str(gift.Key) + "\" is not a positive number");
    }
  }
  const std::string& link = Str(room.LinkDownloadAsset);
  const bool builtIn = roomId == "CH0_ROOM0";
  if (!builtIn && (link.empty() || link == "None")) {
    problems.Add(text::kDecorate, roomId,
                 "has no LinkDownloadAsset; only the first room is built in, so the game would show that one instead");
  }
  if (!builtIn && content.Has(text::kBundleVersions)) {
    const VersionData* listed = nullptr;
    for (const VersionData& bundle : content.bundleVersions.bundles) {
      // The loop does not stop at a match, so if a bundle is listed twice, the last entry is the
      // one whose hash is checked.
      if (bundle.bundleName == RoomBundle(roomId)) listed = &bundle;
    }
    if (!listed) {
      problems.Add(text::kBundleVersions, RoomBundle(roomId),
                   "is not listed, so the room's bundle never counts as current and is downloaded at every visit");
    } else if (!platform::IsSha256Hex(listed->sha256)) {
      problems.Add(text::kBundleVersions, RoomBundle(roomId),
                   "has no SHA-256 (64 lower-case hex digits), so its download is taken on its CRC alone");
    }
  }
}

}  // namespace

void CheckDecoration(const Content& content, Problems& problems) {
  if (!content.Has(text::kDecorate)) return;
  std::set<int> houseNumbers;
  bool firstRoom = false;
  for (const auto& entry : content.houses) {
    const HouseData& house = *entry;
    // Built from the numeric ID, so later problems name the house correctly even when its HouseID
    // text is wrong.
    const std::string id = DecoIds::House(house.ID);
    if (Str(house.HouseID) != id) problems.Add(text::kDecorate, Str(house.HouseID), "HouseID must be \"" + id + "\"");
    if (!houseNumbers.insert(house.ID).second) problems.Add(text::kDecorate, id, "the house is listed twice");
    if (house.Rooms.empty()) {
      problems.Add(text::kDecorate, id, "has no rooms");
      // Skips the room 0 check below, so an empty house is reported once, not twice.
      continue;
    }
    std::set<int> roomNumbers;
    for (const auto& room : house.Rooms) {
      CheckRoom(content, problems, house, *room, roomNumbers);
      // Kept across all houses and judged after the loop, so an empty house list also reports the
      // missing first room.
      firstRoom = firstRoom || Str(room->RoomID) == "CH0_ROOM0";
    }
    if (roomNumbers.count(0) == 0) problems.Add(text::kDecorate, id, "has no room 0, which a new house opens on");
  }
  if (!firstRoom) problems.Add(text::kDecorate, "CH0_ROOM0", "the first room of the game is missing");
}

}  // namespace lumidell::content_check
