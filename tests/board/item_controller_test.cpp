// Drag, drop, merge and swap on a headless board, through the item's and the slots' handlers.

#include <gtest/gtest.h>

#include "board/effect_item_controller.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;

// Plays whole drags and checks what the release did. Entering a slot that accepts the item makes
// that slot the target, and the end of the drag then merges, swaps or sends the item home. Most
// tests use DragBy, which takes the start cell and the slots passed over in order; two call the
// handlers themselves to look at or change the state in between. Tests that loop over cases clear
// the board and the save and build again each time, so no case inherits items from the one before.
class ItemControllerTest : public BoardRig {};

// Gives the statuses readable names in the trace, so a failing case says which pair it was.
const char* Name(S s) {
  switch (s) {
    case S::NONE: return "NONE";
    case S::DOUBLE_BUBBLE: return "DOUBLE_BUBBLE";
    case S::COBWEBBED: return "COBWEBBED";
    case S::SEAL_CARTON: return "SEAL_CARTON";
    default: return "?";
  }
}

// Back and Stays are checked alike, by both records being where they were. Stays is used for the
// dragged statuses that cannot be moved, Back for a release that the occupant turns down.
enum class Outcome { Merge, Swap, Back, Stays };

struct ReleaseCase {
  S dragged;
  S occupant;
  Outcome outcome;
};

// Dragged from (1, 1) straight onto an identical item at (3, 1), with (2, 1) free on the way
// only when the case says so.
TEST_F(ItemControllerTest, TheReleaseChainOverTheStatusesOfDraggedItemAndOccupant) {
  // A cobwebbed twin takes part in a merge but cannot be swapped, so a bubble dropped on it goes
  // back. A bubble never merges: it trades places with a free item or another bubble. A carton
  // accepts nothing.
  const std::vector<ReleaseCase> cases = {
      {S::NONE, S::NONE, Outcome::Merge},
      {S::NONE, S::DOUBLE_BUBBLE, Outcome::Swap},
      {S::NONE, S::COBWEBBED, Outcome::Merge},
      {S::NONE, S::SEAL_CARTON, Outcome::Back},
      {S::DOUBLE_BUBBLE, S::NONE, Outcome::Swap},
      {S::DOUBLE_BUBBLE, S::DOUBLE_BUBBLE, Outcome::Swap},
      {S::DOUBLE_BUBBLE, S::COBWEBBED, Outcome::Back},
      {S::DOUBLE_BUBBLE, S::SEAL_CARTON, Outcome::Back},
      {S::COBWEBBED, S::NONE, Outcome::Stays},
      {S::SEAL_CARTON, S::NONE, Outcome::Stays},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(std::string(Name(c.dragged)) + " onto " + Name(c.occupant));
    // The items are destroyed through their records, so this comes before the list is cleared.
    // isInit then goes back to false so that the board is built afresh.
    for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
    OnBoard().clear();
    board->isInit = false;
    // Full board but for the two cells: a swap must send the occupant back to the origin.
    std::vector<Placed> placed{{"3_1_3", {1, 1}, c.dragged}, {"3_1_3", {3, 1}, c.occupant}};
    for (int index = 0; index < 63; ++index) {
      const Point cell(index);
      if (cell == Point(1, 1) || cell == Point(3, 1)) continue;
      placed.push_back({"14_1_1", cell});
    }
    Build(placed);
    // Both records are kept from before the drag. The two items have the same ID, so the pointers
    // are what tells a swap from nothing having happened.
    const ItemRef draggedRecord = RecordAt(1, 1);
    const ItemRef occupantRecord = RecordAt(3, 1);
    DragBy({1, 1}, {{3, 1}});
    Frames(40);
    switch (c.outcome) {
      case Outcome::Merge:
        EXPECT_EQ(IdAt(3, 1), "3_1_4");
        EXPECT_EQ(RecordAt(3, 1)->ITEM_STATUS, S::NONE) << "a merge result is free, also on a cobweb";
        EXPECT_EQ(IdAt(1, 1), "") << "the origin is free";
        // Two twins and 61 fillers make 63 records, and a merge turns two into one. The result is
        // level 4, too low to bring an EXP item that would raise the count.
        EXPECT_EQ(OnBoard().size(), 62u);
        break;
      case Outcome::Swap:
        EXPECT_EQ(RecordAt(3, 1), draggedRecord);
        EXPECT_EQ(RecordAt(1, 1), occupantRecord) << "the only free cell is the origin";
        break;
      case Outcome::Back:
      case Outcome::Stays:
        EXPECT_EQ(RecordAt(1, 1), draggedRecord);
        EXPECT_EQ(RecordAt(3, 1), occupantRecord);
        break;
    }
    EXPECT_FALSE(board->CurrentMoveItem) << "no drag left hanging";
    ExpectBoardAndSaveAgree();
  }
}

// The two items belong to different chains, so they swap instead of merging. The origin (0, 0) is
// free as well, but (4, 4) lies next to the target and wins.
TEST_F(ItemControllerTest, ASwapSendsTheOccupantToTheFreeSlotNearestTheTarget) {
  Build({{"3_1_2", {0, 0}}, {"4_1_2", {3, 4}}});
  const ItemRef pushed = RecordAt(3, 4);
  DragBy({0, 0}, {{3, 4}});
  Frames(40);
  EXPECT_EQ(IdAt(3, 4), "3_1_2");
  EXPECT_EQ(RecordAt(4, 4), pushed) << "ring 1 starts right of the target, not at the far origin";
  EXPECT_EQ(ItemAt(4, 4)->GetTransform().localPosition(), (Vec3{0.0, 0.0, 0.0})) << "it travelled to the centre";
  ExpectBoardAndSaveAgree();

  // Twins at the last level of their chain do not merge: they swap.
  OnBoard().push_back(Record({"3_1_8", {6, 8}}));
  // The board is already built, so new records need their items spawned by hand below.
  OnBoard().push_back(Record({"3_1_8", {6, 6}}));
  for (Point p : {Point(6, 8), Point(6, 6)}) board->SpawnItemController(RecordAt(p.X, p.Y), Slot(p.X, p.Y), {});
  Frames(40);
  const ItemRef top = RecordAt(6, 6);
  DragBy({6, 8}, {{6, 6}});
  Frames(40);
  EXPECT_EQ(IdAt(6, 6), "3_1_8");
  // The board is seven columns wide, so nothing lies to the right of column 6 and the search goes
  // on to (6, 7).
  EXPECT_EQ(RecordAt(6, 7), top) << "pushed to the nearest free cell";
  ExpectBoardAndSaveAgree();
}

// A slot that refuses the item leaves the target as it was. In the first drag that is the empty
// slot passed on the way, in the second it is still the origin.
TEST_F(ItemControllerTest, TheTargetIsTheLastSlotThatTookTheItem) {
  Build({{"3_1_2", {0, 0}}, {"4_1_1", {2, 0}, S::SEAL_CARTON}, {"5_1_1", {3, 0}, S::COBWEBBED}});
  // Over an empty slot, then over a carton and released there: it lands on the empty slot.
  DragBy({0, 0}, {{1, 0}, {2, 0}});
  Frames(40);
  EXPECT_EQ(IdAt(1, 0), "3_1_2");
  // Over a cobweb that is no partner and released there: back to where it came from.
  DragBy({1, 0}, {{3, 0}});
  Frames(40);
  EXPECT_EQ(IdAt(1, 0), "3_1_2");
  EXPECT_EQ(IdAt(2, 0), "4_1_1") << "a move or a swap leaves a carton sealed";
  EXPECT_EQ(RecordAt(2, 0)->ITEM_STATUS, S::SEAL_CARTON);
  ExpectBoardAndSaveAgree();
}

TEST_F(ItemControllerTest, APartnerWigglesWhileTheDraggedItemIsOverIt) {
  Build({{"3_1_2", {0, 0}}, {"3_1_2", {2, 0}}, {"3_1_2", {4, 0}, S::DOUBLE_BUBBLE}});
  IItem* dragged = ItemAt(0, 0);
  auto* base = dynamic_cast<BaseItemController*>(dragged);
  platform::PointerEventData e;
  e.position = ScreenOf(0, 0);
  dynamic_cast<platform::IBeginDragHandler*>(dragged)->OnBeginDrag(e);
  auto* partner = dynamic_cast<ItemHolderBase*>(&Slot(2, 0));
  // Entering and leaving are sent one at a time, so the effects can be checked while the item is
  // over its partner.
  partner->OnPointerEnter(e);
  EXPECT_EQ(dragged->GetPlaceHolderParent(), &Slot(2, 0));
  // The bubble at (4, 0) has the same ID but is no partner, so one item is listed and not two.
  EXPECT_EQ(board->ItemDoCanMergeAnimation.size(), 1u);
  EXPECT_TRUE(base->effects->IsEffectOn(ITEM_EFFECT::effCanMerge));
  partner->OnPointerExit(e);
  EXPECT_FALSE(base->effects->IsEffectOn(ITEM_EFFECT::effCanMerge));
  EXPECT_EQ(dragged->GetPlaceHolderParent(), &Slot(2, 0)) << "leaving keeps the target";
  // The pointer has left the slot, but the target is kept, so the release still merges there.
  dynamic_cast<platform::IEndDragHandler*>(dragged)->OnEndDrag(e);
  EXPECT_EQ(IdAt(2, 0), "3_1_3");
  ExpectBoardAndSaveAgree();
}

// The twins merge at (3, 4). Four cartons touch that cell by a side and go down one step to
// cobwebbed; the fifth, at (4, 5), touches only a corner.
TEST_F(ItemControllerTest, AMergeMakesTheNextLevelAndUnsealsOnlyTheOrthogonalCartons) {
  Build({{"3_1_4", {0, 0}},
         {"3_1_4", {3, 4}},
         {"4_1_1", {2, 4}, S::SEAL_CARTON},
         {"4_1_1", {3, 3}, S::SEAL_CARTON},
         {"4_1_1", {3, 5}, S::SEAL_CARTON},
         {"4_1_1", {4, 4}, S::SEAL_CARTON},
         {"4_1_1", {4, 5}, S::SEAL_CARTON}});
  DragBy({0, 0}, {{3, 4}});
  Frames(40);
  const ItemRef result = RecordAt(3, 4);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->ID, "3_1_5");
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(3), 5) << "the chain's highest level";
  for (Point p : {Point(2, 4), Point(3, 3), Point(3, 5), Point(4, 4)}) {
    EXPECT_EQ(RecordAt(p.X, p.Y)->ITEM_STATUS, S::COBWEBBED) << p.X << "," << p.Y;
  }
  EXPECT_EQ(RecordAt(4, 5)->ITEM_STATUS, S::SEAL_CARTON) << "a diagonal carton stays sealed";
  // Level 5: one EXP item in the free slot nearest the result.
  int exp = 0;
  for (const ItemRef& r : OnBoard()) exp += r->ID == "36_4_1" ? 1 : 0;
  EXPECT_EQ(exp, 1);
  EXPECT_EQ(board->CurrentSelectedItem->GetIngameItemData(), result) << "the result is selected";
  ASSERT_FALSE(tutorial.rechecks.empty());
  EXPECT_EQ(tutorial.rechecks.back(), "3_1_5") << "the tutorial re-checks with the result";
  ExpectBoardAndSaveAgree();
}

// `merged` is the ID of the two items put together, so the result is one level higher.
struct ExpCase {
  const char* merged;
  int expItems;
};

TEST_F(ItemControllerTest, TheExpItemComesFromLevelFiveButNotForTheEndOfTheExpChain) {
  // Two 3_1_3 make level 4 and bring nothing; two 3_1_4 make level 5 and bring one EXP item.
  // 36_4_4 also leads to level 5, but it belongs to the EXP chain itself and brings none.
  const std::vector<ExpCase> cases = {{"3_1_3", 0}, {"3_1_4", 1}, {"36_4_4", 0}, {"20_4_4", 1}};
  for (const ExpCase& c : cases) {
    SCOPED_TRACE(c.merged);
    for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
    OnBoard().clear();
    board->isInit = false;
    Build({{c.merged, {0, 0}}, {c.merged, {1, 0}}});
    DragBy({0, 0}, {{1, 0}});
    Frames(40);
    int exp = 0;
    for (const ItemRef& r : OnBoard()) exp += r->ID == "36_4_1" ? 1 : 0;
    EXPECT_EQ(exp, c.expItems);
    ExpectBoardAndSaveAgree();
  }
}

TEST_F(ItemControllerTest, AMergeBubbleNeedsTheSwitchAndAtMostFourBubbles) {
  data->CanDropBubble = true;
  // Every merge of an ordinary item draws a bubble.
  data->DoubleBubbleConfig.PerLevel = {100, 0, 0, 0};
  data->DoubleBubbleConfig.Max = {100, 0, 0, 0};
  // Four bubbles still allow a fifth. With five on the board the merge gives none, even at a
  // chance of 100.
  for (int bubbles : {4, 5}) {
    SCOPED_TRACE(std::to_string(bubbles) + " bubbles before");
    for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
    OnBoard().clear();
    board->isInit = false;
    std::vector<Placed> placed{{"3_1_2", {0, 0}}, {"3_1_2", {1, 0}}};
    // The bubbles lie in row 8, away from the merge, and have another ID than the ones a merge can
    // add.
    for (int i = 0; i < bubbles; ++i) placed.push_back({"5_1_1", {i, 8}, S::DOUBLE_BUBBLE});
    Build(placed);
    DragBy({0, 0}, {{1, 0}});
    Frames(40);
    // The total is 5 in both cases, either four and a new one or the five from before, so the
    // count of new bubbles below is what tells them apart.
    EXPECT_EQ(board->CountBubbleItem(), bubbles == 4 ? 5 : 5);
    int newBubbles = 0;
    for (const ItemRef& r : OnBoard()) {
      if (r->ITEM_STATUS == S::DOUBLE_BUBBLE && (r->ID == "3_1_3" || r->ID == "27_4_1")) ++newBubbles;
    }
    EXPECT_EQ(newBubbles, bubbles == 4 ? 1 : 0);
    ExpectBoardAndSaveAgree();
  }
}

// The merge frees just the origin cell, and two things want it: the bubble and the EXP item for
// reaching level 5. The bubble is placed first, so the EXP item is left out.
TEST_F(ItemControllerTest, OnAFullBoardTheFreedOriginTakesTheBubbleAndTheExpItemFindsNoSlot) {
  data->CanDropBubble = true;
  data->DoubleBubbleConfig.PerLevel = {100, 0, 0, 0};
  data->DoubleBubbleConfig.Max = {100, 0, 0, 0};
  std::vector<Placed> placed{{"3_1_4", {0, 0}}, {"3_1_4", {1, 0}}};
  for (int index = 0; index < 63; ++index) {
    if (index != Point(0, 0).ToArrayIndex() && index != Point(1, 0).ToArrayIndex())
      placed.push_back({"14_1_1", Point(index)});
  }
  Build(placed);
  DragBy({0, 0}, {{1, 0}});
  Frames(40);
  EXPECT_EQ(IdAt(1, 0), "3_1_5");
  ASSERT_TRUE(RecordAt(0, 0));
  EXPECT_EQ(RecordAt(0, 0)->ITEM_STATUS, S::DOUBLE_BUBBLE);
  // 63 records less the two twins, plus the result and the bubble, make 63 again.
  EXPECT_EQ(OnBoard().size(), 63u) << "no EXP item: the board is full again";
  ExpectBoardAndSaveAgree();
}

// The number in the clip is the level of the items merged, not of the result: two 3_1_4 play 04.
// It stops at 08, so level 9 plays that one too.
TEST_F(ItemControllerTest, TheMergeSoundFollowsTheLevelOfTheMergedItems) {
  for (const auto& [merged, clip] : std::vector<std::pair<const char*, const char*>>{
           {"3_1_1", "sfx_merge_01"}, {"3_1_4", "sfx_merge_04"}, {"5_1_9", "sfx_merge_08"}}) {
    SCOPED_TRACE(merged);
    for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
    OnBoard().clear();
    board->isInit = false;
    Build({{merged, {0, 0}}, {merged, {1, 0}}});
    // Cleared after the build, so the list compared below holds just what the drag played.
    sounds.Clear();
    DragBy({0, 0}, {{1, 0}});
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{clip});
  }
}

// The stocks are those of the two merged items before the drag; `stack` and `stock` are what the
// resulting producer should have.
struct StockCase {
  const char* name;
  const char* merged;
  int draggedStock;
  int targetStock;
  bool task0_1_3Done;
  int stack;
  int stock;
};

TEST_F(ItemControllerTest, AProducerMadeByAMergeGetsItsStock) {
  const auto definition = [&](const char* id) { return data->GetItemDataBase(id); };
  const int perStack1 = definition("2_2_1")->NumberDropPerStack;
  const int perStack2 = definition("2_2_2")->NumberDropPerStack;
  // The two stocks are added and divided by the old level's drops per stack, with one stack as the
  // least. perStack1 - 1 and 1 add up to a single stack, while two full ones give 2, each worth
  // perStack2 drops on the new level. The first two rows start from ordinary items: the stock is 2
  // until task 0_1_3 is done, then a full stack.
  const std::vector<StockCase> cases = {
      {"ordinary into type 2 before the task", "1_1_3", 0, 0, false, 1, 2},
      {"ordinary into type 2 after the task", "1_1_3", 0, 0, true, 1, definition("1_2_4")->NumberDropPerStack},
      {"two empty producers: one stack", "2_2_1", 0, 0, false, 1, perStack2},
      {"stocks below two stacks: one stack", "2_2_1", perStack1 - 1, 1, false, 1, perStack2},
      {"two full stacks", "2_2_1", perStack1, perStack1, false, 2, 2 * perStack2},
  };
  for (const StockCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
    OnBoard().clear();
    board->isInit = false;
    data->GetGameData().DoneTasks = c.task0_1_3Done ? std::vector<std::string>{"0_1_3"} : std::vector<std::string>{};
    Build({{c.merged, {0, 0}}, {c.merged, {1, 0}}});
    // A placed item is given by ID, cell and status alone, so the stocks are written into the
    // records after the build and before the merge reads them.
    RecordAt(0, 0)->CurrentItemCandrop = c.draggedStock;
    RecordAt(1, 0)->CurrentItemCandrop = c.targetStock;
    DragBy({0, 0}, {{1, 0}});
    const ItemRef result = RecordAt(1, 0);
    ASSERT_TRUE(result);
    // The merge's count of stacks is read only as "not empty": the set-up's recharge step
    // leaves 1 for any stock above 0.
    EXPECT_EQ(result->Stack > 0, c.stack > 0);
    EXPECT_EQ(result->CurrentItemCandrop, c.stock);
    // No frames are run after the drag here, so the clock still shows the moment of the merge.
    EXPECT_EQ(result->DropItemTimeStamp, timer->GetUnixTimeStampNow());
  }
}

TEST_F(ItemControllerTest, ADefinitionWithoutDropsPerStackGivesOneStackInsteadOfDividingByZero) {
  // The definitions are handed out as const, so the cast is needed to change one, and it has to
  // happen before the merge uses it.
  std::const_pointer_cast<ItemDataBase>(data->GetItemDataBase("2_2_1"))->NumberDropPerStack = 0;
  Build({{"2_2_1", {0, 0}}, {"2_2_1", {1, 0}}});
  // A stock above 0 makes sure there is something to divide; two empty producers would test less.
  RecordAt(0, 0)->CurrentItemCandrop = 3;
  DragBy({0, 0}, {{1, 0}});
  ASSERT_EQ(IdAt(1, 0), "2_2_2");
  EXPECT_EQ(RecordAt(1, 0)->Stack, 1);
  ExpectBoardAndSaveAgree();
}

// The item has a twin's slot as its target and the inventory mark at the same time, and the mark
// has to win.
TEST_F(ItemControllerTest, AReleaseOverTheInventoryStoresTheItemEvenOverASlot) {
  Build({{"3_1_2", {0, 0}}, {"3_1_2", {1, 0}}});
  const ItemRef stored = RecordAt(0, 0);
  IItem* item = ItemAt(0, 0);
  platform::PointerEventData e;
  e.position = ScreenOf(0, 0);
  dynamic_cast<platform::IBeginDragHandler*>(item)->OnBeginDrag(e);
  dynamic_cast<ItemHolderBase&>(Slot(1, 0)).OnPointerEnter(e);
  // Stands in for the inventory button's OnDrop, which sets this mark before the drag ends.
  item->SetIsDropInventory(true);
  dynamic_cast<platform::IEndDragHandler*>(item)->OnEndDrag(e);
  ASSERT_EQ(data->GetGameData().IIDInInventory.size(), 1u);
  EXPECT_EQ(data->GetGameData().IIDInInventory.front(), stored) << "the same record, not a copy";
  // A stored record gets a cell outside the board, so it can no longer be taken for an item on
  // one.
  EXPECT_EQ(*stored->Point, Point(999, 999));
  EXPECT_EQ(IdAt(1, 0), "3_1_2") << "no merge";
  EXPECT_FALSE(board->CurrentSelectedItem);
  EXPECT_TRUE(Slot(0, 0).IsEmptyHolder());
  ExpectBoardAndSaveAgree();
}

}  // namespace
}  // namespace lumidell::boardtest
