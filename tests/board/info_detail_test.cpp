// The information bar: what it offers for each kind of item, the sale with its confirmation and
// undo, the speed-ups and their shared cooldown, and rewarded videos that answer late.

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "tests/board/panel_rig.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;
using Names = std::vector<std::string>;

// Fills the information bar with item records, presses its buttons and checks the buttons, texts,
// currency, records and events that result. SetUpData is the entry point: it chooses the buttons
// and prices for one record, and the click handlers then act on that record. Some state outlives a
// fill: a sale that can still be undone, the video cooldown kept in the game data, and a video
// request still waiting for its answer. Tests that sell, undo or destroy an item first place it
// with Build, while those that only look at the bar can use Loose records.
class InfoDetailTest : public PanelRig {};

// One row of the fill table. A row names only what differs from the defaults, which describe an
// item with stock, both gates open and a video ready.
struct FillCase {
  const char* name;
  std::string id;
  S status = S::NONE;
  int stock = 1;       // CurrentItemCandrop
  int autoStock = 1;   // CurrentSubTypeItemCandrop
  double elapsed = 0;  // seconds since the drop / chest / automatic stamp
  // 0 is a closed chest, 1 one that is opening and 2 an opened one.
  int unlockStart = 0;
  // Puts a foreign instance id into CurrentUnlockChest, which withdraws the open button from a
  // closed chest.
  bool otherChestOpening = false;
  bool sellGate = true;  // "0_1_9" done
  bool gemGate = true;   // "0_1_4" done
  bool videoReady = true;
  // Compared as a whole list, so an unexpected extra button fails the row just as a missing one
  // does.
  Names shown;
  // An empty price is not compared, so a row without that button makes no claim about the label's
  // text.
  std::string unlockPrice = "";
  std::string speedUpPrice = "";
  std::string sellPrice = "";
};

TEST_F(InfoDetailTest, FillShowsTheButtonsAndPricesOfEachKindOfItem) {
  // A speed-up costs the share of time left times the full price: 30 gems with 1800 of 3600 s left
  // is 15, 12 gems with 900 of 1800 s left is 6, and 10 gems with 300 of 600 s left is 5. The sell
  // gate governs both sell buttons. The gem gate hides only the gem speed-up, so a producer still
  // offers the video, while an opening chest, which has no video, is left with the detail button
  // alone.
  const FillCase cases[] = {
      {.name = "ordinary item, sale open", .id = "90_1_1", .shown = {"BtnInfoDetail", "BtnSell2"}, .sellPrice = "5"},
      {.name = "ordinary item before the sale opens", .id = "90_1_1", .sellGate = false, .shown = {"BtnInfoDetail"}},
      {.name = "producer of type 3 sells on the producers' button",
       .id = "94_3_1",
       .shown = {"BtnInfoDetail", "BtnSell"},
       .sellPrice = "7"},
      {.name = "bubble, Cost 60: 2 gems or a video",
       .id = "90_1_1",
       .status = S::DOUBLE_BUBBLE,
       .shown = {"BtnInfoDetail", "btnUnlock", "btnUnlockBubbleAds"},
       .unlockPrice = "2"},
      {.name = "bubble, Cost 100: no video, 4 gems",
       .id = "95_1_1",
       .status = S::DOUBLE_BUBBLE,
       .shown = {"BtnInfoDetail", "btnUnlock"},
       .unlockPrice = "4"},
      {.name = "bubble, no video ready",
       .id = "90_1_1",
       .status = S::DOUBLE_BUBBLE,
       .videoReady = false,
       .shown = {"BtnInfoDetail", "btnUnlock"},
       .unlockPrice = "2"},
      {.name = "bubble, Cost 24: 1 gem",
       .id = "90_1_2",
       .status = S::DOUBLE_BUBBLE,
       .shown = {"BtnInfoDetail", "btnUnlock", "btnUnlockBubbleAds"},
       .unlockPrice = "1"},
      {.name = "cobweb, Cost 60: 14 gems, nothing else",
       .id = "90_1_1",
       .status = S::COBWEBBED,
       .shown = {"btnUnlock"},
       .unlockPrice = "14"},
      {.name = "cobweb, Cost 24: 1 gem",
       .id = "90_1_2",
       .status = S::COBWEBBED,
       .shown = {"btnUnlock"},
       .unlockPrice = "1"},
      {.name = "empty producer, 1800 s of 3600 left at 30 gems: 15",
       .id = "91_2_1",
       .stock = 0,
       .elapsed = 1800,
       .shown = {"BtnInfoDetail", "BtnSell", "BtnSpeedUp", "BtnSpeedUpAds"},
       .speedUpPrice = "15",
       .sellPrice = "10"},
      {.name = "empty producer before 0_1_4: the video only",
       .id = "91_2_1",
       .stock = 0,
       .elapsed = 1800,
       .sellGate = false,
       .gemGate = false,
       .shown = {"BtnInfoDetail", "BtnSpeedUpAds"}},
      {.name = "empty producer, no video ready",
       .id = "91_2_1",
       .stock = 0,
       .elapsed = 1800,
       .sellGate = false,
       .videoReady = false,
       .shown = {"BtnInfoDetail", "BtnSpeedUp"},
       .speedUpPrice = "15"},
      {.name = "empty producer whose clock ran out costs 1, never less",
       .id = "91_2_1",
       .stock = 0,
       .elapsed = 9000,
       .sellGate = false,
       .shown = {"BtnInfoDetail", "BtnSpeedUp", "BtnSpeedUpAds"},
       .speedUpPrice = "1"},
      {.name = "producer with stock", .id = "91_2_1", .stock = 3, .sellGate = false, .shown = {"BtnInfoDetail"}},
      {.name = "closed chest, none opening", .id = "92_6_1", .shown = {"BtnInfoDetail", "BtnOpenChest"}},
      {.name = "closed chest while another opens",
       .id = "92_6_1",
       .otherChestOpening = true,
       .shown = {"BtnInfoDetail"}},
      {.name = "opening chest, 900 s of 1800 in, 12 gems: 6",
       .id = "92_6_1",
       .elapsed = 900,
       .unlockStart = 1,
       .shown = {"BtnInfoDetail", "BtnSpeedUp"},
       .speedUpPrice = "6"},
      {.name = "opening chest before 0_1_4",
       .id = "92_6_1",
       .elapsed = 900,
       .unlockStart = 1,
       .gemGate = false,
       .shown = {"BtnInfoDetail"}},
      {.name = "opened chest", .id = "92_6_1", .unlockStart = 2, .shown = {"BtnInfoDetail"}},
      {.name = "empty automatic dropper, 300 s of 600 in, 10 gems: 5",
       .id = "93_1_1",
       .autoStock = 0,
       .elapsed = 300,
       .shown = {"BtnInfoDetail", "BtnSell2", "BtnSpeedUp", "BtnSpeedUpAds"},
       .speedUpPrice = "5",
       .sellPrice = "8"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one game data, so the tasks done for the previous row's gates must go before
    // this row opens its own.
    data->GetGameData().DoneTasks.clear();
    OpenGates(c.sellGate, c.gemGate);
    ads.ready = c.videoReady;
    data->GetGameData().CurrentUnlockChest = c.otherChestOpening ? "another chest" : "";
    ItemRef record = Loose(c.id, c.status);
    record->CurrentItemCandrop = c.stock;
    record->CurrentSubTypeItemCandrop = c.autoStock;
    // Both clocks get the same age, so one elapsed value serves producers, chests and automatic
    // droppers alike. The stock fields decide which of them counts as empty.
    record->DropItemTimeStamp = Now() - c.elapsed;
    record->SubTypeDropTimeStamp = Now() - c.elapsed;
    record->UnlockStart = c.unlockStart;

    bar->SetUpData(record);

    EXPECT_EQ(ShownButtons(), c.shown);
    EXPECT_TRUE(bar->Info->activeSelf());
    EXPECT_FALSE(bar->IntroduceText->activeSelf());
    if (!c.unlockPrice.empty()) {
      EXPECT_EQ(TextOf(bar->txtUnlockCost), c.unlockPrice);
    }
    if (!c.speedUpPrice.empty()) {
      EXPECT_EQ(TextOf(bar->txtSpeedUpCost), c.speedUpPrice);
    }
    if (!c.sellPrice.empty()) {
      // Each sell button has its own price label. Both are filled, whichever of the two buttons
      // the item shows.
      EXPECT_EQ(TextOf(bar->txtSellPreice), c.sellPrice);
      EXPECT_EQ(TextOf(bar->txtSellPreice1), c.sellPrice);
    }
  }
}

TEST_F(InfoDetailTest, DescriptionsAndLabelsFollowTheItem) {
  OpenGates(true, true);
  ItemRef stocked = Loose("91_2_1");
  // The stock picks the second description line: with 2 left the item can drop, with 0 it is
  // recharging and the speed-up button gets the recharge title.
  stocked->CurrentItemCandrop = 2;
  bar->SetUpData(stocked);
  EXPECT_EQ(TextOf(bar->txtInfoName), "name_91_2_1");
  EXPECT_EQ(TextOf(bar->txtInfoDes), "des_91_2_1\ntxt_info_can_drop\ntxt_info_can_merge");

  ItemRef empty = Loose("91_2_1");
  empty->CurrentItemCandrop = 0;
  bar->SetUpData(empty);
  EXPECT_EQ(TextOf(bar->txtInfoDes), "des_91_2_1\ntxt_info_recharge\ntxt_info_can_merge");
  EXPECT_EQ(TextOf(bar->txtBtnSpeedUpTitle), "txt_Recharge");

  // Any id other than the chest's own means another chest is opening, so the description explains
  // the limit of one.
  data->GetGameData().CurrentUnlockChest = "another chest";
  bar->SetUpData(Loose("92_6_1"));
  EXPECT_EQ(TextOf(bar->txtInfoDes), "txt_info_open_1_chest\ntxt_info_cannot_merge");
  data->GetGameData().CurrentUnlockChest = "";
  bar->SetUpData(Loose("92_6_1"));
  // The chest's opening time of 1800 s, written in minutes.
  EXPECT_EQ(TextOf(bar->txtOpenTime), "30 min");

  bar->SetUpData(Loose("90_1_1", S::COBWEBBED));
  EXPECT_EQ(TextOf(bar->txtInfoDes), "des_90_1_1\ntxt_info_cowebb\ntxt_info_cowebb_can_merge");
  EXPECT_EQ(TextOf(bar->txtbtnUnlockCooldown), "txt_Unlock");

  // A null record is valid input: it empties the bar, brings back the introduction text and hides
  // the buttons.
  bar->SetUpData(nullptr);
  EXPECT_TRUE(bar->IntroduceText->activeSelf());
  EXPECT_FALSE(bar->Info->activeSelf());
  EXPECT_EQ(ShownButtons(), Names{});
}

TEST_F(InfoDetailTest, PricesAndVideoFactors) {
  struct PriceCase {
    double elapsed;
    int period;
    int speedUpCost;
    int price;
  } prices[] = {
      {1800, 3600, 30, 15},   // the worked example
      {3590, 3600, 30, 1},    // 0.08 truncates to 0, raised to 1
      {5000, 3600, 30, 1},    // a period already over never pays out
      {-3600, 3600, 30, 60},  // a stamp in the future: twice the time left
      {0, 0, 30, 1},          // a definition without a period
  };
  // With now fixed at 10000, the price is (period - elapsed) / period * speedUpCost, truncated and
  // raised to at least 1. A stamp 3600 s ahead leaves 7200 s of a 3600 s period, so 30 gems become
  // 60: the full price is no upper limit. A period of 0 has to be caught before it is used as a
  // divisor.
  for (const PriceCase& c : prices) {
    EXPECT_EQ(InfoDetailController::SpeedUpPrice(10000.0, 10000.0 - c.elapsed, c.period, c.speedUpCost), c.price)
        << c.elapsed << " of " << c.period;
  }
  // The factor is the part of the period that a video skips, and it shrinks as the gem price
  // rises. 20 and 40 both belong to the middle step, so 19 and 41 test its two edges.
  EXPECT_FLOAT_EQ(InfoDetailController::VideoSpeedUpFactor(19), 0.25f);
  EXPECT_FLOAT_EQ(InfoDetailController::VideoSpeedUpFactor(20), 0.166f);
  EXPECT_FLOAT_EQ(InfoDetailController::VideoSpeedUpFactor(40), 0.166f);
  EXPECT_FLOAT_EQ(InfoDetailController::VideoSpeedUpFactor(41), 0.125f);
}

TEST_F(InfoDetailTest, SaleConfirmedThenUndoneBringsTheSameRecordBack) {
  OpenGates(true, false);
  Build({{"90_1_1", {2, 3}}});
  ItemRef record = RecordAt(2, 3);
  // Kept as a separate copy, so the check after the undo compares against the id from before the
  // sale.
  const std::string instance = record->InstanceID;
  data->SetGold(100);
  bar->SetUpData(record);

  // Through the bar's own buttons, by the names a scripted play finds them under.
  Click(bar->BtnSell2);
  // The confirm button takes the place of the sell button, and its label starts the countdown at 5
  // s.
  EXPECT_EQ(ShownButtons(), Names({"BtnInfoDetail", "BtnSellConfirm"}));
  EXPECT_EQ(TextOf(bar->txtBtnSellConfirmCooldown), "txt_Yes (5s)");
  Click(bar->BtnSellConfirm);
  // The price of 5 is paid on confirmation, 100 + 5 = 105, and this event goes out at once. The
  // other earn event waits for the next fill, when the sale is known to have been kept.
  EXPECT_EQ(data->Gold(), 105);
  EXPECT_EQ(RecordAt(2, 3), nullptr);
  EXPECT_TRUE(bar->UndoSell->activeSelf());
  EXPECT_EQ(ShownButtons(), Names({"BtnUndo"}));
  EXPECT_EQ(Events("game_play_sell_item_coin_earn"), 1);

  Click(bar->BtnUndo);
  // Lets the item settle in its slot before the board is compared with the save.
  Frames(40);
  EXPECT_EQ(data->Gold(), 100);
  ASSERT_NE(RecordAt(2, 3), nullptr);
  EXPECT_EQ(RecordAt(2, 3)->InstanceID, instance);
  EXPECT_EQ(Events("coin_spend_undo_sell"), 1);
  ExpectBoardAndSaveAgree();
  bar->SetUpData(nullptr);
  EXPECT_EQ(Events("coin_earn_item_sell"), 0) << "an undone sale sends no second earn event";
}

TEST_F(InfoDetailTest, TheFillAfterAKeptSaleReportsItOnce) {
  OpenGates(true, false);
  Build({{"90_1_1", {2, 3}}});
  bar->SetUpData(RecordAt(2, 3));
  bar->OnBtnSellClick();
  bar->OnBtnConfirmSellClick();
  // The first fill reports the kept sale and clears it, so the second one has nothing left to
  // send.
  bar->SetUpData(nullptr);
  bar->SetUpData(nullptr);
  EXPECT_EQ(Events("coin_earn_item_sell"), 1);
}

TEST_F(InfoDetailTest, UndoFindsAnotherSlotOrTheRewardQueue) {
  OpenGates(true, false);
  Build({{"90_1_1", {2, 3}}});
  // This reference keeps the record alive while it is on neither the board nor the queue, and lets
  // the test recognise it when it returns.
  ItemRef sold = RecordAt(2, 3);
  bar->SetUpData(sold);
  bar->OnBtnSellClick();
  bar->OnBtnConfirmSellClick();
  // Takes the cell the sold item came from, so the undo has to look for another one.
  board->SpawnItemController("3_1_1", Slot(2, 3), Slot(2, 3).GetPosition(), S::NONE);
  Frames(40);

  bar->OnBtnUndoSellClick();
  Frames(40);
  // The point is optional, so it must be known to be set before the next lines read it.
  ASSERT_TRUE(sold->Point);
  EXPECT_NE(*sold->Point, Point(2, 3)) << "the origin is taken: another free slot";
  EXPECT_EQ(RecordAt(sold->Point->X, sold->Point->Y), sold);
  ExpectBoardAndSaveAgree();

  // Now sell it again and fill every slot before the undo.
  bar->SetUpData(sold);
  bar->OnBtnSellClick();
  bar->OnBtnConfirmSellClick();
  for (int index : board->FreeIndices()) {
    board->SpawnItemController("3_1_1", Slot(Point(index).X, Point(index).Y), {}, S::NONE);
  }
  Frames(40);
  // The queue is the last resort, so the undo reaches it only if not one slot is free.
  ASSERT_TRUE(board->FreeIndices().empty());
  bar->OnBtnUndoSellClick();
  const auto& queue = data->GetGameData().ListItemInQueue;
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.back(), sold);
  EXPECT_TRUE(bar->IntroduceText->activeSelf()) << "the bar is cleared";
}

TEST_F(InfoDetailTest, UndoNeverLeavesTheCoinsBelowZero) {
  OpenGates(true, false);
  Build({{"90_1_1", {2, 3}}});
  bar->SetUpData(RecordAt(2, 3));
  // The sale brings 0 + 5 = 5 coins. With only 2 of them left, taking back the price would end at
  // -3, so the undo has to be refused as a whole: no coins taken, no item returned, no event sent.
  data->SetGold(0);
  bar->OnBtnSellClick();
  bar->OnBtnConfirmSellClick();
  data->SetGold(2);  // three of the five coins were spent meanwhile

  bar->OnBtnUndoSellClick();
  EXPECT_EQ(data->Gold(), 2);
  EXPECT_EQ(RecordAt(2, 3), nullptr) << "the item stays sold";
  EXPECT_EQ(screen.toasts, std::vector<std::string>{"txt_undo_sell_no_coin"});
  EXPECT_TRUE(bar->BtnUndo->activeSelf()) << "the undo may be tried again";
  EXPECT_EQ(Events("coin_spend_undo_sell"), 0);
}

TEST_F(InfoDetailTest, ConfirmationRunsOutAfterFiveTicks) {
  OpenGates(true, false);
  // The two ids use different sell buttons, so the run shows that the timeout restores the one the
  // fill had chosen and not a fixed one.
  for (const char* id : {"90_1_1", "94_3_1"}) {
    SCOPED_TRACE(id);
    bar->SetUpData(Loose(id));
    bar->OnBtnSellClick();
    // Four ticks leave the confirmation at its last second, and the fifth ends it.
    Tick(4);
    EXPECT_TRUE(bar->BtnSellConfirm->activeSelf());
    Tick(1);
    EXPECT_FALSE(bar->BtnSellConfirm->activeSelf());
    EXPECT_EQ(TextOf(bar->txtBtnSellConfirmCooldown), "txt_Yes (0s)");
    // The sell button the fill chose comes back.
    const Names back =
        std::string(id) == "94_3_1" ? Names{"BtnInfoDetail", "BtnSell"} : Names{"BtnInfoDetail", "BtnSell2"};
    EXPECT_EQ(ShownButtons(), back);
  }
}

TEST_F(InfoDetailTest, GemSpeedUpsRefillAndTooFewGemsOpenTheShop) {
  OpenGates(false, true);
  Build({{"91_2_1", {1, 1}}, {"92_6_1", {2, 2}}});
  ItemRef producer = RecordAt(1, 1);
  producer->CurrentItemCandrop = 0;
  producer->DropItemTimeStamp = Now() - 1800;
  // 10 gems are fewer than the price of 15, so the click only opens the shop. Neither the gems nor
  // the empty stock may change.
  data->SetGem(10);
  bar->SetUpData(producer);
  ASSERT_EQ(bar->Cost, 15);
  bar->OnBtnSpeedUpClick();
  EXPECT_EQ(screen.shops, std::vector<int>{6});
  EXPECT_EQ(data->Gem(), 10);
  EXPECT_EQ(producer->CurrentItemCandrop, 0);

  data->SetGem(20);
  // The bar still holds the same record and price, so the button works again without a new fill:
  // 20 - 15 = 5.
  bar->OnBtnSpeedUpClick();
  EXPECT_EQ(data->Gem(), 5);
  EXPECT_EQ(producer->CurrentItemCandrop, 4);
  EXPECT_EQ(producer->Stack, 1);
  EXPECT_DOUBLE_EQ(producer->DropItemTimeStamp, Now());
  EXPECT_EQ(Events("gem_spend_item_recharge"), 1);

  ItemRef chest = RecordAt(2, 2);
  data->SetGem(50);
  bar->SetUpData(chest);
  // Starting the chest stores its id in CurrentUnlockChest, which keeps other chests closed, and
  // the bar refreshes itself to offer the speed-up.
  bar->OnBtnBtnOpenChestClick();
  EXPECT_EQ(chest->UnlockStart, 1);
  EXPECT_EQ(data->GetGameData().CurrentUnlockChest, chest->InstanceID);
  EXPECT_EQ(ShownButtons(), Names({"BtnInfoDetail", "BtnSpeedUp"}));
  // No time has passed since the chest began to open, so the full 12 gems are due: 50 - 12 = 38.
  // The chest is finished at once, and its id must be cleared or no other chest could start.
  bar->OnBtnSpeedUpClick();
  EXPECT_EQ(data->Gem(), 38);
  EXPECT_EQ(chest->UnlockStart, 2);
  EXPECT_EQ(chest->CurrentItemCandrop, 3);
  EXPECT_EQ(data->GetGameData().CurrentUnlockChest, "") << "another chest may open now";
}

TEST_F(InfoDetailTest, VideoSpeedUpMovesTheClockAndStartsTheSharedCooldown) {
  OpenGates(false, true);
  Build({{"91_2_1", {1, 1}}, {"93_1_1", {3, 3}}});
  ItemRef producer = RecordAt(1, 1);
  producer->CurrentItemCandrop = 0;
  // Ten minutes into the hour, so the jump of about 598 s does not finish the recharge and its
  // size can be read from the stamp.
  const double stamp = Now() - 600;
  producer->DropItemTimeStamp = stamp;
  bar->SetUpData(producer);
  ASSERT_TRUE(bar->CanShowAds);
  bar->OnBtnSpeedAdsClick();
  EXPECT_EQ(ads.shown, std::vector<std::string>{"Ad_ItemRecharge"});
  // 30 gems: a sixth of the hour (single precision, as the factor is).
  EXPECT_NEAR(producer->DropItemTimeStamp, stamp - 0.166f * 3600, 1e-3);
  // The cooldown's start lies in the game data and not in the producer's record, which is why it
  // also holds for other items.
  EXPECT_DOUBLE_EQ(data->GetGameData().AdsSpeedUpTimeStamp, Now());
  EXPECT_FALSE(bar->ButtonSpeedUpAds->interactable());
  EXPECT_EQ(TextOf(bar->txtSpeedUpAdsCooldown), ToolHelper::GetTextTime(180, true));

  // The automatic dropper's video button shares the cooldown and does not react.
  ItemRef dropper = RecordAt(3, 3);
  dropper->CurrentSubTypeItemCandrop = 0;
  dropper->SubTypeDropTimeStamp = Now();
  // A tick is one second here, so 180 - 30 = 150 s of the cooldown remain.
  Tick(30);
  bar->SetUpData(dropper);
  ASSERT_TRUE(bar->BtnSpeedUpAds->activeSelf());
  EXPECT_FALSE(bar->ButtonSpeedUpAds->interactable());
  EXPECT_EQ(bar->gaiBtnSpeedUpAds->Status, ui::GrayAllImage::kGrey);
  EXPECT_EQ(TextOf(bar->txtSpeedUpAdsCooldown), ToolHelper::GetTextTime(150, true));
  platform::PointerEventData click;
  // Sends the click straight to the button, which has to ignore it while it is not interactable.
  // The count of shown videos therefore stays at 1.
  bar->ButtonSpeedUpAds->OnPointerClick(click);
  EXPECT_EQ(ads.shown.size(), 1u);

  // Together with the 30 ticks above this makes 181 s, just past the 180 s cooldown.
  Tick(151);
  EXPECT_TRUE(bar->ButtonSpeedUpAds->interactable());
  EXPECT_EQ(TextOf(bar->txtSpeedUpAdsCooldown), "txt_Speed_Up");
  EXPECT_EQ(bar->gaiBtnSpeedUpAds->Status, ui::GrayAllImage::kNormal);

  // A cooldown that ends while the bar shows an item without the video button: the button is
  // not grey when it shows again.
  data->GetGameData().AdsSpeedUpTimeStamp = Now();
  bar->SetUpData(dropper);
  ASSERT_EQ(bar->gaiBtnSpeedUpAds->Status, ui::GrayAllImage::kGrey);
  bar->SetUpData(Loose("90_1_1"));
  ASSERT_FALSE(bar->BtnSpeedUpAds->activeInHierarchy());
  // The cooldown runs out while the video button is hidden, so the grey look has to be removed by
  // the time the button shows again.
  Tick(181);
  bar->SetUpData(dropper);
  ASSERT_TRUE(bar->BtnSpeedUpAds->activeInHierarchy());
  // Looks at the material of each image under the button, because the status alone would not show
  // a part that stayed grey.
  for (const platform::Image* image : bar->BtnSpeedUpAds->GetComponentsInChildren<platform::Image>()) {
    EXPECT_EQ(image->material(), platform::UiMaterial::Default) << image->gameObject().name();
  }
}

TEST_F(InfoDetailTest, TheAutomaticDroppersPriceFollowsItsClock) {
  OpenGates(false, true);
  ItemRef dropper = Loose("93_1_1");
  dropper->CurrentSubTypeItemCandrop = 0;
  dropper->SubTypeDropTimeStamp = Now() - 300;
  bar->SetUpData(dropper);
  EXPECT_EQ(TextOf(bar->txtSpeedUpCost), "5");
  // There is no new fill here, so the tick itself must update the price: 300 s left of 600 at 10
  // gems is 5, and 120 s later 180 s left is 3.
  Tick(120);
  EXPECT_EQ(TextOf(bar->txtSpeedUpCost), "3");
}

TEST_F(InfoDetailTest, LateVideoRewardsGoToTheItemThatWasShown) {
  OpenGates(false, true);
  // The answer now waits for Deliver, which lets the test change the shown item between the
  // request and the reward.
  ads.deferred = true;
  Build({{"91_2_1", {1, 1}},
         {"91_2_1", {4, 4}},
         {"90_1_1", {2, 5}, S::DOUBLE_BUBBLE},
         {"90_1_1", {5, 6}, S::DOUBLE_BUBBLE}});
  ItemRef first = RecordAt(1, 1);
  ItemRef second = RecordAt(4, 4);
  for (const ItemRef& r : {first, second}) {
    r->CurrentItemCandrop = 0;
    r->DropItemTimeStamp = Now() - 100;
  }
  const double secondStamp = second->DropItemTimeStamp;
  bar->SetUpData(first);
  bar->OnBtnSpeedAdsClick();
  bar->SetUpData(second);
  ads.Deliver();
  // The video takes 0.166 * 3600, about 598 s, off the wait. The stamp moves from 100 s to roughly
  // 698 s ago, past the 600 s asked for here.
  EXPECT_LT(first->DropItemTimeStamp, Now() - 100 - 500) << "the requested producer moved on";
  EXPECT_DOUBLE_EQ(second->DropItemTimeStamp, secondStamp) << "the one shown at the answer did not";

  ItemRef bubble = RecordAt(2, 5);
  ItemRef other = RecordAt(5, 6);
  bar->SetUpData(bubble);
  bar->OnBtnUnlockAdsClick();
  // Fetched before the answer arrives, so the same controller can be checked for the flag being
  // set now and cleared after the reward.
  auto* watched = dynamic_cast<BaseItemController*>(board->GetItemController(bubble->InstanceID));
  ASSERT_NE(watched, nullptr);
  EXPECT_TRUE(watched->WatchingAdsBubble) << "the bubble waits while the video plays";
  bar->SetUpData(other);
  ads.Deliver();
  EXPECT_EQ(bubble->ITEM_STATUS, S::NONE);
  EXPECT_EQ(other->ITEM_STATUS, S::DOUBLE_BUBBLE);
  EXPECT_FALSE(watched->WatchingAdsBubble);
  EXPECT_EQ(data->Gem(), 100) << "a video unlock costs no gems";

  // A bubble that is gone by the answer: the reward is dropped, with a line in the log.
  bar->SetUpData(other);
  bar->OnBtnUnlockAdsClick();
  // The bubble leaves the board with its request still open. The test's own reference keeps the
  // record readable, which shows that the late answer did not unlock it.
  board->DestroyItem(other);
  ads.Deliver();
  EXPECT_EQ(other->ITEM_STATUS, S::DOUBLE_BUBBLE);
}

TEST_F(InfoDetailTest, GemUnlocksFreeBubblesAndCobwebs) {
  Build({{"90_1_1", {2, 5}, S::DOUBLE_BUBBLE}, {"90_1_1", {3, 5}, S::COBWEBBED}});
  // One gem short of the cobweb's price of 14, so the shop opens and the cobweb stays.
  data->SetGem(13);
  bar->SetUpData(RecordAt(3, 5));
  bar->OnBtnUnlockClick();
  EXPECT_EQ(screen.shops, std::vector<int>{6});
  EXPECT_EQ(RecordAt(3, 5)->ITEM_STATUS, S::COBWEBBED);

  data->SetGem(16);
  // The same fill is still valid after the refusal, and 16 - 14 = 2 gems remain.
  bar->OnBtnUnlockClick();
  EXPECT_EQ(data->Gem(), 2);
  EXPECT_EQ(RecordAt(3, 5)->ITEM_STATUS, S::NONE);
  EXPECT_EQ(Events("gem_spend_coweb_break"), 1);

  bar->SetUpData(RecordAt(2, 5));
  // The bubble costs exactly the 2 gems that are left, so a balance equal to the price is enough
  // and ends at 0.
  bar->OnBtnUnlockClick();
  EXPECT_EQ(data->Gem(), 0);
  EXPECT_EQ(RecordAt(2, 5)->ITEM_STATUS, S::NONE);
  EXPECT_EQ(Events("gem_spend_bubble_break"), 1);
  EXPECT_EQ(ShownButtons(), Names({"BtnInfoDetail"})) << "the bar shows the freed item";
}

}  // namespace
}  // namespace lumidell::boardtest
