#pragma once
// The decoration state of the save: houses, their rooms and the rooms' furniture slots, with
// the styles the player has unlocked and chosen. Records are made on first use by the
// decoration code; the computed values (IsFinish, NumberFurnitureUnlock) are written into the
// save after the fields and ignored when it is read back.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell {

class ISaveData;
class IRoomView;

class FurnitureData {
 public:
  static constexpr int kLocked = -1;

  FurnitureData() : UnlockItem(std::vector<int>{}) {}  // what the reader starts from
  explicit FurnitureData(std::string id) : ID(std::move(id)), Status(kLocked), UnlockItem(std::vector<int>{}) {}

  std::optional<std::string> ID;               // "CH<house>_ROOM<room>_<slot>"
  int Status = 0;                              // -1 locked, else the chosen style 0..2 (9999: video style)
  std::optional<std::vector<int>> UnlockItem;  // unlocked styles in unlock order

  // Three different styles unlocked. Older saves may list a style more than once; it counts once.
  bool IsFinish() const;
  bool IsUnlockStyle(int style) const;
  // Records a style a task has unlocked; a style already there is not listed again.
  void UnlockStyle(int style);

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Status", Status);
    v("UnlockItem", UnlockItem);
  }
};

class InGameDecoRoom {
 public:
  int ID = 0;
  std::optional<std::vector<std::shared_ptr<FurnitureData>>> Furniture;
  bool IsRecieveGift1 = false;
  bool IsRecieveGift2 = false;
  std::optional<std::string> RoomID;  // "CH<house>_ROOM<room>"

  // Every furniture record is finished (also when there is none).
  bool IsFinish() const;
  int NumberFurnitureUnlock() const;

  // The slot's record, made (locked) when the room has none yet; any id is taken.
  std::shared_ptr<FurnitureData> GetFurniture(std::string_view id);
  int GetFurnitureStatus(std::string_view id) { return GetFurniture(id)->Status; }
  // The player chose `state` for the slot: it becomes the slot's status, is counted as unlocked
  // and the save is written (no upload). The result is that of the save.
  platform::Status SetFurnitureStatus(std::string_view id, int state, ISaveData& save);

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Furniture", Furniture);
    v("IsRecieveGift1", IsRecieveGift1);
    v("IsRecieveGift2", IsRecieveGift2);
    v("RoomID", RoomID);
  }
  template <class V>
  void Properties(V& v) const {
    v("IsFinish", IsFinish());
    v("NumberFurnitureUnlock", NumberFurnitureUnlock());
  }
};

class InGameDecoHouse {
 public:
  int ID = 0;
  std::optional<std::string> HouseID;  // "CH<house>"
  std::optional<std::vector<std::shared_ptr<InGameDecoRoom>>> Rooms;

  // At least one room record, and all of them finished.
  bool IsFinish() const;

  // The record of room number `id`, made when missing with a locked record for every slot that
  // `roomView` configures for it (none, and a warning, when the room is not configured).
  std::shared_ptr<InGameDecoRoom> GetInGameDecoRoom(int id, IRoomView& roomView);

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("HouseID", HouseID);
    v("Rooms", Rooms);
  }
  template <class V>
  void Properties(V& v) const {
    v("IsFinish", IsFinish());
  }
};

}  // namespace lumidell
