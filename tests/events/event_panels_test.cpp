// The event panels on a canvas: the limited-time event's panel of the home screen with its
// views, the claim and the skip, and the event scene's task and level panels.

#include <gtest/gtest.h>

#include "board/display_item.h"
#include "core/ports/server_time.h"
#include "core/time/global_timer.h"
#include "events/panels/panel_event_controller.h"
#include "events/panels/panel_level_event.h"
#include "events/panels/task_event_panel.h"
#include "platform/base/clock.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/events/event_ui_rig.h"

namespace lumidell::eventtest {
namespace {

using platform::GameObject;

// An unset or dead reference counts as not shown. The test is activeInHierarchy, so a view that is
// itself active under a hidden parent also counts as not shown.
bool Shown(const platform::WeakRef<GameObject>& object) { return object && object->activeInHierarchy(); }
std::string TextOf(const platform::WeakRef<platform::Text>& text) { return text ? text->text() : "<none>"; }

// Fails every request at once, inside the call, and never calls the success callback, so a
// GlobalTimer built on it gets no server time.
class NoServerTime final : public IServerTime {
 public:
  void GetServerUTCTime(std::function<void(std::int64_t)>, std::function<void()> onFail) override { onFail(); }
};

struct PanelRig : EventUiRig {
  PanelRig() {
    panel = &BuildPanelEvent(*canvas);
    loop.RunFrame();
  }
  // A run of event 1 that reached `level` and whose three days are over.
  void RunOver(int level) {
    // StartRun takes how many seconds ago the run began, so this one ended 10 seconds ago. The
    // level goes straight into the record, with no EXP behind it.
    StartRun(GameEventDataController::kRunSeconds + 10);
    game().CurrentGameEvent->Level = level;
  }
  PanelEventController* panel = nullptr;
};

// Which view the panel shows, as the record and the clock give it.
TEST(PanelEventTest, TheViewFollowsTheRun) {
  struct Case {
    const char* name;
    double claimedAgo;  // < 0: no claim yet
    int overAtLevel;    // 0: no run
    bool select, cooldown, reward, claim, ok;
    std::size_t cells;
  };
  // The cool-down is over once exactly kCooldownSeconds have passed. An ended run pays the row
  // below its level: level 4 pays row 3, while level 1 has no row below it and so offers OK
  // instead of the claim.
  const Case cases[] = {
      {"new player", -1, 0, true, false, false, false, false, 0},
      {"cooling down", 3600, 0, false, true, false, false, false, 0},
      {"cool-down over", GameEventDataController::kCooldownSeconds, 0, true, false, false, false, false, 0},
      {"over at level 1", -1, 1, false, false, true, false, true, 0},
      {"over at level 4", -1, 4, false, false, true, true, false, 2},  // the rewards of row 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig rig;
    if (c.claimedAgo >= 0) rig.game().EventRecieveRewardTimeStamp = rig.clock.now - c.claimedAgo;
    if (c.overAtLevel > 0) rig.RunOver(c.overAtLevel);
    rig.panel->OnShow();
    rig.loop.RunFrame();
    EXPECT_EQ(Shown(rig.panel->SelectEvent), c.select);
    EXPECT_EQ(Shown(rig.panel->EventCooldown), c.cooldown);
    EXPECT_EQ(Shown(rig.panel->EventReward), c.reward);
    EXPECT_EQ(Shown(rig.panel->BtnClaim), c.claim);
    EXPECT_EQ(Shown(rig.panel->BtnOk), c.ok);
    EXPECT_EQ(Shown(rig.panel->goNoReward), c.ok);
    if (c.reward) {
      EXPECT_EQ(TextOf(rig.panel->txtLevelEvent), std::to_string(c.overAtLevel));
    }
    EXPECT_EQ(static_cast<std::size_t>(rig.panel->RewardContain->childCount()), c.cells);
  }
}

// Presses the button twice in one frame and once more 0.05 s into the closing. A second payment
// would show as more than 101 gems or 120 gold, and the gems are checked again after the panel has
// gone.
TEST(PanelEventTest, TheClaimPaysOnceHoweverOftenItIsPressedWhileClosing) {
  PanelRig rig;
  rig.RunOver(4);  // row 3: a gem of level 1 and coins of level 4
  rig.panel->OnShow();
  rig.loop.RunFrame();
  const double claimedAt = rig.clock.now;
  // The clicks go through the button itself, so its wiring to the claim is tested as well as the
  // claim.
  auto* claim = rig.panel->BtnClaim->GetComponentInChildren<platform::Button>(true);
  ASSERT_NE(claim, nullptr);
  claim->onClick.Emit();
  claim->onClick.Emit();
  rig.loop.RunFor(0.05);
  claim->onClick.Emit();
  EXPECT_EQ(rig.game().Gem, 101);
  EXPECT_EQ(rig.game().Gold, 120);
  // EventID 0 means that no run is left: the claim ends the run and stamps the time from which the
  // cool-down counts.
  EXPECT_EQ(rig.game().CurrentGameEvent->EventID, 0);
  EXPECT_EQ(rig.game().EventRecieveRewardTimeStamp, claimedAt);
  rig.loop.RunFor(3.0);
  EXPECT_FALSE(rig.panel->gameObject().activeSelf());
  EXPECT_EQ(rig.game().Gem, 101);

  // The next opening shows the cool-down at the full price.
  rig.panel->OnShow();
  rig.loop.RunFrame();
  EXPECT_TRUE(Shown(rig.panel->EventCooldown));
  // The loop has run for about 3 seconds, yet the full price and the full 48:00:00 are expected:
  // loop time does not move the rig's clock.
  EXPECT_EQ(TextOf(rig.panel->txtGemSkipCost), "100");
  EXPECT_EQ(TextOf(rig.panel->txtEventCoolDown), "48:00:00");
}

TEST(PanelEventTest, OkAtLevelOneEndsTheRunWithoutACooldown) {
  PanelRig rig;
  rig.RunOver(1);
  rig.panel->OnShow();
  rig.loop.RunFrame();
  rig.panel->OnBtnOkClick();
  rig.panel->OnBtnOkClick();
  rig.loop.RunFor(1.0);
  EXPECT_EQ(rig.game().Gold, 100);
  // The stamp stays 0, which is why the next opening goes straight to the select view, unlike the
  // one after a claim.
  EXPECT_EQ(rig.game().EventRecieveRewardTimeStamp, 0);
  rig.panel->OnShow();
  rig.loop.RunFrame();
  EXPECT_TRUE(Shown(rig.panel->SelectEvent));
}

// The skip's price falls with the time left, and the skip opens the select view.
TEST(PanelEventTest, TheSkipCostsWhatTheTimeLeftSays) {
  struct Case {
    double left;
    int gems, price;
  };
  // One gem covers 1728 seconds (172800 / 100) and a part of that is free: 86400 s costs 50 and
  // 1727 s costs 0. The last row is one gem short, so its skip must be refused.
  const Case cases[] = {{172800, 100, 100}, {86400, 100, 50}, {1727, 0, 0}, {86400, 49, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " s left with " + std::to_string(c.gems) + " gems");
    PanelRig rig;
    rig.game().Gem = c.gems;
    // Turns the time left into the time of the claim: out of 172800 s, 86400 s left means a claim
    // 86400 s ago.
    rig.game().EventRecieveRewardTimeStamp = rig.clock.now - (GameEventDataController::kCooldownSeconds - c.left);
    rig.panel->OnShow();
    rig.loop.RunFrame();
    EXPECT_EQ(TextOf(rig.panel->txtGemSkipCost), std::to_string(c.price));
    rig.panel->OnBtnSkipCooldownClick();
    // Having exactly the price is enough, so 0 gems pay a price of 0. A refused skip takes no gems
    // and leaves the cool-down view up.
    const bool skipped = c.gems >= c.price;
    EXPECT_EQ(rig.game().Gem, skipped ? c.gems - c.price : c.gems);
    EXPECT_EQ(Shown(rig.panel->SelectEvent), skipped);
    EXPECT_EQ(Shown(rig.panel->EventCooldown), !skipped);
  }
}

// The cool-down view ticks on the game clock while shown; once the panel is gone (closed, or
// its scene left with it open) the clock no longer reaches it.
TEST(PanelEventTest, TheCooldownTicksOnlyWhileShown) {
  PanelRig rig;
  platform::ManualCalendarClock device;
  NoServerTime server;
  auto& clock = rig.world.CreateGameObject("GlobalTimer").AddComponent<GlobalTimer>(device, server);
  rig.loop.RunFrame();
  rig.game().EventRecieveRewardTimeStamp = clock.GetUnixTimeStampNow() - 100;
  // Sets the rig's clock to the timer's time, so the stamp taken from the timer lies 100 seconds
  // back on both clocks.
  rig.clock.now = clock.GetUnixTimeStampNow();
  rig.panel->OnShow();
  rig.loop.RunFrame();
  const std::string first = TextOf(rig.panel->txtEventCoolDown);
  rig.clock.now += 5;
  rig.loop.RunFor(1.0);
  EXPECT_NE(TextOf(rig.panel->txtEventCoolDown), first) << "the view counts down";
  rig.panel->gameObject().SetActive(false);  // as the scene going with the panel open
  const std::string left = TextOf(rig.panel->txtEventCoolDown);
  // The clock moves on again so that a tick still reaching the panel would change the text.
  rig.clock.now += 5;
  rig.loop.RunFor(2.0);
  EXPECT_EQ(TextOf(rig.panel->txtEventCoolDown), left);
}

// --- the event scene's panels ----------------------------------------------------------------------

TEST(TaskEventPanelTest, CountsDownTheRunAndWritesFinishedAfterIt) {
  struct Case {
    double ago;
    const char* shown;
  };
  // A run lasts 259200 s (72 hours). Started 3600 s ago it has 71 hours left, at 259198 s it has 2
  // seconds, and at exactly 259200 s it is already finished.
  const Case cases[] = {{3600, "71:00:00"}, {259198, "00:00:02"}, {259200, "txt_finish"}, {400000, "txt_finish"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EventUiRig rig;
    TaskEventPanelController& panel = BuildTaskEventPanel(*rig.canvas);
    rig.StartRun(c.ago);
    panel.OnShow();
    rig.loop.RunFrame();
    EXPECT_EQ(TextOf(panel.txtTimeRemain), c.shown);
    EXPECT_TRUE(panel.txtTimeRemain->gameObject().parent()->activeSelf());
    EXPECT_EQ(TextOf(panel.txtEventName), "txt_ev1_name");
  }
}

TEST(TaskEventPanelTest, RowsShowTheEventTasksAndFinishOnce) {
  EventUiRig rig;
  TaskEventPanelController& panel = BuildTaskEventPanel(*rig.canvas);
  rig.StartRun();
  GameDataEvent& record = *rig.game().CurrentGameEvent;
  panel.OnShow();
  rig.loop.RunFrame();
  ASSERT_EQ(panel.taskItemControllers.size(), rig.event().ListGameCurrentTasks.size());
  ASSERT_FALSE(panel.taskItemControllers.empty());
  for (const auto& row : panel.taskItemControllers) {
    const std::string id = row->gameTask->TaskID.value_or("");
    // The number after the last underscore picks one of four icons: an id ending in _6 gives icon
    // 2 (6 % 4).
    const int third = std::stoi(id.substr(id.rfind('_') + 1));
    EXPECT_EQ(row->IconIndex, third % 4) << id;
    EXPECT_EQ(row->Content->childCount(), static_cast<int>(row->gameTask->CompleteCondition.size())) << id;
  }

  // Put what the first task asks for on the board: its row offers the finish, first.
  const std::shared_ptr<GameTask> task = rig.event().ListGameCurrentTasks.front();
  int x = 0;
  for (const KeyValue& condition : task->CompleteCondition) {
    for (int n = 0; n < condition.GetValueToInt().value_or(0); ++n, ++x) {
      auto item = std::make_shared<IngameItemData>(condition.Key.value_or(""), nullptr, rig.dataRig.guids);
      // x runs on across all the conditions, so each item gets a cell of its own: seven to a row,
      // starting at Y 8 and going down. x = 0 gives (0, 8) and x = 8 gives (1, 7).
      item->Point = std::make_shared<Point>(x % 7, 8 - x / 7);
      // Clears the cell first, so that no two items share a point. Items without a point are left
      // alone.
      std::erase_if(record.IIDOnBoard, [&](const ItemRef& on) { return on->Point && *on->Point == *item->Point; });
      record.IIDOnBoard.push_back(item);
    }
  }
  panel.SetUpData();
  TaskEvent1ItemController* row = panel.GetTaskItemController(task->TaskID.value_or(""));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->TaskStatus, TaskEvent1ItemController::kFinishable);
  EXPECT_EQ(panel.taskItemControllers.front().get(), row);
  EXPECT_TRUE(Shown(row->BtnFinish));
  row->OnBtnFinishClick();
  row->OnBtnFinishClick();
  EXPECT_EQ(std::count(record.DoneTasks.begin(), record.DoneTasks.end(), task->TaskID.value_or("")), 1);
  rig.loop.RunFor(0.5);
  EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST(PanelLevelEventTest, OpeningAppliesADueLevelUpAndShowsTheRows) {
  EventUiRig rig;
  PanelLevelEventController& panel = BuildPanelLevelEvent(*rig.canvas);
  rig.StartRun();
  panel.OnShow();
  rig.loop.RunFrame();
  EXPECT_TRUE(Shown(panel.goNomal));
  EXPECT_TRUE(Shown(panel.noCurrentItem));
  EXPECT_EQ(panel.imgProgressBar->sizeDelta().x, 0.0);
  EXPECT_EQ(TextOf(panel.txtEXP), "0/10");
  ASSERT_GT(panel.ContainNext->childCount(), 0);
  EXPECT_EQ(panel.ContainNext->GetChild(0)->GetComponent<DisplayItem>()->image->material(), platform::UiMaterial::Grey);

  // Writes the EXP directly, past the controller's own level-up, so the rise is still due when the
  // panel opens. 12 - 10 leaves 2 of the 20 needed next, which fills the bar to 0.1.
  rig.game().CurrentGameEvent->EXP = 12;  // row 1 asks for 10
  panel.OnShow();
  rig.loop.RunFrame();
  EXPECT_EQ(TextOf(panel.txtLevel), "2");
  EXPECT_EQ(TextOf(panel.txtEXP), "2/20");
  EXPECT_DOUBLE_EQ(panel.imgProgressBar->sizeDelta().x, 0.1 * PanelLevelEventController::kBarWidth);
  EXPECT_FALSE(Shown(panel.noCurrentItem));
  EXPECT_EQ(panel.ContainCurrent->childCount(), 1);  // row 1's rewards, collected
}

TEST(PanelLevelEventTest, PastTheLastRowTheFinalViewCountsDown) {
  EventUiRig rig;
  PanelLevelEventController& panel = BuildPanelLevelEvent(*rig.canvas);
  rig.StartRun(3600);
  // Each row leads from its level to the next, so n rows make n + 1 the top level, which has no
  // row of its own.
  const int top = static_cast<int>(rig.event().PlayerLevelDatas.size()) + 1;
  rig.game().CurrentGameEvent->Level = top;
  panel.OnShow();
  rig.loop.RunFrame();
  EXPECT_TRUE(Shown(panel.goMax));
  EXPECT_FALSE(Shown(panel.goNomal));
  EXPECT_EQ(TextOf(panel.txtLevelMax), std::to_string(top));
  EXPECT_EQ(TextOf(panel.txtTimeRemain), "71:00:00");
  EXPECT_EQ(panel.ContainCurrentMax->childCount(),
            static_cast<int>(rig.event().PlayerLevelDatas.back().Rewards.size()));
  // The run is now 403600 s old, well past its 259200 s. OnTick is called directly, so loop timing
  // plays no part.
  rig.clock.now += 400000;
  panel.OnTick();
  EXPECT_EQ(TextOf(panel.txtTimeRemain), "txt_finish");
}

}  // namespace
}  // namespace lumidell::eventtest
