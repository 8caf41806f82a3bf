/*
 * Pins down when furniture slots, rooms and houses count as finished. The result is built from the
 * bottom up: a slot needs at least three unlocked styles, a room needs its slots finished, and a
 * house is judged by its rooms. Missing and empty lists are tested separately at each level.
 */
#include "core/data/deco_records.h"

#include <gtest/gtest.h>

namespace lumidell {
namespace {

// Builds a slot with the given number of unlocked styles; only the length of the list matters to
// these tests, not the values in it.
std::shared_ptr<FurnitureData> Slot(int styles) {
  auto slot = std::make_shared<FurnitureData>("CH0_ROOM0_1");
  for (int i = 0; i < styles; ++i) slot->UnlockItem->push_back(i);
  return slot;
}

TEST(DecoRecordsTest, FinishedSlotsRoomsAndHouses) {
  EXPECT_EQ(FurnitureData("x").Status, -1);
  EXPECT_EQ(FurnitureData().Status, 0);
  EXPECT_FALSE(Slot(2)->IsFinish());
  EXPECT_TRUE(Slot(3)->IsFinish());
  FurnitureData nullList;
  nullList.UnlockItem.reset();
  EXPECT_FALSE(nullList.IsFinish());

  struct Case {
    std::vector<int> styles;  // per slot; empty: a room without furniture records
    bool finished;
    int finishedSlots;
  };
  // In the first row the slots with 3 styles count and the one with 2 does not, giving 2 finished
  // slots in an unfinished room. A room with an empty list is finished with a count of 0.
  const Case cases[] = {{{3, 3, 2}, false, 2}, {{3, 4}, true, 2}, {{}, true, 0}, {{0}, false, 0}};
  for (const Case& c : cases) {
    InGameDecoRoom room;
    room.Furniture.emplace();
    for (int styles : c.styles) room.Furniture->push_back(Slot(styles));
    EXPECT_EQ(room.IsFinish(), c.finished);
    EXPECT_EQ(room.NumberFurnitureUnlock(), c.finishedSlots);

    InGameDecoHouse house;
    house.Rooms.emplace();
    house.Rooms->push_back(std::make_shared<InGameDecoRoom>(room));
    EXPECT_EQ(house.IsFinish(), c.finished);
  }

  InGameDecoRoom noList;  // a record as the reader starts it
  EXPECT_TRUE(noList.IsFinish());
  EXPECT_EQ(noList.NumberFurnitureUnlock(), 0);
  // The opposite of the room rule: a house without rooms is not finished, whether its list is
  // missing or empty.
  InGameDecoHouse noRooms;
  EXPECT_FALSE(noRooms.IsFinish());
  noRooms.Rooms.emplace();
  EXPECT_FALSE(noRooms.IsFinish());
}

}  // namespace
}  // namespace lumidell
