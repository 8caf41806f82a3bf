/*
 * Checks the strict parsers for house, room, furniture and task ids with tables of accepted and
 * refused strings, comparing each parsed field with the number written in the text. A refusal is
 * an empty optional, so the parsers need no error value that could be mistaken for a real number,
 * and house 0, room 0 and the like stay valid. The last test goes one layer up, to the room record
 * and the bundle name, which must refuse the same malformed ids.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/data/deco_ids.h"
#include "core/data/house_data.h"
#include "core/data/room_bundle.h"

namespace lumidell {
namespace {

// The faults the strict forms shut out: a sign, a prefix before "CH", blanks, extra or missing
// parts, numbers past the int range.

TEST(DecoIdsTest, HouseIds) {
  struct Case {
    const char* id;
    // std::nullopt means the id must be refused. Comparing whole optionals checks refusal and
    // number together, and keeps a parsed 0 apart from no result.
    std::optional<int> house;
  };
  const Case cases[] = {
      {"CH0", 0},
      {"CH12", 12},
      {"CH", std::nullopt},
      {"CH+1", std::nullopt},
      {"CH-1", std::nullopt},
      {"XCH1", std::nullopt},
      {"CH1 ", std::nullopt},
      {"ch1", std::nullopt},
      {"CH1_ROOM2", std::nullopt},
      {"CH99999999999", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ParseHouseId(c.id), c.house);
  }
}

TEST(DecoIdsTest, RoomIds) {
  struct Case {
    const char* id;
    bool parses;
    // Read only when parses is true; the zeros in the refused rows are fillers, not expected
    // output.
    int house, room;
  };
  const Case cases[] = {
      {"CH1_ROOM2", true, 1, 2},    {"CH0_ROOM0", true, 0, 0},   {"CH12_ROOM10", true, 12, 10},
      {"CH+1_ROOM2", false, 0, 0},  {"CH1_ROOM-2", false, 0, 0}, {"XCH1_ROOM2", false, 0, 0},
      {"CH1_ROOM2_5", false, 0, 0}, {"CH1_ROOM", false, 0, 0},   {"CH1-ROOM2", false, 0, 0},
      {"CH1__ROOM2", false, 0, 0},  {"CH1_ROOMx", false, 0, 0},  {"CH1_KITCHEN2", false, 0, 0},
      {"CH1_ROOM 2", false, 0, 0},  {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto parts = ParseRoomId(c.id);
    // A fatal check, because the lines below dereference parts. Past it, an empty result is an
    // expected refusal and the loop moves on.
    ASSERT_EQ(parts.has_value(), c.parses);
    if (!parts) continue;
    EXPECT_EQ(parts->house, c.house);
    EXPECT_EQ(parts->room, c.room);
  }
}

TEST(DecoIdsTest, FurnitureAndFurnitureTaskIds) {
  struct Case {
    const char* id;
    // The two flags are never both true: "CH1_ROOM2_5" is only a slot id and "CH1_ROOM2_5_3" only
    // a task id, so neither parser may accept the other's form. Rows with both false must fail in
    // both.
    bool furniture;  // a slot id
    bool task;       // a slot id with a style
    int house, room, slot, style;
  };
  const Case cases[] = {
      {"CH1_ROOM2_5", true, false, 1, 2, 5, 0},      {"CH0_ROOM0_12", true, false, 0, 0, 12, 0},
      {"CH1_ROOM2_5_3", false, true, 1, 2, 5, 3},    {"CH0_ROOM0_1_1", false, true, 0, 0, 1, 1},
      {"CH1_ROOM2", false, false, 0, 0, 0, 0},       {"CH1_ROOM2_", false, false, 0, 0, 0, 0},
      {"CH1_ROOM2_-5", false, false, 0, 0, 0, 0},    {"CH1_ROOM2_5_+1", false, false, 0, 0, 0, 0},
      {"CH+1_ROOM2_5_1", false, false, 0, 0, 0, 0},  {"CH1_ROOM-2_5_1", false, false, 0, 0, 0, 0},
      {"XCH1_ROOM2_5_1", false, false, 0, 0, 0, 0},  {"CH1_ROOMx_1_1", false, false, 0, 0, 0, 0},
      {"CH1_ROOM2_5_1_1", false, false, 0, 0, 0, 0}, {"CH1_ROOM2_5 ", false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto furniture = ParseFurnitureId(c.id);
    ASSERT_EQ(furniture.has_value(), c.furniture);
    if (furniture) {
      EXPECT_EQ(furniture->house, c.house);
      EXPECT_EQ(furniture->room, c.room);
      EXPECT_EQ(furniture->slot, c.slot);
    }
    const auto task = ParseTaskFurnitureId(c.id);
    ASSERT_EQ(task.has_value(), c.task);
    if (task) {
      EXPECT_EQ(task->furniture.house, c.house);
      EXPECT_EQ(task->furniture.room, c.room);
      EXPECT_EQ(task->furniture.slot, c.slot);
      EXPECT_EQ(task->style, c.style);
      // Putting the id together again proves that furnitureId is the text before the style: for
      // "CH1_ROOM2_5_3" it must be "CH1_ROOM2_5", to which "_" and 3 are added.
      EXPECT_EQ(std::string(task->furnitureId) + "_" + std::to_string(c.style), c.id);
    }
  }
}

// The game's readers of these ids go through the parsers: a configured room, a task's bundle.
TEST(DecoIdsTest, ConfiguredRoomsAndTaskBundlesRefuseWhatTheParsersRefuse) {
  struct Case {
    const char* roomId;
    const char* house;
    int room;
  };
  const Case rooms[] = {
      {"CH12_ROOM10", "12", 10}, {"XCH1_ROOM2", "", -1}, {"CH1_ROOM-2", "", -1}, {"CH+1_ROOM2", "", -1}};
  for (const Case& c : rooms) {
    SCOPED_TRACE(c.roomId);
    DecoRoomData room;
    room.RoomID = c.roomId;
    // The record gives the house as text but the room as a number, so a refused id shows up as an
    // empty string and as -1.
    EXPECT_EQ(room.HouseID(), c.house);
    EXPECT_EQ(room.ID(), c.room);
  }
  // Slot and style do not reach the bundle name: house 1 and room 2 give "room_1_2", and the
  // trailing 5 and 1 are dropped.
  EXPECT_EQ(RoomBundleName("CH1_ROOM2_5_1"), "room_1_2");
  EXPECT_EQ(RoomBundleName("CH+1_ROOM2_5_1"), std::nullopt);
  EXPECT_EQ(RoomBundleName("CH1_ROOM-2_5_1"), std::nullopt);
}

}  // namespace
}  // namespace lumidell
