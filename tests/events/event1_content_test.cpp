// The packaged texts of event 1, read as a run reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/events/event_rig.h"
#include "tests/events/packaged_run.h"

namespace lumidell::eventtest {
namespace {

// The event tutorial's drills, played on the first board by the rules of the board: they must
// merge, fill the recipe container and make the oven it looks for.
TEST(Event1ContentTest, TheFirstBoardSuitsTheTutorialDrills) {
  EventRig rig;
  PackagedTexts texts;
  EventDataServices services = rig.Services();
  GameEventDataController controller(
      EventDataServices{services.gameData, services.save, texts, services.clock, services.analytics, services.tracking,
                        services.random, services.guids},
      rig.translations);
  ASSERT_TRUE(controller.StartNewEvent(1).ok());
  const GameDataEvent& record = *rig.gameData.CurrentGameEvent;
  EXPECT_EQ(controller.GetCurrentTopTask(), "1_1_1");

  Board board = ReadBoard(controller, record);
  auto at = [&](int x, int y) -> Cell& { return board.at({x, y}); };
  auto merge = [&](std::pair<int, int> from, std::pair<int, int> onto) { Merge(board, controller, from, onto); };
  merge({3, 4}, {3, 3});  // 0002
  merge({3, 3}, {3, 5});  // 0003
  merge({3, 5}, {3, 2});  // 0004

  // 0005 and 0005_2: the producer on (2,2) drops its first two scripted items into the nearest
  // free cells, which are the two the drills left nearest to it.
  std::set<std::pair<int, int>> free;
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 9; ++y) {
      if (!board.count({x, y})) free.insert({x, y});
    }
  }
  EXPECT_EQ(free, (std::set<std::pair<int, int>>{{3, 3}, {3, 4}, {3, 5}}));
  const ItemDataBase* producer = controller.GetItemDataBase(at(2, 2).id);
  ASSERT_NE(producer, nullptr);
  EXPECT_EQ(producer->ItemType, 2);
  ASSERT_EQ(record.ListInitItemIDs.size(), 1u);
  const auto& drops = record.ListInitItemIDs[0].DropIDs;
  ASSERT_GE(drops.size(), 2u);
  EXPECT_EQ(at(2, 2).id.rfind(record.ListInitItemIDs[0].ItemIDRoots.value_or("?") + "_", 0), 0u);
  board[{3, 3}] = Cell{drops[0], ITEM_STATUS::NONE};
  board[{3, 4}] = Cell{drops[1], ITEM_STATUS::NONE};

  merge({3, 4}, {3, 6});  // 0006
  // 0007 to 0009: three drops into the container on (4,6), each into its first free slot that
  // takes it.
  const ItemType8Config* container = controller.GetType8Config(at(4, 6).id);
  ASSERT_NE(container, nullptr);
  std::vector<std::string> slots(3);
  for (auto from : {std::pair{3, 6}, {3, 3}, {3, 2}}) {
    const std::string id = board.at(from).id;
    bool placed = false;
    for (int slot = 0; slot < 3 && !placed; ++slot) {
      const auto* ids = container->SlotIds(slot);
      if (ids && slots[slot].empty() && std::find(ids->begin(), ids->end(), id) != ids->end()) {
        slots[slot] = id;
        placed = true;
      }
    }
    EXPECT_TRUE(placed) << id << " fits no free slot";
  }
  std::string made;
  for (const ItemType8Receipt& recipe : container->Receipts) {
    bool match = true;
    for (std::size_t i = 0; i < recipe.Source.size(); ++i) match = match && slots[i] == recipe.Source[i];
    if (match) {
      made = recipe.Target.value_or("");
      break;
    }
  }
  EXPECT_EQ(made, "1008_9_73") << "0010 waits for this oven";

  // 0011 to 0013: the oven's first bake is what the first event task asks for.
  const ItemDataBase* oven = controller.GetItemDataBase("1008_9_73");
  ASSERT_NE(oven, nullptr);
  EXPECT_EQ(oven->ItemType, 9);
  ASSERT_TRUE(oven->DropItem && !oven->DropItem->empty());
  auto first = controller.GetCurrentTaskData("1_1_1");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->CompleteCondition.size(), 1u);
  EXPECT_EQ(first->CompleteCondition[0].Key, oven->DropItem->front().Key);
  EXPECT_EQ(first->CompleteCondition[0].Value, "1");
}

}  // namespace
}  // namespace lumidell::eventtest
