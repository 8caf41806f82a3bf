/*
 * Checks that board, inventory, queue and finished tasks of an event record are kept apart from
 * those of the main record that owns it, and that a full board turns further items away. The same
 * item id is put into both records, so an operation reaching the wrong one would show in a count
 * or a lookup.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/data/data_level_board.h"
#include "core/data/game_data.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"

namespace lumidell {
namespace {

// The board operations are one set for the main record and the event records: run over an
// event's board they change that board only.
TEST(BoardStateTest, TheOperationsWorkOnTheEventRecordAndLeaveTheMainBoardAlone) {
  platform::SequentialGuidSource guids;
  platform::SeededRandom random(7);
  GameData main(0.0, nullptr);
  main.CurrentGameEvent = std::make_shared<GameDataEvent>();
  GameDataEvent& event = *main.CurrentGameEvent;
  ItemRef mainItem = DataLevelBoard(main).PutItem("101_1_1", guids);

  DataLevelBoard eventBoard(event);
  ItemRef first = eventBoard.PutItem("101_1_1", guids);
  ItemRef second = eventBoard.PutItem("101_1_1", guids);
  ASSERT_TRUE(first && second && mainItem);
  EXPECT_EQ(first->Point->ToArrayIndex(), 0) << "each board fills its own cells";
  EXPECT_EQ(second->Point->ToArrayIndex(), 1);
  // An item in this state is no longer counted or drawn: two items lie on the event board, the
  // count is 1, and the random pick has just the first left to choose.
  second->ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;

  EXPECT_EQ(event.CountItem("101_1_1"), 1);
  EXPECT_EQ(main.CountItem("101_1_1"), 1);
  EXPECT_EQ(event.GetRandomIngameItemData("101_1_1", &random), first);

  event.AddItemInventory(first);
  event.RemoveItemOnBoard(first);
  event.AddItemInQueue(second);
  // One item is stored, so a capacity of 2 has room and a capacity of 1 has none.
  EXPECT_TRUE(event.CanPutItemInInventory(2));
  EXPECT_FALSE(event.CanPutItemInInventory(1));
  // The second item still lies on the board, but its bubble state hides it here as well.
  EXPECT_FALSE(event.HasItem("101_1_1"));
  EXPECT_TRUE(main.HasItem("101_1_1"));
  EXPECT_TRUE(main.IIDInInventory.empty());
  EXPECT_TRUE(main.ListItemInQueue.empty());

  event.DoneTasks.push_back("101_1_1");
  EXPECT_TRUE(event.IsDoneTask("101_1_1"));
  EXPECT_FALSE(main.IsDoneTask("101_1_1"));
}

TEST(BoardStateTest, AFullBoardTakesNoMoreItems) {
  platform::SequentialGuidSource guids;
  GameDataEvent event;
  for (int cell = 0; cell < rules::kBoardCells; ++cell) ASSERT_TRUE(event.PutItem("101_1_1", guids));
  // The refusal is a null item, and the board's list does not grow.
  EXPECT_EQ(event.PutItem("101_1_1", guids), nullptr);
  EXPECT_EQ(event.IIDOnBoard.size(), static_cast<std::size_t>(rules::kBoardCells));
}

}  // namespace
}  // namespace lumidell
