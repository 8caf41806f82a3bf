// The board model: free cells and the ring search, the hint pair, the highest level per chain
// and the first build from the save's records.

#include <gtest/gtest.h>

#include "tests/board/board_rig.h"

namespace lumidell::boardtest {
namespace {

class BoardControllerTest : public BoardRig {
 protected:
  // Records only (no item objects) on every cell but `free`.
  void FillAllBut(const std::vector<Point>& free) {
    board->BuildBoardFromRecords();
    for (int index = 0; index < BoardController::MaxX * BoardController::MaxY; ++index) {
      const Point cell(index);
      if (std::find(free.begin(), free.end(), cell) != free.end()) continue;
      OnBoard().push_back(Record({"3_1_1", cell}));
    }
  }
};

struct RingCase {
  const char* name;
  Point from;
  std::vector<Point> free;
  std::optional<Point> expected;
};

TEST_F(BoardControllerTest, TheRingSearchFindsTheNearestFreeCellInRingOrder) {
  const std::vector<RingCase> cases = {
      {"far corner, ring 8", {0, 0}, {{6, 8}}, Point(6, 8)},
      {"ring 1, second cell", {3, 4}, {{4, 5}, {2, 3}}, Point(4, 5)},
      {"right of the cell comes first", {3, 4}, {{4, 3}, {4, 4}}, Point(4, 4)},
      {"bottom row before closing the ring", {3, 4}, {{4, 3}, {3, 3}}, Point(3, 3)},
      {"ring 1 before ring 2", {3, 4}, {{5, 4}, {2, 3}}, Point(2, 3)},
      {"off-board cells are skipped", {6, 0}, {{5, 0}, {0, 8}}, Point(5, 0)},
      {"the cell itself is never tested", {3, 4}, {{3, 4}, {6, 8}}, Point(6, 8)},
      {"full board", {3, 4}, {}, std::nullopt},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    OnBoard().clear();
    board->isInit = false;
    FillAllBut(c.free);
    IHolder* found = board->GetEmptyItemHolderNearest(c.from);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(board->GetRandomEmptyItemHolder(), nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetPoint(), *c.expected);
  }
}

TEST_F(BoardControllerTest, FreeCellsComeFromTheRecordsNotFromTheSlots) {
  Build({{"3_1_1", {0, 0}}});
  // A record without an item object still takes its cell; a slot showing an item whose record
  // has left does not.
  OnBoard().push_back(Record({"3_1_1", {1, 0}}));
  std::erase(OnBoard(), RecordAt(0, 0));
  const std::vector<int> free = board->FreeIndices();
  EXPECT_NE(std::find(free.begin(), free.end(), Point(0, 0).ToArrayIndex()), free.end());
  EXPECT_EQ(std::find(free.begin(), free.end(), Point(1, 0).ToArrayIndex()), free.end());
  // Off-board cells never take away the cell whose flat index they share ((0, 9) is index 9).
  OnBoard().push_back(Record({"3_1_1", {0, 9}}));
  EXPECT_EQ(board->FreeIndices().size(), free.size());
}

struct HintCase {
  const char* name;
  std::vector<Placed> placed;
  // Cells of the expected pair, in pair order; none when no pair is expected.
  std::optional<std::pair<Point, Point>> pair;
};

TEST_F(BoardControllerTest, TheHintPicksTheBestPairByPriority) {
  using S = ITEM_STATUS;
  const std::vector<HintCase> cases = {
      {"two free items, the one beside a carton first",
       {{"3_1_2", {0, 0}}, {"3_1_2", {4, 4}}, {"4_1_1", {4, 5}, S::SEAL_CARTON}},
       std::pair{Point(4, 4), Point(0, 0)}},
      {"two cobwebs give no pair", {{"3_1_2", {0, 0}, S::COBWEBBED}, {"3_1_2", {2, 2}, S::COBWEBBED}}, std::nullopt},
      {"free item with a cobweb beside a carton scores 2000",
       {{"3_1_2", {0, 0}}, {"3_1_2", {4, 4}, S::COBWEBBED}, {"4_1_1", {4, 5}, S::SEAL_CARTON}},
       std::pair{Point(0, 0), Point(4, 4)}},
      {"equal scores: the group met first wins",
       {{"3_1_2", {0, 0}},
        {"3_1_2", {4, 4}, S::COBWEBBED},
        {"4_1_1", {4, 5}, S::SEAL_CARTON},
        {"5_1_1", {2, 0}},
        {"5_1_1", {2, 2}},
        {"4_1_1", {2, 1}, S::SEAL_CARTON}},
       std::pair{Point(0, 0), Point(4, 4)}},
      {"bubbles, cartons and last levels never pair",
       {{"3_1_2", {0, 0}, S::DOUBLE_BUBBLE},
        {"3_1_2", {1, 0}, S::DOUBLE_BUBBLE},
        {"4_1_1", {2, 0}, S::SEAL_CARTON},
        {"4_1_1", {3, 0}, S::SEAL_CARTON},
        {"3_1_8", {4, 0}},
        {"3_1_8", {5, 0}}},
       std::nullopt},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
    OnBoard().clear();
    board->isInit = false;
    board->icCanMerge1.reset();
    board->icCanMerge2.reset();
    Build(c.placed);
    board->CheckCanMerge();
    if (!c.pair) {
      EXPECT_FALSE(board->icCanMerge1);
      continue;
    }
    ASSERT_TRUE(board->icCanMerge1 && board->icCanMerge2);
    EXPECT_EQ(*board->icCanMerge1->GetIngameItemData()->Point, c.pair->first);
    EXPECT_EQ(*board->icCanMerge2->GetIngameItemData()->Point, c.pair->second);
    EXPECT_EQ(board->ItemDoCanMergeAnimation.size(), 2u) << "both wiggle";
  }
}

TEST_F(BoardControllerTest, AHintStaysUntilAnotherReplacesItAndTheSweepStopsStaleWiggles) {
  Build({{"3_1_2", {0, 0}}, {"3_1_2", {1, 0}}, {"5_1_1", {3, 3}}});
  board->CheckCanMerge();
  ASSERT_TRUE(board->icCanMerge1);
  IItem* first = board->icCanMerge1.get();
  // A partner wiggling under a drag is not in the pair: the sweep stops it, the pair goes on.
  ItemAt(3, 3)->DOCanMergeAnimation();
  board->CheckItemDoCanMergeAnimation();
  EXPECT_EQ(board->ItemDoCanMergeAnimation.size(), 2u);
  // No mergeable group any more: the old pair keeps wiggling.
  board->DestroyItem(RecordAt(1, 0));
  ASSERT_FALSE(board->icCanMerge1) << "removing one of the pair clears it";
  board->icCanMerge1 = first;
  board->CheckCanMerge();
  EXPECT_EQ(board->icCanMerge1.get(), first);
  ExpectBoardAndSaveAgree();
}

TEST_F(BoardControllerTest, TheHighestLevelPerChainOnlyGrows) {
  board->SetCurrentUnlockItemLevel("12_1_5");
  board->SetCurrentUnlockItemLevel("12_1_3");
  board->SetCurrentUnlockItemLevel("7");      // no "_": nothing
  board->SetCurrentUnlockItemLevel("7_1");    // two parts: nothing
  board->SetCurrentUnlockItemLevel("9_x_2");  // the type part is not read
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(12), 5);
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(7), 0);
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(9), 2);
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(40), 0);
  EXPECT_EQ(data->GetGameData().CurrentUnlockItemLevel.size(), 2u) << "the save's own list";

  auto record = Record({"3_1_1", {0, 0}});
  board->AddIngameItemData(record);
  board->AddIngameItemData(record);
  EXPECT_EQ(OnBoard().size(), 1u);
}

TEST_F(BoardControllerTest, TheFirstBuildShowsEveryRecordOnACellOfItsOwnAndLosesNone) {
  // An id without a definition, an off-board cell, two records on one cell.
  Build({{"3_1_1", {0, 0}}, {"999_1_1", {1, 1}}, {"4_1_1", {9, 12}}, {"5_1_1", {2, 2}}, {"6_1_1", {2, 2}}});
  ASSERT_EQ(OnBoard().size(), 5u);
  EXPECT_EQ(IdAt(1, 1), "35_4_1") << "an unknown id becomes the gem item in its own slot";
  EXPECT_EQ(IdAt(2, 2), "5_1_1") << "the first record keeps the shared cell";
  EXPECT_EQ(IdAt(0, 1), "4_1_1") << "the others go to the first free cells";
  EXPECT_EQ(IdAt(0, 2), "6_1_1");
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(35), 1);
  ExpectBoardAndSaveAgree();
}

TEST_F(BoardControllerTest, ARecordThatFindsNoFreeCellWaitsInTheRewardQueue) {
  std::vector<Placed> placed;
  for (int index = 0; index < 63; ++index) placed.push_back({"3_1_1", Point(index)});
  placed.push_back({"4_1_2", {3, 3}});
  Build(placed);
  EXPECT_EQ(OnBoard().size(), 63u);
  ASSERT_EQ(data->GetGameData().ListItemInQueue.size(), 1u);
  EXPECT_EQ(data->GetGameData().ListItemInQueue.front()->ID, "4_1_2");
  ExpectBoardAndSaveAgree();
}

}  // namespace
}  // namespace lumidell::boardtest
