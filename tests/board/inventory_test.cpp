// The inventory: what the button accepts, the panel's cells, taking items out with their clocks
// moved on, and buying slots.

#include <gtest/gtest.h>

#include "tests/board/panel_rig.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;

// Runs the inventory button and its panel against a real board and save. The constructor builds
// the panel before the button, because the button is handed the panel it opens. Items get into the
// inventory in two ways: through a drag replayed by StoreByDrag, or as records pushed straight
// into IIDInInventory. Records pushed by hand show up in the cells once OnShow has run, so tests
// that read the cells that way call it first. Cells() then turns the panel's children into short
// names, which lets a test compare contents and order in one step.
class InventoryTest : public PanelRig {
 protected:
  InventoryTest() {
    panel = &board_panels_look::BuildInventoryPanel(*canvas, *board, dataRig.analytics);
    holder = &board_panels_look::BuildInventoryButton(*canvas, *board, *panel, {960.0, 130.0});
    Frames();
  }
  // A drag from a slot released over the inventory button, in the event system's order.
  void StoreByDrag(int x, int y) {
    IItem* item = ItemAt(x, y);
    // A fatal assertion in a helper leaves just the helper, so the calling test would carry on
    // after a failure here.
    ASSERT_NE(item, nullptr);
    platform::PointerEventData e;
    e.position = ScreenOf(x, y);
    // No event system runs here, so the dragged object is filled in by hand.
    e.pointerDrag = item->GetTransform();
    dynamic_cast<platform::IBeginDragHandler*>(item)->OnBeginDrag(e);
    // OnDrop has to come before OnEndDrag: the drop marks the item with IsDropInventory, and the
    // end of the drag reads that mark to store the item instead of placing it in a slot.
    holder->OnDrop(e);
    dynamic_cast<platform::IEndDragHandler*>(item)->OnEndDrag(e);
    Frames(40);
  }
  // Lists the visible cells in child order, which is the order the player sees. "buy" stands for
  // the cell that sells a slot, "empty" for a cell without a record.
  std::vector<std::string> Cells() {
    std::vector<std::string> names;
    GameObject* content = panel->TaskContent.get();
    for (int i = 0; i < content->childCount(); ++i) {
      GameObject* child = content->GetChild(i);
      if (!child->activeSelf()) continue;
      auto* cell = child->GetComponent<InventoryItemController>();
      // The buy cell is itself found as an InventoryItemController, so it has to be recognised
      // first or it would be listed as "empty".
      if (dynamic_cast<InventoryItemBuySlotController*>(cell)) {
        names.push_back("buy");
      } else {
        names.push_back(cell && cell->iid ? cell->iid->ID.value_or("?") : "empty");
      }
    }
    return names;
  }

  InventoryPanelController* panel = nullptr;
  InventoryHolder* holder = nullptr;
};

// The two bubble rows fix the order of the checks: a full inventory is reported whatever the
// item's status, while a bubble is turned down without a toast when there is room.
TEST_F(InventoryTest, WhatTheButtonStores) {
  Build({});
  struct Case {
    const char* name;
    S status;
    int stored;  // items already in the inventory (5 slots)
    bool dragging;
    bool flagged;
    bool toast;
  } cases[] = {
      {"a free item with room", S::NONE, 0, true, true, false},
      {"a free item with the inventory full", S::NONE, 5, true, false, true},
      {"a bubble with room", S::DOUBLE_BUBBLE, 0, true, false, false},
      {"a bubble with the inventory full still hears that it is full", S::DOUBLE_BUBBLE, 5, true, false, true},
      {"nothing being dragged", S::NONE, 0, false, false, false},
  };
  // The items of earlier cases stay on the board, so each case takes the next column.
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& inventory = data->GetGameData().IIDInInventory;
    inventory.clear();
    for (int i = 0; i < c.stored; ++i) inventory.push_back(Record({"3_1_1", {BaseItemController::kInventoryCell, 0}}));
    screen.toasts.clear();
    IItem* item = board->SpawnItemController(Record({"3_1_2", {x, 0}, c.status}), Slot(x, 0), Slot(x, 0).GetPosition());
    Frames(40);
    ++x;
    ASSERT_NE(item, nullptr);
    // Sets the drag state directly. pointerDrag below names the item in the "nothing being
    // dragged" case too, so CurrentMoveItem is what makes the difference there.
    board->CurrentMoveItem = c.dragging ? item : nullptr;
    platform::PointerEventData e;
    e.pointerDrag = item->GetTransform();
    holder->OnDrop(e);
    EXPECT_EQ(dynamic_cast<BaseItemController*>(item)->IsDropInventory, c.flagged);
    EXPECT_EQ(holder->effect->activeSelf(), c.flagged);
    EXPECT_EQ(screen.toasts, c.toast ? std::vector<std::string>{"txt_inventory_no_slot"} : std::vector<std::string>{});
    // No OnEndDrag follows in this test, so the mark and the drag state are taken back by hand.
    item->SetIsDropInventory(false);
    board->CurrentMoveItem.reset();
    Seconds(0.6);
    EXPECT_FALSE(holder->effect->activeSelf()) << "the accept effect goes after half a second";
  }
}

// The items are stored as 5_1_2, 3_1_4, 3_1_4, 3_1_2 and show as 3_1_2, 3_1_4, 3_1_4, 5_1_2. Four
// items in five slots leave one empty cell before the buy cell.
TEST_F(InventoryTest, StoredItemsShowInChainAndLevelOrderWithEqualsInArrivalOrder) {
  Build({{"5_1_2", {0, 0}}, {"3_1_4", {1, 0}}, {"3_1_4", {2, 0}}, {"3_1_2", {3, 0}}});
  // The twins share an ID, so the InstanceID is what tells them apart. Column 1 is stored before
  // column 2, so this one has to come first.
  const std::string firstTwin = RecordAt(1, 0)->InstanceID;
  for (int x = 0; x < 4; ++x) StoreByDrag(x, 0);
  ASSERT_TRUE(OnBoard().empty());
  platform::PointerEventData tap;
  holder->OnPointerClick(tap);
  Frames();
  EXPECT_EQ(holder->gameObject().name(), "BtnInventory");
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "a tap on the button opens the panel";
  EXPECT_EQ(Cells(), (std::vector<std::string>{"3_1_2", "3_1_4", "3_1_4", "5_1_2", "empty", "buy"}));
  auto* twin = panel->TaskContent->GetChild(1)->GetComponent<InventoryItemController>();
  EXPECT_EQ(twin->iid->InstanceID, firstTwin);
}

// The producer last dropped 4000 s ago and was stored 3600 s ago, so 400 s of its recharge had
// run. Moving the stamp on by 3600 leaves it 400 s old again.
TEST_F(InventoryTest, TakingOutMovesTheClocksOnByTheTimeStored) {
  Build({});
  ItemRef producer = Record({"91_2_1", {BaseItemController::kInventoryCell, BaseItemController::kInventoryCell}});
  producer->CurrentItemCandrop = 0;
  producer->DropItemTimeStamp = Now() - 4000;
  producer->SubTypeDropTimeStamp = 0;
  producer->InInventoryTimeStamp = Now() - 3600;
  // Copied now, because taking the item out changes this same record.
  const double stamp = producer->DropItemTimeStamp;
  data->GetGameData().IIDInInventory.push_back(producer);
  data->GetGameData().IIDInInventory.push_back(Record({"3_1_1", {999, 999}}));
  panel->OnShow();
  Frames();
  ASSERT_EQ(Cells(), (std::vector<std::string>{"91_2_1", "3_1_1", "empty", "empty", "empty", "buy"}));

  auto* cell = panel->TaskContent->GetChild(0)->GetComponent<InventoryItemController>();
  cell->OnItemClick();
  Frames(40);
  EXPECT_DOUBLE_EQ(producer->DropItemTimeStamp, stamp + 3600) << "the recharge resumes where it stopped";
  EXPECT_EQ(producer->SubTypeDropTimeStamp, 0) << "a stamp of 0 stays 0";
  ASSERT_TRUE(producer->Point);
  EXPECT_EQ(RecordAt(producer->Point->X, producer->Point->Y), producer);
  EXPECT_EQ(data->GetGameData().IIDInInventory.size(), 1u);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"3_1_1", "empty", "empty", "empty", "empty", "buy"}))
      << "one empty cell more, just before the buy cell";
  ExpectBoardAndSaveAgree();
}

// With every slot bought there is no buy cell: the empty cell a take-out leaves comes last.
TEST_F(InventoryTest, AtTheLastSlotATakeOutLeavesItsEmptyCellLast) {
  Build({});
  data->GetGameData().InventorySlot = InventoryPanelController::kMaxSlots;
  const int slots = InventoryPanelController::kMaxSlots;
  for (int i = 0; i < slots; ++i) data->GetGameData().IIDInInventory.push_back(Record({"3_1_1", {999, 999}}));
  panel->OnShow();
  Frames();
  std::vector<std::string> cells = Cells();
  ASSERT_EQ(cells, std::vector<std::string>(static_cast<std::size_t>(slots), "3_1_1")) << "full, and no buy cell";
  panel->TaskContent->GetChild(0)->GetComponent<InventoryItemController>()->OnItemClick();
  Frames(40);
  std::vector<std::string> expected(static_cast<std::size_t>(slots - 1), "3_1_1");
  expected.push_back("empty");
  EXPECT_EQ(Cells(), expected);
}

TEST_F(InventoryTest, AFullBoardKeepsTheItemStored) {
  std::vector<Placed> all;
  for (int i = 0; i < rules::kBoardCells; ++i) all.push_back({"3_1_1", Point(i)});
  Build(all);
  ItemRef stored = Record({"3_1_2", {999, 999}});
  data->GetGameData().IIDInInventory.push_back(stored);
  // Asks the panel directly, so no cell has to be built. With no free cell on the board the call
  // returns false and the record has to stay in the list.
  EXPECT_FALSE(panel->OnItemClick(stored));
  EXPECT_EQ(data->GetGameData().IIDInInventory.size(), 1u);
}

TEST_F(InventoryTest, SlotsAreBoughtUpToTheLastAndShortCoinsOpenTheShop) {
  GameData& game = data->GetGameData();
  game.InventorySlot = 30;
  game.Gold = 10000;
  panel->OnShow();
  Frames();
  // The price list is indexed by the slots already owned, so entry 30 is the price of slot 31.
  EXPECT_EQ(panel->BuySlotCost, data->BuySlotInventory[30]);
  auto buy = [&] {
    GameObject* content = panel->TaskContent.get();
    // The buy cell is the last child while one is offered; it is looked up afresh for each
    // purchase.
    auto* cell = content->GetChild(content->childCount() - 1)->GetComponent<InventoryItemController>();
    ASSERT_NE(dynamic_cast<InventoryItemBuySlotController*>(cell), nullptr);
    cell->OnItemClick();
    Frames();
  };
  buy();
  EXPECT_EQ(game.InventorySlot, 31);
  EXPECT_EQ(game.Gold, 10000 - data->BuySlotInventory[30]);
  EXPECT_EQ(Events("coin_spend_inventory"), 1);

  // One coin short of the price: the shop opens, and neither the slots nor the coins change.
  game.Gold = data->BuySlotInventory[31] - 1;
  buy();
  EXPECT_EQ(screen.shops, std::vector<int>{5});
  EXPECT_EQ(game.InventorySlot, 31);
  EXPECT_EQ(game.Gold, data->BuySlotInventory[31] - 1);

  // Now the coins match the price exactly, which is enough and leaves 0.
  game.Gold += 1;
  buy();
  EXPECT_EQ(game.InventorySlot, 32);
  EXPECT_EQ(game.Gold, 0);
  EXPECT_EQ(Cells().size(), 32u);
  EXPECT_EQ(Cells().back(), "empty") << "no slot beyond 32 is offered";
  panel->OnBuySlot();
  EXPECT_EQ(game.InventorySlot, 32);
}

TEST_F(InventoryTest, AMissingSlotPriceOffersNoSlot) {
  // Six prices have indices 0 to 5. With 6 slots owned the next price would be entry 6, so no buy
  // cell is made.
  data->BuySlotInventory.resize(6);
  data->GetGameData().InventorySlot = 6;
  panel->OnShow();
  Frames();
  EXPECT_EQ(Cells(), std::vector<std::string>(6, "empty"));
}

TEST_F(InventoryTest, ClosingHidesThePanelAfterItsWait) {
  panel->OnShow();
  Frames();
  panel->OnHide();
  // Still visible after 0.1 s and gone after 0.2 s, so the wait ends between the two.
  Seconds(0.1);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
}  // namespace lumidell::boardtest
