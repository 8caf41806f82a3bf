#pragma once
// The configured houses of "DecorateConfig": which houses, rooms and furniture slots exist, with
// the slots' prices and conditions and the rooms' gift boxes and bundle paths. Read by the room
// view; the player's progress in them is the save's decoration records (deco_records.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/deco_ids.h"
#include "core/data/key_value.h"
#include "platform/base/result.h"

namespace lumidell {

class FurnitureItem {
 public:
  std::optional<std::string> ID;               // "CH<house>_ROOM<room>_<slot>"
  KeyValue UnlockCost;                         // Key "0" coins, "1" gems; Value the amount
  std::optional<std::string> UnlockCondition;  // a slot of the same room that needs a style first; "None"

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("UnlockCost", UnlockCost);
    v("UnlockCondition", UnlockCondition);
  }
};

class DecoRoomData {
 public:
  std::optional<std::string> RoomID;  // "CH<house>_ROOM<room>"
  std::optional<std::string> RoomIcon;
  std::vector<std::shared_ptr<FurnitureItem>> Furniture;
  std::vector<KeyValue> Gift1;  // the gift box shown when the room opens: reward id, count
  int NumberGift1 = 0;
  std::vector<KeyValue> Gift2;
  std::optional<std::string> LinkDownloadAsset;  // bundle path below the download address; "None": built in

  // From RoomID: the house number as text ("CH1_ROOM2" -> "1"), the room number (2); "" and -1
  // when RoomID is not a room id (ParseRoomId).
  std::string HouseID() const;
  int ID() const;
  int TotalFurniture() const { return static_cast<int>(Furniture.size()); }

  // The first slot with that id; nullptr when none.
  std::shared_ptr<const FurnitureItem> GetFurnitureItem(std::string_view id) const;

  template <class V>
  void Fields(V& v) {
    v("RoomID", RoomID);
    v("RoomIcon", RoomIcon);
    v("Furniture", Furniture);
    v("Gift1", Gift1);
    v("NumberGift1", NumberGift1);
    v("Gift2", Gift2);
    v("LinkDownloadAsset", LinkDownloadAsset);
  }
};

class HouseData {
 public:
  std::optional<std::string> HouseID;  // "CH<house>"
  int ID = 0;
  std::vector<std::shared_ptr<DecoRoomData>> Rooms;  // in display order

  // The first room whose number is `id`; nullptr when none.
  std::shared_ptr<const DecoRoomData> GetDecoRoomData(int id) const;
  // The first room with exactly that id; nullptr when none.
  std::shared_ptr<const DecoRoomData> GetDecoRoomData(std::string_view RoomID) const;

  template <class V>
  void Fields(V& v) {
    v("HouseID", HouseID);
    v("ID", ID);
    v("Rooms", Rooms);
  }
};

// The full reader over a JSON array of houses; null houses, rooms and slots are dropped. On an
// error `houses` is left as it was, and the error is logged.
platform::Status ReadDecorateConfig(std::string_view text, std::vector<std::shared_ptr<HouseData>>& houses);

}  // namespace lumidell
