// The configuration texts, each read with its own reader into its table.

#include <gtest/gtest.h>

#include "core/data/config_readers.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"

namespace lumidell {
namespace {

// The rows list is carried through the whole test: the reader adds to what is there, so the counts
// below build on each other, from 0 to 2 to 3.
TEST(ConfigRecordsTest, ItemDataReadsWithTheFullReader) {
  std::vector<std::shared_ptr<ItemDataBase>> rows;
  ASSERT_TRUE(ReadItemData("[]", rows).ok());
  EXPECT_TRUE(rows.empty());

  // Keys in another letter case fill their fields, unknown keys are skipped, absent ones stay
  // as the constructor left them (numbers 0, lists null).
  ASSERT_TRUE(ReadItemData(R"([{"ID":"2_2_1","itemtype":2,"MAXSTACK":3,"NumberDropPerStack":4,"Unknown":1,
                                "DropItem":[{"Key":"1_1_1","Value":"60"}],"MergeID":"0"},
                               null,
                               {"ID":"2_2_2"}])",
                           rows)
                  .ok());
  // Three elements give two rows, so the row after the null moves up and 2_2_2 is found at index
  // 1.
  ASSERT_EQ(rows.size(), 2u) << "the null row is dropped";
  EXPECT_EQ(rows[0]->ItemType, 2);
  // The limit is the stack count times the drops per stack, 3 x 4 = 12. It also shows that
  // MAXSTACK reached its field in spite of its letter case.
  EXPECT_EQ(rows[0]->MaxItemCanDrop(), 12);
  ASSERT_TRUE(rows[0]->DropItem);
  EXPECT_EQ(rows[0]->DropItem->at(0).Key, "1_1_1");
  EXPECT_FALSE(rows[0]->DropItemPoint.has_value());
  EXPECT_FALSE(rows[1]->MergeID.has_value());
  EXPECT_EQ(rows[1]->Cost, 0);

  // A second text is appended; a broken one adds nothing and says which text it was.
  ASSERT_TRUE(ReadItemData(R"([{"ID":"3_1_1"}])", rows).ok());
  EXPECT_EQ(rows.size(), 3u);
  platform::LogCapture log;
  // The first row of this text is sound, yet it isn't kept when the second one fails, so a text is
  // taken whole or not at all. The logged place gives the text's name, the row counted from 0 and
  // the field.
  EXPECT_FALSE(ReadItemData(R"([{"ID":"4_1_1"},{"ItemType":"two"}])", rows).ok());
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_TRUE(log.ContainsFragment("Item_Data: [1].ItemType"));
}

// These readers replace the contents of their target where ReadItemData appends. Each target gets
// its new contents only when the whole text reads well, so a caller can keep using the old values
// after an error.
TEST(ConfigRecordsTest, TablesThatAreReplacedKeepTheirOldRowsOnAFailure) {
  std::vector<int> prices{1};
  ASSERT_TRUE(ReadBuySlot("[0,50,100]", prices).ok());
  EXPECT_EQ(prices, (std::vector<int>{0, 50, 100}));
  EXPECT_FALSE(ReadBuySlot("[0,\"x\"]", prices).ok());
  EXPECT_EQ(prices, (std::vector<int>{0, 50, 100}));

  // Four blank rows stand here beforehand, so a size of 1 after reading proves they were replaced
  // and not added to.
  std::vector<PlayerLevelData> levels(4);
  ASSERT_TRUE(ReadLevelData(R"([{"Level":1,"Exp":10,"Rewards":[{"Key":"Coin","Value":"5"}]}])", levels).ok());
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].Rewards.size(), 1u);

  DoubleBubbleConfig bubbles;
  // The key max is in lower case and still fills Max, unlike in the version data, where the case
  // must match.
  ASSERT_TRUE(ReadDoubleBubbleConfig(R"({"UnlockTaskID":"0_1_9","BasePercent":[1,2,3,4],"max":[9]})", bubbles).ok());
  EXPECT_EQ(bubbles.UnlockTaskID, "0_1_9");
  EXPECT_EQ(bubbles.BasePercent, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(bubbles.Max, (std::vector<int>{9}));
  // An array where an object is expected is an error, and the record read before stays as it was.
  EXPECT_FALSE(ReadDoubleBubbleConfig("[]", bubbles).ok());
  EXPECT_EQ(bubbles.UnlockTaskID, "0_1_9");
}

TEST(ConfigRecordsTest, VersionDataTakesExactKeysOnly) {
  VersionApp version;
  // The constructor sets RateUs to 1, and a text without that key leaves it so, which the check
  // after reading confirms.
  EXPECT_EQ(version.RateUs, 1);
  ASSERT_TRUE(ReadVersionData(R"({"androidVersion":"1.2.3","finaltask":"9_9_9","CheatIDs":["dev1"]})", version).ok());
  EXPECT_EQ(version.androidVersion, "1.2.3");
  EXPECT_FALSE(version.FinalTask.has_value()) << "the engine reader matches keys exactly";
  EXPECT_EQ(version.CheatIDs, (std::vector<std::string>{"dev1"}));
  EXPECT_EQ(version.RateUs, 1);
  EXPECT_FALSE(ReadVersionData("[1]", version).ok());
}

TEST(ConfigRecordsTest, TasksShopRowsAndStartingTexts) {
  std::vector<std::shared_ptr<GameTask>> tasks;
  ASSERT_TRUE(ReadTaskData(R"([{"TaskID":"0_1_1","UnlockRequirements":[{"Key":"0","Value":"0"}],"TaskUnlock":["1_1_2"]},
                               {"TaskID":"0_1_2"}])",
                           tasks)
                  .ok());
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0]->TaskUnlock, (std::vector<std::string>{"1_1_2"}));
  // Absent lists come out in two ways: TaskUnlock has no value at all, while Rewards is an empty
  // list. Code that reads TaskUnlock has to test for a value first.
  EXPECT_FALSE(tasks[1]->TaskUnlock.has_value());
  EXPECT_TRUE(tasks[1]->Rewards.empty());

  std::vector<ShopItemConfig> shop;
  ASSERT_TRUE(ReadShopItemConfig(
                  R"([{"ID":"1_1_3","Cost":[{"Key":"Coin","Value":"40"},{"Key":"Coin","Value":"45"}],"Ads":1}])", shop)
                  .ok());
  // A kind of price that the row doesn't have gives no value, not a price of zero.
  auto gem = shop[0].GetCost("Gem");
  EXPECT_FALSE(gem.has_value());
  auto coin = shop[0].GetCost("Coin");
  ASSERT_TRUE(coin.has_value());
  EXPECT_EQ(coin->Value, "40") << "the first price of that kind";
  coin->Value = "1";
  EXPECT_EQ(shop[0].Cost[0].Value, "40") << "the answer is a copy";

  std::vector<KeyValueMaxLevel> chains;
  ASSERT_TRUE(ReadInfoMaxLevel(R"([{"Key":"1","Value":"1_1_1,1_1_2","Source":"2_2_1"}])", chains).ok());
  // The key is stored as text, and the number comes back as an optional that is read here without
  // a test, because "1" is a number.
  EXPECT_EQ(*chains[0].GetKeyToInt(), 1);

  platform::SequentialGuidSource guids;
  std::vector<ItemRef> board;
  // The text carries no instance IDs. The reader takes one from the given source for each row, in
  // row order, so the first row gets number 1 and the second number 2.
  ASSERT_TRUE(ReadFirstBoardData(R"([{"ID":"1_1_1","Point":{"X":1,"Y":2}},{"ID":"1_1_2"}])", board, guids).ok());
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0]->InstanceID, "00000000000000000000000000000001");
  EXPECT_EQ(board[1]->InstanceID, "00000000000000000000000000000002");
  EXPECT_FALSE(board[1]->Point) << "no cell given";

  std::vector<InitItemIDs> drops;
  ASSERT_TRUE(ReadFirstDropsData(R"([{"ItemIDRoots":"2_2","DropIDs":["1_1_1"]}])", drops).ok());
  EXPECT_EQ(drops[0].DropIDs, (std::vector<std::string>{"1_1_1"}));
}

}  // namespace
}  // namespace lumidell
