// The rules of item definitions and item instances: bubble chances, status gates, recharge and
// the two drop choices.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/data/double_bubble_config.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_data_base.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"

namespace lumidell {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::vector<KeyValue> List(const Pairs& pairs) {
  std::vector<KeyValue> list;
  for (const auto& [k, v] : pairs) list.emplace_back(k, v);
  return list;
}

// A list that is not set gives no pairs, and a null key or value is written as "null" so that it
// cannot pass for an empty text.
Pairs Unlist(const std::optional<std::vector<KeyValue>>& list) {
  Pairs pairs;
  if (list) {
    for (const KeyValue& kv : *list) pairs.emplace_back(kv.Key.value_or("null"), kv.Value.value_or("null"));
  }
  return pairs;
}

// Hands out the given rolls in order and records the ranges asked for.
class ScriptedRolls final : public platform::IRandom {
 public:
  explicit ScriptedRolls(std::deque<int> rolls) : rolls_(std::move(rolls)) {}
  // The range is noted first, even when the script has run out; the lower bound is then the
  // answer, so a case with an empty script still gets a legal roll.
  int Range(int minInclusive, int maxExclusive) override {
    ranges.emplace_back(minInclusive, maxExclusive);
    if (rolls_.empty()) return minInclusive;
    const int roll = rolls_.front();
    rolls_.pop_front();
    return roll;
  }
  float Range(float minInclusive, float) override { return minInclusive; }
  float Value() override { return 0; }

  std::vector<std::pair<int, int>> ranges;

 private:
  std::deque<int> rolls_;
};

TEST(ItemDataBaseTest, DoubleBubblePercent) {
  // Entry n - 1 of each list belongs to item type n. For type 1 at level 3 that gives 10 + 3 x 5 =
  // 25, below its cap of 50; at level 9 it is 55 and gets cut to 50.
  DoubleBubbleConfig config;
  config.BasePercent = {10, 0, 7, 4};
  config.PerLevel = {5, 3, 0, 0};
  config.Max = {50, 15, 0, 0};
  struct Case {
    int itemType, chain, level;
    bool asked;
    int maxForType2;
    int expected;
  };
  // The types follow different rules. Type 1 loses only its base when no task asks for it, type 3
  // gives its base of 7 only when asked and is not held to its Max of 0, and type 4 gives its base
  // of 4 even when not asked, except in chain 36.
  const Case cases[] = {
      {1, 1, 3, true, 15, 25},   // base + level x per level
      {1, 1, 3, false, 15, 15},  // the base only counts for an item a task asks for
      {1, 1, 9, true, 15, 50},   // capped
      {2, 2, 7, true, 15, 15},   // 7 x 3 = 21 capped at 15
      {2, 2, 7, false, 30, 21},  // the argument plays no part
      {2, 2, 7, true, 30, 21},  {3, 3, 4, true, 15, 7},
      {3, 3, 4, false, 15, 0},  {4, 36, 1, true, 15, 0},  // the experience chain never bubbles
      {4, 20, 1, false, 15, 4}, {6, 6, 1, true, 15, 0},
  };
  for (const Case& c : cases) {
    config.Max[1] = c.maxForType2;
    ItemDataBase item;
    item.ItemType = c.itemType;
    item.ItemTypeID = c.chain;
    item.ItemLevel = c.level;
    EXPECT_EQ(item.GetDropDoubleBubblePercent(c.asked, config), c.expected)
        << "type " << c.itemType << " level " << c.level << " asked " << c.asked;
  }

  ItemDataBase item;  // a config without the entries a rule indexes gives 0, not a crash
  item.ItemType = 2;
  item.ItemLevel = 5;
  EXPECT_EQ(item.GetDropDoubleBubblePercent(true, DoubleBubbleConfig{}), 0);
}

TEST(ItemDataBaseTest, ProducersAndStocks) {
  ItemDataBase item;
  item.NumberDropPerStack = 2;
  item.MaxStack = 3;
  item.MaxStackSubType = 4;
  item.DropPerStackSubType = 5;
  EXPECT_EQ(item.MaxItemCanDrop(), 6);
  EXPECT_EQ(item.MaxSubTypeCanDrop(), 20);
  std::vector<int> producers;
  // Trying each type from 0 to 9 also proves the refusals: a type in this range that starts or
  // stops producing changes the list.
  for (int type = 0; type <= 9; ++type) {
    item.ItemType = type;
    if (item.CanDropItem()) producers.push_back(type);
  }
  EXPECT_EQ(producers, (std::vector<int>{2, 3, 5, 7}));
}

TEST(IngameItemDataTest, IdPartsAndStatusGates) {
  struct IdCase {
    std::optional<std::string> id;
    int chain, type, level;
  };
  // These getters are more lenient than ParseItemId, which refuses "3_1": with two parts the chain
  // and type are still read and the missing level is 0. A null id, or parts that are not numbers,
  // read as 0.
  const IdCase ids[] = {
      {"1_2_4", 1, 2, 4}, {"36_4_5", 36, 4, 5}, {"12_3", 12, 3, 0}, {std::nullopt, 0, 0, 0}, {"a_b_c", 0, 0, 0}};
  for (const IdCase& c : ids) {
    IngameItemData item;
    item.ID = c.id;
    EXPECT_EQ(item.GetItemTypeID(), c.chain) << c.id.value_or("null");
    EXPECT_EQ(item.GetItemType(), c.type);
    EXPECT_EQ(item.GetItemLevel(), c.level);
  }

  struct StatusCase {
    ITEM_STATUS status;
    bool move, merge, tap;
  };
  // The three gates are independent: a bubble can move but not merge, a cobwebbed item can merge
  // but not move. A value outside the listed ones closes all three.
  const StatusCase statuses[] = {
      {ITEM_STATUS::NONE, true, true, true},
      {ITEM_STATUS::DOUBLE_BUBBLE, true, false, true},
      {ITEM_STATUS::COBWEBBED, false, true, true},
      {ITEM_STATUS::SEAL_CARTON, false, false, false},
      {ITEM_STATUS::SEAL_TO_NONE, false, false, true},
      {static_cast<ITEM_STATUS>(7), false, false, false},  // a status from a newer save: hands off
  };
  for (const StatusCase& c : statuses) {
    IngameItemData item;
    item.ITEM_STATUS = c.status;
    EXPECT_EQ(item.CanMove(), c.move) << static_cast<int>(c.status);
    EXPECT_EQ(item.CanMerge(), c.merge) << static_cast<int>(c.status);
    EXPECT_EQ(item.CanTap(), c.tap) << static_cast<int>(c.status);
  }
}

TEST(IngameItemDataTest, NewRecordsHaveDistinctGuids) {
  platform::SeededRandom random(7);
  platform::RandomGuidSource guids(random);
  const IngameItemData a(guids);
  const IngameItemData b("1_1_1", std::make_shared<Point>(2, 3), guids);
  EXPECT_TRUE(platform::IsGuid(a.InstanceID));
  EXPECT_TRUE(platform::IsGuid(b.InstanceID));
  EXPECT_NE(a.InstanceID, b.InstanceID);
  EXPECT_EQ(*b.Point, Point(2, 3));
}

TEST(IngameItemDataTest, TapRecharge) {
  struct Case {
    const char* name;
    int recharge, perStack, maxStack;
    int stock;
    double stamp, now;
    int expectedStock;
    double expectedStamp;
    int expectedStack;
  };
  // The stamp moves by whole periods, not to now, so a started period is not lost: 2500 s gives
  // 1000 + 4 x 600 = 3400 and leaves 100 s running. With less than a period gone, or a clock
  // behind the stamp, the stamp stays. Stack is 1 while there is stock and 0 when there is none.
  const Case cases[] = {
      // 2500 s at 600 s a period: 4 periods, 3 fit, the stock caps at 6, all 4 periods are used up.
      {"caps and uses every period", 600, 2, 3, 1, 1000, 3500, 6, 3400, 1},
      {"partial period waits", 600, 2, 3, 0, 1000, 1599, 0, 1000, 0},
      {"clock set back", 600, 2, 3, 0, 5000, 1000, 0, 5000, 0},
      {"no recharge time means one second", 0, 1, 5, 0, 10, 13, 3, 13, 1},
      {"stock above the top is cut", 600, 2, 3, 10, 1000, 1000, 6, 1000, 1},
  };
  for (const Case& c : cases) {
    ItemDataBase definition;
    definition.StackRecharge = c.recharge;
    definition.NumberDropPerStack = c.perStack;
    definition.MaxStack = c.maxStack;
    IngameItemData item;
    item.CurrentItemCandrop = c.stock;
    item.DropItemTimeStamp = c.stamp;
    item.Stack = 1 - c.expectedStack;  // always recomputed
    item.SetCurrentItemCandrop(definition, c.now);
    EXPECT_EQ(item.CurrentItemCandrop, c.expectedStock) << c.name;
    EXPECT_DOUBLE_EQ(item.DropItemTimeStamp, c.expectedStamp) << c.name;
    EXPECT_EQ(item.Stack, c.expectedStack) << c.name;
  }
}

TEST(IngameItemDataTest, AutomaticRecharge) {
  struct Case {
    int stock;
    double stamp, now;
    int expectedStock, expectedStacks;
    double expectedStamp;
  };
  // The first row gives 1 + 2 x 2 = 5, and the stamp stops at 200 so that 50 s carry on.
  // StackSubType counts the periods gone by, not the drops that fit: the second row has room for
  // just one drop, 5 to 6, and still reports 2. A stamp ahead of now changes nothing and reports
  // 0.
  const Case cases[] = {
      {1, 0, 250, 5, 2, 200},  // two periods of 100 s, two drops each
      {5, 0, 250, 6, 2, 200},  // capped at 3 stacks x 2
      {1, 300, 250, 1, 0, 300},
  };
  for (const Case& c : cases) {
    ItemDataBase definition;
    definition.SubTypeRecharge = 100;
    definition.DropPerStackSubType = 2;
    definition.MaxStackSubType = 3;
    IngameItemData item;
    item.CurrentSubTypeItemCandrop = c.stock;
    item.SubTypeDropTimeStamp = c.stamp;
    item.SetCurrentSubTypeItemCandrop(definition, c.now);
    EXPECT_EQ(item.CurrentSubTypeItemCandrop, c.expectedStock);
    EXPECT_EQ(item.StackSubType, c.expectedStacks);
    EXPECT_DOUBLE_EQ(item.SubTypeDropTimeStamp, c.expectedStamp);
  }
}

// One row for either drop choice. The rolls are just the random answers a case needs, so a forced
// pick takes none, and countersAfter is compared after the last pick.
struct DropCase {
  const char* name;
  Pairs starts;                   // the definition's counters
  std::optional<Pairs> counters;  // the record's, before the drop
  Pairs weights;
  std::deque<int> rolls;
  std::vector<std::string> picks;  // one drop per entry
  Pairs countersAfter;
};

// A choice lowers the counters by one, except that an entry picked by force or by its weight
// returns to its start value. A counter found at 0 starts again even if another entry wins: with A
// and B both at 0, B is dropped and A ends at 5 - 1 = 4. The fallback to the first entry resets
// nothing: A goes from 3 to 2.
TEST(IngameItemDataTest, TapDropChoice) {
  const DropCase cases[] = {
      {"counter at 0 forces its item",
       {{"A", "5"}, {"B", "3"}},
       Pairs{{"A", "0"}, {"B", "3"}},
       {{"A", "50"}, {"B", "50"}},
       {},
       {"A"},
       {{"A", "5"}, {"B", "2"}}},
      {"last counter at 0 wins",
       {{"A", "5"}, {"B", "4"}},
       Pairs{{"A", "0"}, {"B", "0"}},
       {{"A", "50"}, {"B", "50"}},
       {},
       {"B"},
       {{"A", "4"}, {"B", "4"}}},
      {"roll past the weights gives the first entry",
       {{"A", "5"}, {"B", "4"}},
       Pairs{{"A", "3"}, {"B", "2"}},
       {{"A", "50"}, {"B", "40"}},
       {95},
       {"A"},
       {{"A", "2"}, {"B", "1"}}},
      {"roll 99 reaches the last weight",
       {{"A", "5"}, {"B", "4"}},
       Pairs{{"A", "3"}, {"B", "2"}},
       {{"A", "60"}, {"B", "39"}},
       {99},
       {"B"},
       {{"A", "2"}, {"B", "4"}}},
      {"missing counters start from the definition",
       {{"A", "5"}, {"B", "3"}},
       std::nullopt,
       {{"A", "50"}, {"B", "50"}},
       {10},
       {"A"},
       {{"A", "5"}, {"B", "2"}}},
      {"counters of another length start over",
       {{"A", "5"}, {"B", "3"}},
       Pairs{{"A", "0"}},
       {{"A", "50"}, {"B", "50"}},
       {60},
       {"B"},
       {{"A", "4"}, {"B", "3"}}},
      // Counters carry over: B is rolled each time until A's counter runs out and forces it.
      {"counters carry over",
       {{"A", "2"}, {"B", "5"}},
       std::nullopt,
       {{"A", "0"}, {"B", "99"}},
       {50, 50},
       {"B", "B", "A"},
       {{"A", "2"}, {"B", "4"}}},
  };
  for (const DropCase& c : cases) {
    ItemDataBase definition;
    definition.DropItem = List(c.weights);
    definition.DropItemPoint = List(c.starts);
    IngameItemData item;
    if (c.counters) item.DropItemPoint = List(*c.counters);
    ScriptedRolls rolls(c.rolls);
    // One record takes the picks in turn, so each drop shapes the next. In the last case A's
    // counter goes 2, 1, 0 over two rolled B's, and the third pick is A without a roll.
    for (const std::string& expected : c.picks) EXPECT_EQ(item.GetItemCanDropID(definition, rolls), expected) << c.name;
    EXPECT_EQ(Unlist(item.DropItemPoint), c.countersAfter) << c.name;
    EXPECT_EQ(Unlist(definition.DropItemPoint), c.starts) << c.name << ": the definition is never changed";
    // The upper bound is exclusive. Weights are added up in order and a roll equal to the final
    // sum still counts, so 60 + 39 = 99 lets a 99 land on B.
    for (const auto& range : rolls.ranges) EXPECT_EQ(range, (std::pair{1, 100})) << "rolls are 1 to 99";
  }
}

TEST(IngameItemDataTest, AutomaticDropChoice) {
  // The counters afterwards show the last choice alone: B starts from 2 each time and ends at 1,
  // however many picks went before. Unlike the tap choice, a roll past the weights does not fall
  // back to the first entry: 95 against 20 + 20 gives an empty id, and both counters still go down
  // by one.
  const DropCase cases[] = {
      // Counters start over at every choice, so only a start value of 0 forces an item.
      {"start value 0 forces every time",
       {{"A", "0"}, {"B", "2"}},
       std::nullopt,
       {{"A", "10"}, {"B", "90"}},
       {},
       {"A", "A", "A"},
       {{"A", "0"}, {"B", "1"}}},
      {"other start values always roll",
       {{"A", "1"}, {"B", "2"}},
       Pairs{{"A", "0"}, {"B", "0"}},
       {{"A", "50"}, {"B", "50"}},
       {70, 20},
       {"B", "A"},
       {{"A", "1"}, {"B", "1"}}},
      {"nothing picked drops nothing",
       {{"A", "1"}, {"B", "2"}},
       std::nullopt,
       {{"A", "20"}, {"B", "20"}},
       {95},
       {""},
       {{"A", "0"}, {"B", "1"}}},
  };
  for (const DropCase& c : cases) {
    ItemDataBase definition;
    definition.SubTypeDrop = List(c.weights);
    definition.SubTypeDropPoint = List(c.starts);
    IngameItemData item;
    if (c.counters) item.SubTypeDropPoint = List(*c.counters);
    ScriptedRolls rolls(c.rolls);
    for (const std::string& expected : c.picks) {
      EXPECT_EQ(item.GetItemSubTypeCanDropID(definition, rolls), expected) << c.name;
    }
    EXPECT_EQ(Unlist(item.SubTypeDropPoint), c.countersAfter) << c.name;
  }
}

TEST(IngameItemDataTest, DropChoiceOnAnEmptyDefinition) {
  // With no entries there is not even a first one to fall back on, so the tap choice gives an
  // empty id as well.
  ItemDataBase definition;  // no tables at all
  IngameItemData item;
  ScriptedRolls rolls({50});
  EXPECT_EQ(item.GetItemCanDropID(definition, rolls), "");
  EXPECT_EQ(item.GetItemSubTypeCanDropID(definition, rolls), "");
}

}  // namespace
}  // namespace lumidell
