/*
 * Checks how decoration records are created from the configuration, changed, saved and written as
 * text. The fixture puts a small two-house configuration into the rig's texts, and the controller
 * turns it into per-player records when a room or house is first asked for. Later requests return
 * the same shared records, so a change made through one pointer is seen through the others.
 * Finished flags and unlock counts are computed from the unlocked styles, not taken from the saved
 * text. The last test reads the configuration itself, without a controller.
 */
#include <gtest/gtest.h>

#include "core/data/house_data.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "tests/core/tasks/task_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::tasktest {
namespace {

// The only room of CH1 is number 2 although it stands first in its list, so a lookup by position
// instead of by id would be caught. Its empty furniture list is deliberate input too.
constexpr const char* kDecorateConfig = R"([
  {"HouseID":"CH0","ID":0,"Rooms":[
    {"RoomID":"CH0_ROOM0","Furniture":[{"ID":"CH0_ROOM0_1","UnlockCost":{"Key":"1","Value":"250"}},{"ID":"CH0_ROOM0_2"}]},
    {"RoomID":"CH0_ROOM1","Furniture":[{"ID":"CH0_ROOM1_1"}]}]},
  {"HouseID":"CH1","ID":1,"Rooms":[{"RoomID":"CH1_ROOM2","Furniture":[]}]}
])";

std::vector<std::string> RoomIds(const InGameDecoHouse& house) {
  std::vector<std::string> ids;
  // A room without an id becomes "?", which makes the comparison fail readably instead of reading
  // an empty optional.
  for (const auto& room : *house.Rooms) ids.push_back(room->RoomID.value_or("?"));
  return ids;
}

class DecoOperationsTest : public ::testing::Test {
 protected:
  // This runs after the members are built, so the controller already exists when the text is
  // placed. That is in time because the records are not made until a test first asks for one.
  void SetUp() override { rig.texts.texts["DecorateConfig"] = kDecorateConfig; }
  testkit::TempDir dir;
  TaskRig rig{dir.path()};
  std::unique_ptr<DataController> data = rig.Make();
};

TEST_F(DecoOperationsTest, RecordsAreMadeOnFirstAccessFromTheConfiguration) {
  EXPECT_TRUE(data->GetGameData().GameDecoHouses.empty());
  auto room = data->GetInGameDecoRoom("CH0_ROOM0");
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(data->GetGameData().GameDecoHouses.size(), 1u);
  const InGameDecoHouse& house = *data->GetGameData().GameDecoHouses.front();
  EXPECT_EQ(house.HouseID, "CH0");
  // Asking for one room creates the record of its whole house, including the room nobody asked
  // for.
  EXPECT_EQ(RoomIds(house), (std::vector<std::string>{"CH0_ROOM0", "CH0_ROOM1"}));
  EXPECT_EQ(room->RoomID, "CH0_ROOM0");
  ASSERT_EQ(room->Furniture->size(), 2u);
  EXPECT_EQ(room->Furniture->front()->ID, "CH0_ROOM0_1");
  EXPECT_EQ(room->GetFurnitureStatus("CH0_ROOM0_1"), FurnitureData::kLocked);

  // Asked again: the same records, nothing added.
  EXPECT_EQ(data->GetInGameDecoRoom("CH0_ROOM0"), room);
  // Pointers are compared here, so an equal copy would not pass.
  EXPECT_EQ(data->GetInGameDecoHouse(0), data->GetGameData().GameDecoHouses.front());
  EXPECT_EQ(data->GetGameData().GameDecoHouses.size(), 1u);

  auto far = data->GetInGameDecoRoom("CH1_ROOM2");
  ASSERT_NE(far, nullptr);
  // The number comes from the id CH1_ROOM2, not from the position in the list, which is 0.
  EXPECT_EQ(far->ID, 2);
  EXPECT_EQ(far->RoomID, "CH1_ROOM2");
  EXPECT_EQ(data->GetGameData().GameDecoHouses.size(), 2u);

  // A slot the room does not configure still gets a (locked) record of its own.
  EXPECT_EQ(room->GetFurnitureStatus("CH0_ROOM0_9"), FurnitureData::kLocked);
  // Reading a status can therefore grow the list: the two configured slots became three.
  EXPECT_EQ(room->Furniture->size(), 3u);

  // A hyphen in place of the underscore, or a room part that isn't configured, gives null and not
  // a new record.
  EXPECT_EQ(data->GetInGameDecoRoom("CH0-ROOM0"), nullptr);
  EXPECT_EQ(data->GetInGameDecoRoom("CH0_KITCHEN"), nullptr);
}

TEST_F(DecoOperationsTest, ChoosingAStyleSavesAndTheTextCarriesTheComputedValues) {
  auto room = data->GetInGameDecoRoom("CH0_ROOM1");
  ASSERT_TRUE(room->SetFurnitureStatus("CH0_ROOM1_1", 1, *data).ok());
  // The repeat must succeed without listing style 1 a second time.
  ASSERT_TRUE(room->SetFurnitureStatus("CH0_ROOM1_1", 1, *data).ok());
  EXPECT_EQ(room->GetFurniture("CH0_ROOM1_1")->UnlockItem, std::vector<int>{1});
  EXPECT_TRUE(std::filesystem::exists(rig.dataFolder / "data.dat"));

  room->GetFurniture("CH0_ROOM1_1")->UnlockStyle(0);
  room->GetFurniture("CH0_ROOM1_1")->UnlockStyle(2);
  // UnlockItem keeps the order of unlocking, 1 then 0 then 2, and is not sorted. Three different
  // styles finish the only slot, so the count is 1 and the room is finished.
  EXPECT_EQ(platform::json::Write(*room),
            R"({"ID":1,"Furniture":[{"ID":"CH0_ROOM1_1","Status":1,"UnlockItem":[1,0,2]}],"IsRecieveGift1":false,)"
            R"("IsRecieveGift2":false,"RoomID":"CH0_ROOM1","IsFinish":true,"NumberFurnitureUnlock":1})");
  const std::string house = platform::json::Write(*data->GetInGameDecoHouse(0));
  // Only the two ends of the house text are compared, which leaves the rooms in between free to
  // change.
  EXPECT_TRUE(house.starts_with(R"({"ID":0,"HouseID":"CH0","Rooms":[)")) << house;
  EXPECT_TRUE(house.ends_with(R"(],"IsFinish":false})")) << house;  // CH0_ROOM0 is not finished

  // Read back, the computed keys are ignored and computed again.
  InGameDecoRoom read;
  ASSERT_TRUE(
      platform::json::ReadFull(R"({"ID":1,"Furniture":[],"IsFinish":false,"NumberFurnitureUnlock":7})", read).ok());
  EXPECT_EQ(read.NumberFurnitureUnlock(), 0);
  // A room with no furniture counts as finished, since no slot is left open.
  EXPECT_TRUE(read.IsFinish());
}

// A style unlocked twice is listed once; saves from before that may list one twice, and then
// it still counts once.
TEST_F(DecoOperationsTest, SlotIsFinishedByThreeDifferentStyles) {
  FurnitureData slot("CH0_ROOM0_1");
  slot.UnlockStyle(0);
  slot.UnlockStyle(0);
  EXPECT_EQ(slot.UnlockItem, std::vector<int>{0});
  slot.UnlockStyle(2);
  // Two different styles, 0 and 2, are not enough.
  EXPECT_FALSE(slot.IsFinish());
  EXPECT_TRUE(slot.IsUnlockStyle(2));
  EXPECT_FALSE(slot.IsUnlockStyle(1));

  struct Case {
    const char* unlockItem;
    bool finished;
  };
  // Different values count, not entries: four zeros are one style, while [2,0,0,1] holds three.
  // The value 9999 counts like any other, and a null list counts as no styles.
  const Case cases[] = {
      {"[0,0,1]", false}, {"[0,0,0,0]", false}, {"[2,0,0,1]", true}, {"[0,1,9999]", true}, {"null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlockItem);
    InGameDecoRoom room;
    const std::string text =
        std::string(R"({"ID":0,"RoomID":"CH0_ROOM0","Furniture":[{"ID":"CH0_ROOM0_1","Status":0,"UnlockItem":)") +
        c.unlockItem + R"(},{"ID":"CH0_ROOM0_2","Status":1,"UnlockItem":[0,1,2]}]})";
    ASSERT_TRUE(platform::json::ReadFull(text, room).ok());
    EXPECT_EQ(room.Furniture->front()->IsFinish(), c.finished);
    // The second slot in the text has all three styles, so the count starts at 1 and reaches 2
    // only when the first slot is finished as well.
    EXPECT_EQ(room.NumberFurnitureUnlock(), c.finished ? 2 : 1);
    EXPECT_EQ(room.IsFinish(), c.finished);
  }
}

TEST(HouseDataTest, ComputedIdsAndLookups) {
  std::vector<std::shared_ptr<HouseData>> houses;
  ASSERT_TRUE(ReadDecorateConfig(kDecorateConfig, houses).ok());
  ASSERT_EQ(houses.size(), 2u);
  // Rooms can be looked up by number or by full id; an unknown number gives null.
  EXPECT_EQ(houses[0]->GetDecoRoomData(1)->RoomID, "CH0_ROOM1");
  EXPECT_EQ(houses[0]->GetDecoRoomData("CH0_ROOM0")->ID(), 0);
  EXPECT_EQ(houses[0]->GetDecoRoomData(7), nullptr);
  auto slot = houses[0]->GetDecoRoomData(0)->GetFurnitureItem("CH0_ROOM0_1");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->UnlockCost, KeyValue("1", "250"));

  DecoRoomData room;
  room.RoomID = "CH12_ROOM10";
  // The house part is returned as text and the room part as a number. Two digits in each show that
  // the whole number is read: CH12_ROOM10 gives "12" and 10.
  EXPECT_EQ(room.HouseID(), "12");
  EXPECT_EQ(room.ID(), 10);
  room.RoomID = "CH12";
  // Without a room part there is no number to read, and -1 marks that.
  EXPECT_EQ(room.ID(), -1);

  // The text is valid JSON, but ID holds a word where a number is needed, so reading fails on the
  // type.
  EXPECT_FALSE(ReadDecorateConfig("[{\"ID\":\"one\"}]", houses).ok());
  EXPECT_EQ(houses.size(), 2u);  // a broken text leaves the list as it was
}

}  // namespace
}  // namespace lumidell::tasktest
