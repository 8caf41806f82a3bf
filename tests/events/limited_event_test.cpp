/*
 * Takes a timed event run through its life on a manual clock: ready, running, over, then claimed
 * or dismissed, with a cool-down that gems can cut short. The state follows from the run record,
 * the last claim's stamp and the present time, so a test sets one up by writing those relative to
 * the clock. It then presses the controller's buttons and reads back the game data, saves and
 * analytics the rig keeps.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "tests/events/event_rig.h"

namespace lumidell::eventtest {
namespace {

// Taken from the controller so the stamps below move with it; the literal prices and countdown
// text still assume 72 h for a run and 48 h for the cool-down.
constexpr double kRun = GameEventDataController::kRunSeconds;
constexpr double kCooldown = GameEventDataController::kCooldownSeconds;

// A run in progress as the save holds it. EventID has to be set, because a default record has 0
// there and counts as ended.
std::shared_ptr<GameDataEvent> RunRecord(double start, int level) {
  auto record = std::make_shared<GameDataEvent>();
  record->EventID = 1;
  record->EventStatus = 1;
  record->EventTimeStartStamp = start;
  record->Level = level;
  return record;
}

TEST(LimitedEventTest, RunStatesFromTheRecordTheStampsAndNow) {
  const double now = 1'000'000;
  struct Case {
    const char* name;
    std::shared_ptr<GameDataEvent> record;
    double lastClaim;
    LimitedEventState state;
  };
  // At exactly kRun or kCooldown the period has already ended: 259,199 s into a run is Running,
  // 259,200 s is Over. A finished run is judged before the claim stamp, so a recent claim does not
  // hide it behind a cool-down.
  const Case cases[] = {
      {"never played", nullptr, 0, LimitedEventState::Ready},
      {"an ended record (EventID 0)", std::make_shared<GameDataEvent>(), 0, LimitedEventState::Ready},
      {"claimed a second ago", nullptr, now - 1, LimitedEventState::Cooldown},
      {"claimed 48 h ago to the second", nullptr, now - kCooldown, LimitedEventState::Ready},
      {"cool-down skipped (stamp 0)", nullptr, 0, LimitedEventState::Ready},
      {"started now", RunRecord(now, 1), 0, LimitedEventState::Running},
      {"one second left", RunRecord(now - kRun + 1, 1), 0, LimitedEventState::Running},
      {"72 h to the second", RunRecord(now - kRun, 3), 0, LimitedEventState::Over},
      {"over, whatever the last claim", RunRecord(now - kRun - 5, 3), now - 1, LimitedEventState::Over},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(ToString(GameEventDataController::RunState(c.record.get(), c.lastClaim, now)), ToString(c.state));
  }
}

TEST(LimitedEventTest, SkipPriceFallsOneGemPer1728Seconds) {
  struct Case {
    double remaining;
    int price;
  };
  // The remaining time is divided by 1728 and rounded down: 86400 / 1728 = 50, while 1727 s gives
  // 0.
  for (const Case& c : {Case{172800, 100}, Case{86400, 50}, Case{1728, 1}, Case{1727, 0}, Case{100, 0}, Case{0, 0}}) {
    EXPECT_EQ(GameEventDataController::SkipPrice(c.remaining), c.price) << c.remaining << " s left";
  }

  EventRig rig;
  auto controller = rig.Make();
  rig.gameData.EventRecieveRewardTimeStamp = rig.clock.now - kCooldown / 2;  // 86,400 s left
  // One short of the 50 gems that half a cool-down costs; the second try with 60 leaves 10.
  rig.gameData.Gem = 49;
  EXPECT_FALSE(controller->OnBtnSkipCooldownClick()) << "too few gems: nothing happens";
  EXPECT_EQ(rig.gameData.Gem, 49);
  EXPECT_EQ(controller->State(), LimitedEventState::Cooldown);
  rig.gameData.Gem = 60;
  EXPECT_TRUE(controller->OnBtnSkipCooldownClick());
  EXPECT_EQ(rig.gameData.Gem, 10);
  EXPECT_EQ(rig.gameData.EventRecieveRewardTimeStamp, 0);
  EXPECT_EQ(controller->State(), LimitedEventState::Ready);
  EXPECT_FALSE(controller->OnBtnSkipCooldownClick()) << "no cool-down left to skip";

  // 100 s before the end the skip is free and still ends the cool-down.
  rig.gameData.EventRecieveRewardTimeStamp = rig.clock.now - kCooldown + 100;
  EXPECT_TRUE(controller->OnBtnSkipCooldownClick());
  EXPECT_EQ(rig.gameData.Gem, 10);
  EXPECT_EQ(controller->State(), LimitedEventState::Ready);
}

// The claim pays the row below the level reached once, however often it is pressed.
TEST(LimitedEventTest, ClaimPaysTheRowBelowTheLevelOnce) {
  EventRig rig;
  rig.texts.texts = {{"EV1_Item_Data", "[]"},
                     {"EV1_Item_Type_8_Data", "[]"},
                     {"EV1_Task_Data", "[]"},
                     {"EV1_Level_Data", R"([{"Level":1,"Exp":10,"Rewards":[{"Key":"20_4_1","Value":"1"}]},
                                           {"Level":2,"Exp":20,"Rewards":[]},
                                           {"Level":3,"Exp":30,"Rewards":[{"Key":"35_4_2","Value":"2"},{"Key":"3_1_2","Value":"3"}]},
                                           {"Level":4,"Exp":40,"Rewards":[]}])"}};
  // At exactly the run's length the run is over, and level 4 makes row 3 the one to be paid.
  rig.gameData.CurrentGameEvent = RunRecord(rig.clock.now - kRun, 4);
  auto controller = rig.Make();
  controller->SetUpData();
  const int gems = rig.gameData.Gem;

  EXPECT_EQ(controller->OnBtnPlayEventClick(), EventButtonAction::ShowPanel);
  ASSERT_NE(controller->RewardData(), nullptr);
  EXPECT_EQ(controller->RewardData()->Level, 3);
  const auto paid = controller->OnBtnClaimClick();
  // Counts the reward entries of row 3, not their units: the queue below gets three items from the
  // single entry 3_1_2 with value 3.
  EXPECT_EQ(paid.size(), 2u);
  EXPECT_TRUE(controller->OnBtnClaimClick().empty()) << "the second press finds no run over";

  EXPECT_EQ(rig.gameData.Gem, gems + 6) << "two 35_4_2 at 3 gems";
  EXPECT_EQ(rig.gameData.ListItemInQueue.size(), 3u) << "each item as often as its value";
  EXPECT_EQ(rig.gameData.CurrentGameEvent->EventID, 0);
  // The claim puts a new record in the game data, so the controller has to follow it or it would
  // go on reading the finished run.
  EXPECT_EQ(controller->Record(), rig.gameData.CurrentGameEvent.get()) << "bound to the new record";
  EXPECT_EQ(rig.gameData.EventRecieveRewardTimeStamp, rig.clock.now);
  EXPECT_EQ(controller->State(), LimitedEventState::Cooldown);
  EXPECT_EQ(rig.analytics.Count("game_event_1_complete"), 1);
  // A single save covers both the payment and the end of the run, so no save holds the gems with
  // the run still open to a claim.
  ASSERT_EQ(rig.save.saves.size(), 1u);
  EXPECT_TRUE(rig.save.saves[0].upload);
  EXPECT_EQ(rig.save.saves[0].gem, gems + 6) << "paid in the save that ends the run";
  EXPECT_EQ(rig.save.saves[0].eventID, 0);
}

TEST(LimitedEventTest, AMissingRowPaysNothingAndLogsButEndsTheRun) {
  EventRig rig;
  rig.texts.texts = {{"EV1_Item_Data", "[]"},
                     {"EV1_Item_Type_8_Data", "[]"},
                     {"EV1_Task_Data", "[]"},
                     {"EV1_Level_Data", R"([{"Level":1,"Exp":10,"Rewards":[]}])"}};
  // Level 5 asks for row 4, but the table stops at row 1.
  rig.gameData.CurrentGameEvent = RunRecord(rig.clock.now - kRun - 1, 5);
  auto controller = rig.Make();
  const GameData before = rig.gameData;
  platform::LogCapture log;
  EXPECT_TRUE(controller->OnBtnClaimClick().empty());
  EXPECT_TRUE(log.ContainsFragment("has no row 4"));
  EXPECT_EQ(rig.gameData.Gem, before.Gem);
  EXPECT_EQ(rig.gameData.Gold, before.Gold);
  EXPECT_TRUE(rig.gameData.ListItemInQueue.empty());
  EXPECT_EQ(controller->State(), LimitedEventState::Cooldown);
}

TEST(LimitedEventTest, OkAtLevelOneStartsNoCooldown) {
  EventRig rig;
  // Neither zero nor the present time, so a stamp left alone can be told from one that was cleared
  // or set anew.
  rig.gameData.EventRecieveRewardTimeStamp = 12345;
  rig.gameData.CurrentGameEvent = RunRecord(rig.clock.now - kRun, 1);
  auto controller = rig.Make();
  EXPECT_EQ(controller->RewardData(), nullptr) << "level 1 has nothing to claim";
  EXPECT_TRUE(controller->OnBtnOkClick());
  EXPECT_EQ(rig.gameData.EventRecieveRewardTimeStamp, 12345);
  EXPECT_EQ(controller->State(), LimitedEventState::Ready);
  EXPECT_EQ(rig.gameData.CurrentGameEvent->EventID, 0);
  ASSERT_EQ(rig.save.saves.size(), 1u);
  EXPECT_TRUE(rig.save.saves[0].upload);
  EXPECT_EQ(rig.analytics.calls.size(), 0u);
  EXPECT_FALSE(controller->OnBtnOkClick()) << "nothing left to dismiss";
}

// The home display's countdown: hours not capped at 24, then "txt_finish" and the run over.
TEST(LimitedEventTest, CountdownShowsTheTimeLeftThenFinish) {
  EventRig rig;
  rig.texts.texts = {
      {"EV1_Item_Data", "[]"}, {"EV1_Item_Type_8_Data", "[]"}, {"EV1_Task_Data", "[]"}, {"EV1_Level_Data", "[]"}};
  // One second into the run leaves 259,199 s, shown as 71:59:59.
  rig.gameData.CurrentGameEvent = RunRecord(rig.clock.now - 1, 1);
  auto controller = rig.Make();
  controller->OnTick();
  EXPECT_EQ(controller->CountdownText(), "") << "nothing bound yet";
  // This press binds the run to the controller; the tick before it left the text empty.
  EXPECT_EQ(controller->OnBtnPlayEventClick(), EventButtonAction::EnterEventScene);
  controller->OnTick();
  EXPECT_EQ(controller->CountdownText(), "71:59:59");
  // A whole run length later, one tick changes the text and sets the record's status to 2, and the
  // same button then opens the panel instead of the event scene.
  rig.clock.now += kRun;
  controller->OnTick();
  EXPECT_EQ(controller->CountdownText(), "txt_finish");
  EXPECT_EQ(rig.gameData.CurrentGameEvent->EventStatus, 2);
  EXPECT_EQ(controller->OnBtnPlayEventClick(), EventButtonAction::ShowPanel);
}

}  // namespace
}  // namespace lumidell::eventtest
