// The board item's clocks and changes, and drags that do not end with a release.

#include <gtest/gtest.h>

#include <cmath>

#include "board/effect_item_controller.h"
#include "board/main_board_link.h"
#include "platform/ui/canvas_group.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;

// Covers what happens to a board item through time and through drags that are cut off. A test puts
// records with chosen time stamps into the save, calls BuildRecords to make the items from them,
// then lets time run or calls the pointer handlers by hand. Records are shared pointers, so
// comparing them shows whether an item kept its record or was given a new one. Most tests end by
// checking that the board and the save still agree.
class ItemBaseTest : public BoardRig {
 protected:
  // Puts a bubble into the save as if it had appeared `age` seconds ago. Call it before
  // BuildRecords, which makes the items from the records. The returned pointer is the saved record
  // itself, not a copy.
  ItemRef Bubble(Point cell, double age) {
    auto record = Record({"3_1_2", cell, S::DOUBLE_BUBBLE});
    record->BubbleTimeStamp = timer->GetUnixTimeStampNow() - age;
    OnBoard().push_back(record);
    return record;
  }
  void BuildRecords() {
    // Builds from the records already in the save, so stamps set by a test beforehand are the ones
    // the items start with.
    board->BuildBoardFromRecords();
    Frames(40);
  }
};

// Three bubbles cover both sides of the limit: one starts at 60 s, one crosses it during the test,
// and one of the same age is held back by its video.
TEST_F(ItemBaseTest, ABubbleTurnsIntoCoinsSixtySecondsAfterItAppeared) {
  const ItemRef young = Bubble({1, 1}, 50.0);
  const ItemRef old = Bubble({2, 2}, 60.0);
  const ItemRef watched = Bubble({3, 3}, 50.0);
  BuildRecords();
  // Set while the bubble is still under 60 s, since after that it would already have changed.
  ItemAt(3, 3)->SetWatchingAdsBubble(true);
  EXPECT_EQ(IdAt(2, 2), "20_4_2") << "exactly 60 s old at set-up: changed at once";
  EXPECT_EQ(RecordAt(1, 1), young);
  Seconds(8.5);
  EXPECT_EQ(RecordAt(1, 1), young) << "59 s old: still a bubble";
  Seconds(2.0);
  // The comparison is by pointer: the coins come as another record, not as the bubble's record
  // with a new ID.
  ASSERT_NE(RecordAt(1, 1), young);
  EXPECT_EQ(IdAt(1, 1), "20_4_2");
  EXPECT_EQ(RecordAt(1, 1)->ITEM_STATUS, S::NONE);
  EXPECT_NE(RecordAt(1, 1)->InstanceID, young->InstanceID) << "a new record";
  EXPECT_EQ(RecordAt(3, 3), watched) << "a bubble whose video plays never expires";
  // The coins made from a bubble count as reached, so chain 20 now stands at level 2.
  EXPECT_EQ(board->GetCurrentUnlockItemLevel(20), 2);
  ExpectBoardAndSaveAgree();
}

TEST_F(ItemBaseTest, AChangeAskedWhileTheBoardIsHiddenWaitsUntilItIsShown) {
  const ItemRef bubble = Bubble({1, 1}, 55.0);
  BuildRecords();
  board->shown = false;
  // 55 s and 10 s make 65 s, past the limit, yet the bubble has to keep its record while the board
  // is hidden.
  Seconds(10.0);
  EXPECT_EQ(RecordAt(1, 1), bubble);
  board->shown = true;
  Seconds(1.5);
  EXPECT_EQ(IdAt(1, 1), "20_4_2");
  ExpectBoardAndSaveAgree();
}

TEST_F(ItemBaseTest, ATimeSkipMovesTheItemClocksBackButNeverABubbles) {
  auto producer = Record({"2_2_1", {0, 0}});
  OnBoard().push_back(producer);
  const ItemRef bubble = Bubble({4, 4}, 10.0);
  BuildRecords();
  // Both stamps are copied before the skip, because the records are changed in place.
  const double producerStamp = producer->DropItemTimeStamp;
  const double bubbleStamp = bubble->BubbleTimeStamp;
  auto* base = dynamic_cast<BaseItemController*>(ItemAt(0, 0));
  const double periodAge = timer->GetUnixTimeStampNow() - producerStamp;
  board->OnUseItemSpeedUp(600);
  // The skip ages the recharge period by 600 s, and the tick it runs at once spends the whole
  // periods that makes: only the remainder is left of the current one.
  const double recharge = data->GetItemDataBase("2_2_1")->StackRecharge;
  // Say the period is 250 s and 1 s of it had passed: the skip makes 601 s, two whole periods are
  // spent, and 101 s remain.
  EXPECT_DOUBLE_EQ(timer->GetUnixTimeStampNow() - producer->DropItemTimeStamp, std::fmod(periodAge + 600.0, recharge));
  // The bubble was 10 s old, so 600 s more would have put it far past its limit.
  EXPECT_EQ(bubble->BubbleTimeStamp, bubbleStamp);
  EXPECT_TRUE(base->effects->IsEffectOn(ITEM_EFFECT::effUseTimeSkip));
  Seconds(0.6);
  EXPECT_FALSE(base->effects->IsEffectOn(ITEM_EFFECT::effUseTimeSkip)) << "shown for 0.5 s";
  EXPECT_EQ(RecordAt(4, 4), bubble) << "the skip did not age the bubble";
  ExpectBoardAndSaveAgree();
}

// The dragged item is over its twin's slot when the board goes, so a normal release would merge
// them. Tearing the board down must not count as a release.
TEST_F(ItemBaseTest, TheBoardGoingMidDragLeavesTheSaveAsItWas) {
  OnBoard().push_back(Record({"3_1_2", {0, 0}}));
  OnBoard().push_back(Record({"3_1_2", {2, 0}}));
  BuildRecords();
  const ItemRef moving = RecordAt(0, 0);
  platform::PointerEventData e;
  e.position = ScreenOf(0, 0);
  dynamic_cast<platform::IBeginDragHandler*>(ItemAt(0, 0))->OnBeginDrag(e);
  dynamic_cast<ItemHolderBase&>(Slot(2, 0)).OnPointerEnter(e);
  // The items go with the canvas, so the checks after this read the save's records and no longer
  // ask for items.
  world.Destroy(*canvas);  // the scene changes
  Frames(40);
  ASSERT_EQ(OnBoard().size(), 2u);
  EXPECT_EQ(OnBoard().front(), moving);
  EXPECT_EQ(*moving->Point, Point(0, 0));
  EXPECT_EQ(OnBoard().back()->ID, "3_1_2") << "no merge happened";
}

// The bubble's change gives the item another record but keeps the item object, so the drag goes on
// with the same pointer and can still be released on a slot.
TEST_F(ItemBaseTest, ABubbleThatTurnsIntoCoinsWhileDraggedStaysInTheDrag) {
  Bubble({0, 0}, 59.5);
  BuildRecords();
  auto* item = dynamic_cast<BaseItemController*>(ItemAt(0, 0));
  platform::PointerEventData e;
  e.position = ScreenOf(0, 0);
  dynamic_cast<platform::IBeginDragHandler*>(item)->OnBeginDrag(e);
  Seconds(1.5);
  ASSERT_EQ(item->GetIngameItemData()->ID, "20_4_2");
  // If the change switched raycasts back on, the item would cover the slots and they would no
  // longer notice the pointer.
  EXPECT_FALSE(item->canvasGroup->blocksRaycasts()) << "the slots under it still hear the pointer";
  EXPECT_TRUE(board->CurrentMoveItem.Is(item));
  dynamic_cast<ItemHolderBase&>(Slot(3, 3)).OnPointerEnter(e);
  dynamic_cast<platform::IEndDragHandler*>(item)->OnEndDrag(e);
  EXPECT_EQ(IdAt(3, 3), "20_4_2");
  ExpectBoardAndSaveAgree();
}

TEST_F(ItemBaseTest, TheDataControllerReachesTheBuiltBoardThroughItsPort) {
  OnBoard().push_back(Record({"3_1_2", {0, 0}}));
  OnBoard().push_back(Record({"24_6_1", {1, 0}}));
  BuildRecords();
  {
    // The link registers itself with the data controller for as long as it lives. The block ends
    // its life early, so the last check can see the port empty again.
    MainBoardLink link(*board);
    ASSERT_EQ(data->MainBoard(), &link);
    EXPECT_TRUE(link.IsBuilt());
    auto* chest = dynamic_cast<BaseItemController*>(ItemAt(1, 0))->effects.get();
    // Switched off first and then on, so neither check can pass just because of the state the
    // chest was built with.
    link.EnableAllChestCanOpen(false);
    EXPECT_FALSE(chest->CanOpenChest->activeSelf());
    link.EnableAllChestCanOpen(true);
    EXPECT_TRUE(chest->CanOpenChest->activeSelf());
    // A finished task hands its item in: the object goes with the record.
    link.DestroyItem(RecordAt(0, 0));
    EXPECT_EQ(RecordAt(0, 0), nullptr);
    EXPECT_TRUE(Slot(0, 0).IsEmptyHolder());
    ExpectBoardAndSaveAgree();
  }
  EXPECT_EQ(data->MainBoard(), nullptr) << "unplugged when it goes";
}

TEST_F(ItemBaseTest, StatusesShowTheirMarksAndTapsFollowThem) {
  data->ListGameCurrentTasks.push_back(std::make_shared<GameTask>());
  // The task is in place before the build and asks for one 5_1_1. The same ID is then placed free
  // and cobwebbed, so status alone decides the mark.
  data->ListGameCurrentTasks.back()->CompleteCondition = {KeyValue("5_1_1", "1")};
  for (const Placed& p : std::vector<Placed>{
           {"3_1_8", {0, 0}}, {"5_1_1", {1, 0}}, {"5_1_1", {2, 0}, S::COBWEBBED}, {"5_1_1", {3, 0}, S::SEAL_CARTON}}) {
    OnBoard().push_back(Record(p));
  }
  BuildRecords();
  auto effectsAt = [&](int x) { return dynamic_cast<BaseItemController*>(ItemAt(x, 0))->effects.get(); };
  EXPECT_TRUE(effectsAt(0)->goMax->activeSelf()) << "MergeID \"0\" shows the max badge";
  EXPECT_TRUE(effectsAt(1)->TaskRequired()) << "a free item a task asks for";
  EXPECT_FALSE(effectsAt(2)->TaskRequired()) << "only free items carry the task mark";
  EXPECT_GT(taskPanel.checks, 0) << "the task panel refreshes its dot";

  auto tap = [&](int x) {
    platform::PointerEventData e;
    dynamic_cast<platform::IPointerClickHandler*>(ItemAt(x, 0))->OnPointerClick(e);
  };
  tap(3);
  EXPECT_FALSE(board->CurrentSelectedItem) << "a carton cannot be selected";
  tap(2);
  EXPECT_EQ(board->CurrentSelectedItem.get(), ItemAt(2, 0)) << "a cobweb can";
  tap(2);
  EXPECT_EQ(board->CurrentSelectedItem.get(), ItemAt(2, 0)) << "its second tap does nothing";
  // Selecting another item has to take the frame off the previous one.
  tap(1);
  EXPECT_FALSE(effectsAt(2)->Selecting->activeSelf());
  EXPECT_TRUE(effectsAt(1)->Selecting->activeSelf());
}

// Each block starts a drag at (0, 0), so the first three have to leave the item there. The block
// that destroys it comes last for that reason.
TEST_F(ItemBaseTest, ADragCutShortEndsWithTheItemInASlot) {
  for (const Placed& p : std::vector<Placed>{{"3_1_2", {0, 0}}, {"3_1_2", {2, 0}}, {"4_1_2", {4, 0}}}) {
    OnBoard().push_back(Record(p));
  }
  BuildRecords();
  // Returns the event so that the release can use the same pointer as the start of the drag.
  auto begin = [&](int x, int pointer) {
    platform::PointerEventData e;
    e.pointerId = pointer;
    e.position = ScreenOf(x, 0);
    dynamic_cast<platform::IBeginDragHandler*>(ItemAt(x, 0))->OnBeginDrag(e);
    return e;
  };
  const ItemRef moving = RecordAt(0, 0);

  {
    SCOPED_TRACE("the board is hidden mid-drag");
    IItem* item = ItemAt(0, 0);
    begin(0, 0);
    ASSERT_EQ(board->CurrentMoveItem.get(), item);
    // Hiding the board ends the drag by itself; no OnEndDrag is sent in this block.
    view->SetActive(false);
    EXPECT_FALSE(board->CurrentMoveItem) << "the hint and the periodic save are not held back";
    EXPECT_EQ(*moving->Point, Point(0, 0)) << "the save keeps the origin cell";
    view->SetActive(true);
    Frames(2);
    EXPECT_EQ(item->GetTransform().parent(), &SlotObject(0, 0));
    ExpectBoardAndSaveAgree();
  }
  {
    SCOPED_TRACE("a second finger");
    IItem* first = ItemAt(0, 0);
    IItem* second = ItemAt(4, 0);
    platform::PointerEventData e = begin(0, 0);
    // A drag is already running, so the second item must neither take over CurrentMoveItem nor
    // leave its slot.
    begin(4, 1);
    EXPECT_EQ(board->CurrentMoveItem.get(), first);
    EXPECT_EQ(second->GetTransform().parent(), &SlotObject(4, 0)) << "the second item stays put";
    dynamic_cast<platform::IEndDragHandler*>(first)->OnEndDrag(e);
    Frames(40);
    ExpectBoardAndSaveAgree();
  }
  {
    SCOPED_TRACE("moves are switched off before the release");
    platform::PointerEventData e = begin(0, 0);
    // The target is now the twin's slot, so the release would merge if moves were still allowed.
    dynamic_cast<ItemHolderBase&>(Slot(2, 0)).OnPointerEnter(e);
    board->SetGlobalMove(false);
    dynamic_cast<platform::IEndDragHandler*>(board->CurrentMoveItem.get())->OnEndDrag(e);
    Frames(40);
    EXPECT_EQ(RecordAt(0, 0), moving) << "home, not merged";
    EXPECT_FALSE(board->CurrentMoveItem);
    EXPECT_TRUE(board->GlobalMove()) << "back on 0.5 s later";
    ExpectBoardAndSaveAgree();
  }
  {
    SCOPED_TRACE("the item is taken off the board mid-drag");
    // Kept from before the drag, since the board no longer holds the item when the late release is
    // sent.
    IItem* item = ItemAt(0, 0);
    platform::PointerEventData e = begin(0, 0);
    board->DestroyItem(moving);
    EXPECT_FALSE(board->CurrentMoveItem);
    // The release arrives after the record has gone, and it must not bring the record back or put
    // the item in a slot.
    dynamic_cast<platform::IEndDragHandler*>(item)->OnEndDrag(e);
    Frames(40);
    EXPECT_EQ(RecordAt(0, 0), nullptr);
    ExpectBoardAndSaveAgree();
  }
}

}  // namespace
}  // namespace lumidell::boardtest
