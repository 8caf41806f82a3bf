// Producers, chests, automatic droppers and consumables on the main board, on the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "board/item_source_controller.h"
#include "platform/base/log.h"
#include "tests/board/main_board_rig.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;

// Tests push records into the save, open the board and then read the same shared records, so a
// change the board makes to a stock or a stamp is seen directly. Expected numbers come from the
// loaded item definitions.
class ProducerTest : public MainBoardRig {
 protected:
  // A producer record with its stock and a recharge period that started now.
  ItemRef Producer(const std::string& id, Point cell, int stock) {
    ItemRef r = Record({id, cell});
    r->CurrentItemCandrop = stock;
    // One stack is recorded for any stock above zero, even 16; tests that depend on recharging
    // start mostly from an empty producer with stack 0.
    r->Stack = stock > 0 ? 1 : 0;
    r->DropItemTimeStamp = timer->GetUnixTimeStampNow();
    OnBoard().push_back(r);
    return r;
  }
  std::set<std::string> TableOf(const std::string& producerID) {
    std::set<std::string> ids;
    // An item without a drop table gives an empty set, so a lookup of any dropped id then fails.
    // The loop keeps the copy returned by value_or alive.
    for (const KeyValue& kv : data->GetItemDataBase(producerID)->DropItem.value_or(std::vector<KeyValue>{})) {
      ids.insert(kv.Key.value_or(""));
    }
    return ids;
  }
};

TEST_F(ProducerTest, ATapSpendsEnergyAndDropsIntoTheNearestFreeSlotFirstDropsFirst) {
  data->GetGameData().ListInitItemIDs = {InitItemIDs{}};
  // The root "1_2" ties the two scripted drops to the producer 1_2_4 below.
  data->GetGameData().ListInitItemIDs[0].ItemIDRoots = "1_2";
  data->GetGameData().ListInitItemIDs[0].DropIDs = {"9_1_1", "10_1_1"};
  const ItemRef producer = Producer("1_2_4", {3, 4}, 16);
  // Only three cells are free: the two next to the producer are nearer than the corner.
  FillAllBut({{3, 4}, {4, 4}, {3, 5}, {0, 0}});
  Open();
  const int energy = Energy();

  // Four taps make three drops, because the first one only selects. Energy falls by 3 and the
  // stock goes from 16 to 13.
  TapTwice(3, 4);
  Tap(3, 4);
  Tap(3, 4);

  EXPECT_EQ(Energy(), energy - 3);
  EXPECT_EQ(producer->CurrentItemCandrop, 13);
  // Cells 4, 4 and 3, 5 are both one step from the producer and 0, 0 is five away, so the expected
  // order also fixes that 4, 4 wins the tie.
  const std::vector<std::string> dropped = {IdAt(4, 4), IdAt(3, 5), IdAt(0, 0)};
  EXPECT_EQ(dropped[0], "9_1_1") << "the scripted drops come first, in order, nearest slot first";
  EXPECT_EQ(dropped[1], "10_1_1");
  EXPECT_TRUE(TableOf("1_2_4").count(dropped[2])) << "then the weighted table: " << dropped[2];
  EXPECT_TRUE(data->GetGameData().ListInitItemIDs[0].DropIDs.empty()) << "used first drops stay used in the save";
  ExpectBoardAndSaveAgree();
}

TEST_F(ProducerTest, WhoPaysEnergyAndWhatTheDropsLookLike) {
  struct Case {
    const char* name;
    std::string id;
    int energy;
    bool drops;
    S dropStatus;
  };
  // Each row gives the energy before the tap, whether a drop is expected, and the status that drop
  // should have.
  const std::vector<Case> cases = {
      {"type 2 at 0 energy offers energy", "1_2_4", 0, false, S::NONE},
      {"type 2 at 1 energy drops", "1_2_4", 1, true, S::NONE},
      {"type 3 drops free items", "16_3_1", 5, true, S::NONE},
      {"type 5 drops cobwebbed items", "30_5_1", 5, true, S::COBWEBBED},
      {"type 7 drops at 0 energy", "21_7_1", 0, true, S::NONE},
      {"an open chest drops at 0 energy", "23_6_1", 0, true, S::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const ItemRef producer = Producer(c.id, {2, 2}, 3);
    // A chest starts locked; 2 is the opened state, as the chest test further down shows by
    // waiting for it.
    if (c.id == "23_6_1") producer->UnlockStart = 2;
    Open();
    // Set after opening and for each row, since the rig and its energy carry over from one row to
    // the next.
    SetEnergy(c.energy);
    const int offers = display.energyOffers;
    // The two sources that drop for nothing are named here, so their energy must stay as it was
    // even when a drop is made.
    const bool paysEnergy = c.id != "21_7_1" && c.id != "23_6_1";

    TapTwice(2, 2);

    // The producer's own record counts, so a drop makes two. The assertion also guards the use of
    // back() below.
    ASSERT_EQ(OnBoard().size(), c.drops ? 2u : 1u);
    EXPECT_EQ(producer->CurrentItemCandrop, c.drops ? 2 : 3);
    EXPECT_EQ(Energy(), c.drops && paysEnergy ? c.energy - 1 : c.energy);
    // A refused tap adds exactly one energy offer; a successful one adds none.
    EXPECT_EQ(display.energyOffers, offers + (c.drops ? 0 : 1));
    if (c.drops) {
      const ItemRef drop = OnBoard().back();
      EXPECT_EQ(drop->ITEM_STATUS, c.dropStatus);
    }
  }
}

TEST_F(ProducerTest, AFullBoardRefusesADropWithoutSpendingAnything) {
  for (int energy : {0, 50}) {
    SCOPED_TRACE(energy);
    Reset();
    const ItemRef producer = Producer("1_2_4", {3, 4}, 16);
    // Nothing is kept free, yet the producer's cell is passed over because it is already recorded:
    // 62 fillers and the producer make 63.
    FillAllBut({});
    Open();
    SetEnergy(energy);
    platform::LogCapture log;
    const int offers = display.energyOffers;

    TapTwice(3, 4);

    EXPECT_TRUE(log.Contains("DropItemWhenClick no slot"));
    EXPECT_EQ(Energy(), energy);
    EXPECT_EQ(producer->CurrentItemCandrop, 16);
    // The round with 0 energy is the one that proves the order: were energy tested first, the
    // offer count would rise.
    EXPECT_EQ(display.energyOffers, offers) << "the slot test comes before the energy test";
    EXPECT_EQ(OnBoard().size(), 63u);
  }
}

TEST_F(ProducerTest, EachProducerTypeRechargesByItsOwnRule) {
  const double now = timer->GetUnixTimeStampNow();
  // Type 2, empty, closed for five periods of 180 s: capped at four stacks of four, the stamp
  // moved on by all five periods.
  const ItemRef stepped = Producer("1_2_4", {0, 0}, 0);
  // 930 s have passed, which is five whole periods and 30 s. Five stacks of four would be 20, but
  // the cap holds the stock at 16, and the stamp moves on by 900 s to 30 s ago.
  stepped->DropItemTimeStamp = now - 5 * 180 - 30;
  // Type 2 emptied 175 s ago: one stack five seconds later, with the clock shown meanwhile.
  const ItemRef soon = Producer("2_2_1", {2, 0}, 0);
  soon->DropItemTimeStamp = now - 175;
  // Type 3 emptied 10 s before its first period of 900 s ends: refilled whole then.
  const ItemRef whole = Producer("16_3_1", {4, 0}, 0);
  whole->DropItemTimeStamp = now - 890;
  // Type 7 without a period never refills by time, not even at a set-up long after.
  const ItemRef never = Producer("21_7_1", {6, 0}, 2);
  never->DropItemTimeStamp = now - 100000;
  Open();

  EXPECT_EQ(stepped->CurrentItemCandrop, 16);
  EXPECT_DOUBLE_EQ(stepped->DropItemTimeStamp, now - 30);
  EXPECT_EQ(soon->CurrentItemCandrop, 0);
  // One second here and five below take the producer past the five it still needed, so the clock
  // is seen both on and off.
  Seconds(1.0);
  EXPECT_TRUE(Item(2, 0)->effects->Clock->activeSelf()) << "an empty producer shows its clock";

  Seconds(5.0);
  EXPECT_EQ(soon->CurrentItemCandrop, 4);
  EXPECT_FALSE(Item(2, 0)->effects->Clock->activeSelf());
  // Twelve seconds in all have now been run, past the ten that were left of the 900 s period.
  Seconds(6.0);
  EXPECT_EQ(whole->CurrentItemCandrop, 12);
  EXPECT_EQ(never->CurrentItemCandrop, 2);
  // Hiding and opening again runs the set-up a second time, with the stamp still 100000 s old.
  board->HideGameBoard();
  board->InitGameBoard();
  EXPECT_EQ(never->CurrentItemCandrop, 2) << "opening the board again gives nothing for free";
}

// A whole-refill producer past its first period refills on the tick after its last drop; the
// player sees it full on that tick, without opening the board again.
TEST_F(ProducerTest, AWholeRefillShowsOnTheTickThatRefillsIt) {
  const ItemRef whole = Producer("16_3_1", {4, 0}, 1);
  // The 900 s period is already over, but one drop is left, so the refill waits until the stock
  // reaches zero.
  whole->DropItemTimeStamp = timer->GetUnixTimeStampNow() - 1000;
  Open();
  auto canDrop = [&] {
    // The mark counts as shown when its slot in the effects array holds an object.
    return Item(4, 0)->effects->ItemsEffect[static_cast<std::size_t>(ITEM_EFFECT::effCanDrop)].get() != nullptr;
  };
  ASSERT_TRUE(canDrop());
  // The last drop empties it and hides its marks; the tick within the next second refills it.
  TapTwice(4, 0);
  Seconds(1.0);
  EXPECT_EQ(whole->CurrentItemCandrop, 12);
  EXPECT_TRUE(canDrop()) << "the refill shows at once";
  EXPECT_FALSE(Item(4, 0)->effects->Clock->activeSelf());
}

TEST_F(ProducerTest, AChestOpensAfterItsTimeOneAtATimeAndVanishesWithItsLastDrop) {
  // Plain records are used here, not Producer(), because a chest gets its stock only once it has
  // opened.
  const ItemRef first = Record({"23_6_1", {1, 1}});
  const ItemRef second = Record({"24_6_1", {5, 5}});
  OnBoard().push_back(first);
  OnBoard().push_back(second);
  Open();
  auto canOpen = [&](int x, int y) { return Item(x, y)->effects->CanOpenChest->activeSelf(); };
  EXPECT_TRUE(canOpen(1, 1));
  EXPECT_TRUE(canOpen(5, 5));

  // What the information bar does when the player starts the opening.
  first->UnlockStart = 1;
  first->DropItemTimeStamp = timer->GetUnixTimeStampNow();
  // The save names one chest as the one being opened, and that is what takes the mark off the
  // other chest.
  data->SetCurrentUnlockChest(first->InstanceID);
  // Setting the item up again makes it take in the changed record.
  Item(1, 1)->SetUpData(first);
  EXPECT_FALSE(canOpen(5, 5)) << "no second chest opens while one is opening";

  const int stockWhenOpen = data->GetItemDataBase("23_6_1")->MaxItemCanDrop();
  // 119 s and then 2 s more straddle the two minutes the chest needs: still opening at the first
  // check, open at the second.
  Seconds(119.0);
  EXPECT_EQ(first->UnlockStart, 1);
  EXPECT_TRUE(Item(1, 1)->effects->Clock->activeSelf());
  Seconds(2.0);
  EXPECT_EQ(first->UnlockStart, 2);
  EXPECT_EQ(first->CurrentItemCandrop, stockWhenOpen);
  EXPECT_EQ(data->GetGameData().CurrentUnlockChest, "");
  EXPECT_TRUE(canOpen(5, 5)) << "the other chest may open now";

  SetEnergy(0);
  TapTwice(1, 1);
  // TapTwice has already made the first drop, so the loop starts at 1 and makes the remaining
  // ones. A stock of 4, for instance, takes five taps.
  for (int i = 1; i < stockWhenOpen; ++i) Tap(1, 1);
  EXPECT_EQ(Energy(), 0);
  EXPECT_EQ(RecordAt(1, 1), nullptr) << "the emptied chest vanished";
  // The second chest and the drops remain; the emptied chest's record is gone.
  EXPECT_EQ(OnBoard().size(), static_cast<std::size_t>(1 + stockWhenOpen));
  EXPECT_EQ(board->CurrentSelectedItem.get(), nullptr);
  ExpectBoardAndSaveAgree();
}

TEST_F(ProducerTest, AnAutomaticDropperFillsItsFreeNeighboursAndKeepsTheRest) {
  const ItemRef dropper = Record({"18_1_3", {3, 3}});
  dropper->CurrentSubTypeItemCandrop = 5;
  dropper->StackSubType = 1;
  dropper->SubTypeDropTimeStamp = timer->GetUnixTimeStampNow();
  OnBoard().push_back(dropper);
  // The free cell 2, 2 touches the dropper only at a corner, so the test also covers diagonal
  // neighbours.
  FillAllBut({{3, 3}, {2, 2}, {3, 4}, {4, 3}});
  Open();

  // No tap is made: opening the board is enough. Five in stock less three free neighbours leaves
  // 2.
  EXPECT_EQ(dropper->CurrentSubTypeItemCandrop, 2) << "three neighbours took one drop each";
  for (Point p : {Point(2, 2), Point(3, 4), Point(4, 3)}) {
    EXPECT_TRUE(IdAt(p.X, p.Y) == "5_1_1" || IdAt(p.X, p.Y) == "5_1_2") << IdAt(p.X, p.Y);
  }
  EXPECT_TRUE(Item(3, 3)->effects->IsEffectOn(ITEM_EFFECT::effCanDropSub)) << "stock left: the mark stays";
  ExpectBoardAndSaveAgree();
}

TEST_F(ProducerTest, ConsumablesPayOutWhenCollected) {
  struct Case {
    std::string id;
    std::string paid;
  };
  const std::vector<Case> cases = {
      {"20_4_2", "gold 3"}, {"22_4_1", "energy 1"}, {"35_4_2", "gem 3"}, {"36_4_1", "exp 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Reset();
    // The display outlives each row, so its list must be emptied for the comparison to hold one
    // payment.
    display.paid.clear();
    Open({{c.id, {2, 2}}});
    TapTwice(2, 2);
    EXPECT_EQ(display.paid, std::vector<std::string>{c.paid});
    EXPECT_TRUE(OnBoard().empty()) << "the collected item is gone";
    EXPECT_EQ(board->CurrentSelectedItem.get(), nullptr);
  }
  // Without a display the player is paid all the same.
  displayPlug = {};
  Reset();
  // Read only now, since the gold row above has already added to the balance; the check is on the
  // difference.
  const int gold = data->Gold();
  Open({{"20_4_2", {4, 4}}});
  TapTwice(4, 4);
  EXPECT_EQ(data->Gold(), gold + 3);
}

TEST_F(ProducerTest, ATimeSkipItemMovesEveryProducerClockBack) {
  const ItemRef producer = Producer("2_2_1", {0, 0}, 0);
  const ItemRef skip = Record({"27_4_1", {3, 3}});
  OnBoard().push_back(skip);
  Open();
  TapTwice(3, 3);
  EXPECT_EQ(RecordAt(3, 3), nullptr);
  // An hour is twenty periods of 180 s. At four drops each that would be 80, so the cap of 16
  // decides.
  EXPECT_EQ(producer->CurrentItemCandrop, 16) << "an hour of recharge fills the empty producer";
  const double age = timer->GetUnixTimeStampNow() - producer->DropItemTimeStamp;
  EXPECT_GE(age, 0.0);
  // The stamp may lag by the unfinished part of a period only, otherwise the same hour could be
  // counted again.
  EXPECT_LT(age, 180.0) << "the periods the hour covered are spent";
}

TEST_F(ProducerTest, TheLastDropOfAProducerThatVanishesTakesItOffTheBoard) {
  // With a stock of 1 the first drop is also the last.
  const ItemRef producer = Producer("30_5_1", {2, 2}, 1);
  Open();
  TapTwice(2, 2);
  EXPECT_EQ(RecordAt(2, 2), nullptr);
  // One record leaves and one arrives, so the count alone proves little; the status below shows
  // that the survivor is the drop.
  ASSERT_EQ(OnBoard().size(), 1u);
  EXPECT_EQ(OnBoard()[0]->ITEM_STATUS, S::COBWEBBED);
  EXPECT_EQ(board->CurrentSelectedItem.get(), nullptr);
  ExpectBoardAndSaveAgree();
}

}  // namespace
}  // namespace lumidell::boardtest
