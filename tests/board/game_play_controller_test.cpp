// The main board's tick (merge hint, periodic saves, energy), its openings and the reward
// queue's button, on the manual clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "board/item_in_queue_controller.h"
#include "core/data/save_file.h"
#include "platform/ui/text.h"
#include "tests/board/main_board_rig.h"

namespace lumidell::boardtest {
namespace {

// Runs the main board on a manual clock and checks what its tick, its openings and its reward
// queue button leave in the save, the display and the scene. OnTick drives the merge hint, the
// periodic save and the energy refill, so tests either call it directly or let time pass with
// Seconds. Saved records must be in the game data before the board opens, because the opening
// builds the item objects from them. QueueButtonTest reuses the fixture and adds shortcuts to the
// queue and its button.
class GamePlayControllerTest : public MainBoardRig {
 protected:
  std::filesystem::path SavePath() const { return dir.path() / SaveFile::kFileName; }
  // Ten ticks; says whether the save file was written during them.
  bool Period() {
    // An old file would make the check below pass without a write, so it goes first.
    std::filesystem::remove(SavePath());
    for (int i = 0; i < 10; ++i) board->OnTick();
    return std::filesystem::exists(SavePath());
  }
  std::size_t Uploads() const { return dataRig.cloud.posted.size(); }
};

TEST_F(GamePlayControllerTest, EveryPeriodWritesTheSaveAndOnlyAHiddenBoardUploadsAfterTheFortyNinth) {
  Open({{"3_1_2", {0, 0}}});
  // Sixty periods take the count well past 49 while the board is shown. The count keeps growing
  // without an upload, which is why the first hidden period can upload straight away.
  for (int period = 1; period <= 60; ++period) {
    SCOPED_TRACE(period);
    ASSERT_TRUE(Period()) << "a long stay on the board keeps writing the file";
    ASSERT_EQ(Uploads(), 0u) << "but uploads nothing while the board stays shown";
  }
  EXPECT_EQ(board->countPostData, 60);
  board->HideGameBoard();
  EXPECT_TRUE(Period());
  EXPECT_EQ(Uploads(), 1u) << "the first period on the room view uploads";
  EXPECT_EQ(board->countPostData, 0) << "and starts the count again";
  // The upload reset the count to 0, so 49 further periods only bring it to 49. The period after
  // them is the one that uploads.
  for (int period = 1; period <= 49; ++period) ASSERT_TRUE(Period());
  EXPECT_EQ(Uploads(), 1u);
  EXPECT_TRUE(Period());
  EXPECT_EQ(Uploads(), 2u) << "on the room view the 50th period uploads at once";
}

TEST_F(GamePlayControllerTest, ADragHoldsBackTheHintAndTheSaveUntilItEnds) {
  data->GetGameData().Tutorials = {"0007"};
  // The two equal items give the hint a pair to find. The third one is dragged, so the pair itself
  // stays in place.
  Open({{"3_1_2", {0, 0}}, {"3_1_2", {2, 0}}, {"4_1_1", {5, 5}}});
  // Line the counters up with a hint and a save that just ran.
  while (board->CheckCanSaveDataTime != 10 || board->CheckCanMergeTime != 5) board->OnTick();
  platform::PointerEventData e;
  e.position = ScreenOf(5, 5);
  IItem* dragged = ItemAt(5, 5);
  dynamic_cast<platform::IBeginDragHandler*>(dragged)->OnBeginDrag(e);
  ASSERT_TRUE(board->CurrentMoveItem);

  // The ticks above may have written a save, which would hide whether the drag really holds the
  // next one back.
  std::filesystem::remove(SavePath());
  // The counters go on falling during the drag, only their work waits: 5 - 12 = -7 and 10 - 12 =
  // -2.
  for (int i = 0; i < 12; ++i) board->OnTick();
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(board->CheckCanMergeTime, -7);
  EXPECT_EQ(board->CheckCanSaveDataTime, -2);
  EXPECT_FALSE(board->icCanMerge1) << "no hint during the drag";

  dynamic_cast<platform::IEndDragHandler*>(dragged)->OnEndDrag(e);
  // Both counters are already below zero, so this single tick runs the hint and the save and sets
  // them back to 5 and 10.
  board->OnTick();
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(board->CheckCanMergeTime, 5);
  EXPECT_EQ(board->CheckCanSaveDataTime, 10);
  EXPECT_TRUE(board->icCanMerge1) << "the hint runs on the first tick after the drag";
}

TEST_F(GamePlayControllerTest, EnergyComesBackOneUnitPerTwoMinutesUpToOneHundred) {
  struct Case {
    const char* name;
    int energy;
    double age;
    int after;
    std::string countdown;
    bool stampIsNow;
  };
  // One unit takes 120 s. An age of 250 s gives two units and 98 + 2 = 100, while 59 s gives none
  // and leaves 120 - 59 = 61 s, shown as 01:01. The stamp moves to now in the rows that gain
  // energy and stays as it was in the others.
  const std::vector<Case> cases = {
      {"98 after 250 s: full, the 10 s left over are dropped", 98, 250, 100, "00:00", true},
      {"99 after 130 s: one unit, the countdown reads zero", 99, 130, 100, "00:00", true},
      {"40 after 59 s: nothing yet, 61 s to go", 40, 59, 40, "01:01", false},
      {"105 from rewards: no regeneration", 105, 5000, 105, "hidden", false},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEnergy(c.energy);
    const double now = timer->GetUnixTimeStampNow();
    const double stamp = now - c.age;
    data->GetGameData().EnergyTimeStamp = stamp;
    board->OnTick();
    EXPECT_EQ(Energy(), c.after);
    EXPECT_EQ(display.countdown, c.countdown);
    EXPECT_DOUBLE_EQ(data->GetGameData().EnergyTimeStamp, c.stampIsNow ? now : stamp);
    // The tick that fills the energy still writes 00:00, so it takes one more tick to see the
    // countdown hidden.
    if (c.after >= 100) {
      board->OnTick();
      EXPECT_EQ(display.countdown, "hidden") << "hidden from the next tick on";
    }
  }

  // Ten minutes on the game clock: five units.
  SetEnergy(90);
  // 600 s at 120 s per unit is five units, 90 + 5 = 95. The extra half second keeps the end of the
  // wait clear of the last unit's boundary.
  Seconds(600.5);
  EXPECT_EQ(Energy(), 95);
}

// The first opening shows the saved items where they rest, tappable in the same frame, and
// asks the tutorial once for the whole board.
TEST_F(GamePlayControllerTest, TheFirstOpeningPlacesTheSavedItemsAtOnce) {
  for (const Placed& p : std::vector<Placed>{{"3_1_2", {0, 0}}, {"1_2_4", {3, 3}}, {"4_1_1", {6, 8}}}) {
    OnBoard().push_back(Record(p));
  }
  const std::vector<ItemRef> records = OnBoard();
  SyncDataClock();
  const int checks = tutorial.chainListChecks;
  board->InitGameBoard();
  EXPECT_EQ(tutorial.chainListChecks, checks + 1) << "once, not once per item";
  EXPECT_EQ(OnBoard(), records) << "the records stay as listed";
  for (const Placed& p : std::vector<Placed>{{"3_1_2", {0, 0}}, {"1_2_4", {3, 3}}, {"4_1_1", {6, 8}}}) {
    BaseItemController* item = Item(p.cell.X, p.cell.Y);
    ASSERT_NE(item, nullptr) << p.id;
    // No frame has run since the opening, so a zero offset means the item was put in place
    // directly and not moved there over time.
    EXPECT_EQ(item->gameObject().localPosition(), (platform::Vec3{0.0, 0.0, 0.0})) << p.id << " rests in its slot";
    EXPECT_TRUE(item->canTap) << p.id << " takes a tap at once";
  }
  Tap(0, 0);
  EXPECT_EQ(board->CurrentSelectedItem.get(), ItemAt(0, 0));
}

TEST_F(GamePlayControllerTest, OpeningTheBoardAgainOnlyRefreshesIt) {
  Open({{"3_1_2", {0, 0}}, {"1_2_4", {3, 3}}});
  // Holds the object pointers, so the later comparison fails if reopening replaces an item, even
  // by one with the same id.
  const std::vector<IItem*> first = board->LiveItems();
  Tap(0, 0);
  ASSERT_TRUE(board->CurrentSelectedItem);
  const int shopChecks = display.shopChecks;
  board->HideGameBoard();
  EXPECT_FALSE(board->IsInGamePlay());
  board->InitGameBoard();
  EXPECT_TRUE(board->IsInGamePlay());
  EXPECT_EQ(board->LiveItems(), first) << "no new item objects";
  EXPECT_FALSE(board->CurrentSelectedItem);
  EXPECT_EQ(display.shopChecks, shopChecks + 1);
  ExpectBoardAndSaveAgree();
}

TEST_F(GamePlayControllerTest, RegainingFocusPutsADraggedItemBackInItsSlot) {
  Open({{"3_1_2", {1, 1}}, {"4_1_1", {5, 5}}});
  platform::PointerEventData e;
  e.position = ScreenOf(1, 1);
  IItem* dragged = ItemAt(1, 1);
  dynamic_cast<platform::IBeginDragHandler*>(dragged)->OnBeginDrag(e);
  // The drag has to take the item out of its slot first, otherwise the parent check at the end
  // would prove nothing.
  ASSERT_NE(dragged->GetTransform().parent(), &SlotObject(1, 1));
  board->OnApplicationFocus(false);
  EXPECT_TRUE(board->CurrentMoveItem) << "losing focus changes nothing";
  board->OnApplicationFocus(true);
  // Gives the item time to get back to its slot before its parent is checked.
  Frames(40);
  EXPECT_FALSE(board->CurrentMoveItem);
  EXPECT_EQ(dragged->GetTransform().parent(), &SlotObject(1, 1));
  EXPECT_EQ(ItemAt(5, 5)->GetTransform().parent(), &SlotObject(5, 5)) << "items not dragged stay";
  ExpectBoardAndSaveAgree();
}

class QueueButtonTest : public GamePlayControllerTest {
 protected:
  // Null while the board has no queue button. Number and Badge use the result unchecked, so call
  // them only when the button exists.
  ItemInQueueController* Button() {
    GameObject* go = board->goInQueue.get();
    return go ? go->GetComponent<ItemInQueueController>() : nullptr;
  }
  std::string Number() { return Button()->txtNumber->text(); }
  bool Badge() { return Button()->notification->activeSelf(); }
  std::vector<ItemRef>& Queue() { return data->GetGameData().ListItemInQueue; }
};

TEST_F(QueueButtonTest, TheQueueIsPlacedFirstInFirstOutByTappingItsButton) {
  // Three different ids in a known order, so the record on the button tells which one is at the
  // head of the queue.
  for (const char* id : {"3_1_1", "9_1_1", "10_1_1"}) Queue().push_back(Record({id, {0, 0}}));
  const std::vector<ItemRef> queued = Queue();
  EXPECT_EQ(board->goInQueue.get(), nullptr) << "no button before the board is first opened";
  Open();
  ASSERT_NE(Button(), nullptr);
  EXPECT_EQ(board->goInQueue->name(), "goInQueue");
  EXPECT_EQ(board->goInQueue->parent(), display.anchor);
  EXPECT_EQ(Button()->iid, queued[0]);
  EXPECT_EQ(Number(), "3");
  EXPECT_TRUE(Badge());

  // A record that joins while the button shows changes only the number.
  Queue().push_back(Record({"11_1_1", {0, 0}}));
  // The new record goes to the back, so the button keeps the head it already shows and only the
  // count rises from 3 to 4.
  board->InitInQueueItem();
  EXPECT_EQ(Button()->iid, queued[0]);
  EXPECT_EQ(Number(), "4");

  Button()->OnClick();
  Frames(40);
  ASSERT_EQ(OnBoard().size(), 1u);
  EXPECT_EQ(OnBoard()[0], queued[0]) << "the same record, with its identity, joins the board";
  ASSERT_NE(Button(), nullptr);
  EXPECT_EQ(Button()->iid, queued[1]);
  EXPECT_EQ(Number(), "3");
  // Two taps with no frame between them must each place a record, taking the number from 3 to 1.
  // With one record left the badge is hidden, but the button stays.
  Button()->OnClick();
  Button()->OnClick();
  Frames(40);
  EXPECT_EQ(Number(), "1");
  EXPECT_FALSE(Badge());
  Button()->OnClick();
  Frames(40);
  EXPECT_EQ(Button(), nullptr);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(OnBoard().size(), 4u);
  ExpectBoardAndSaveAgree();
}

TEST_F(QueueButtonTest, AFullBoardLeavesTheQueueAsItIs) {
  Queue().push_back(Record({"3_1_1", {0, 0}}));
  // Nothing is left out, so all 63 cells are taken and the tap finds no free one. The record has
  // to stay queued, or the reward would be lost.
  FillAllBut({});
  Open();
  ASSERT_NE(Button(), nullptr);
  Button()->OnClick();
  Frames(5);
  EXPECT_EQ(Queue().size(), 1u);
  EXPECT_NE(Button(), nullptr);
  EXPECT_EQ(OnBoard().size(), 63u);
  // A cell frees up: the same tap places it.
  board->DestroyItem(RecordAt(6, 8));
  // (6, 8) is now the only free cell, so the queued item can land nowhere else.
  Button()->OnClick();
  Frames(40);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(IdAt(6, 8), "3_1_1");
}

}  // namespace
}  // namespace lumidell::boardtest
