#pragma once
// The decoration state of the save: houses, their rooms and the rooms' furniture slots, with
// the styles the player has unlocked and chosen. Records are made on first use by the
// decoration code; the computed values (IsFinish, NumberFurnitureUnlock) are written into the
// save after the fields and ignored when it is read back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumidell {

class FurnitureData {
 public:
  static constexpr int kLocked = -1;

  FurnitureData() : UnlockItem(std::vector<int>{}) {}  // what the reader starts from
  explicit FurnitureData(std::string id) : ID(std::move(id)), Status(kLocked), UnlockItem(std::vector<int>{}) {}

  std::optional<std::string> ID;                 // "CH<house>_ROOM<room>_<slot>"
  int Status = 0;                                // -1 locked, else the chosen style 0..2 (9999: video style)
  std::optional<std::vector<int>> UnlockItem;    // unlocked styles in unlock order

  // All three styles unlocked.
  bool IsFinish() const { return UnlockItem && UnlockItem->size() > 2; }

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
