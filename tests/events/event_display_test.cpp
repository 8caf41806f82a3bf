// The event scene's display on a canvas without the board: the curtain, the event level, the
// event's rewards and the battle-pass rewards.

#include <gtest/gtest.h>

#include <vector>

#include "core/data/key_value.h"
#include "events/panels/panel_level_event.h"
#include "events/ui/event_hud_builder.h"
#include "events/ui/ui_event_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "tests/events/event_ui_rig.h"

namespace lumidell::eventtest {
namespace {

struct DisplayRig : EventUiRig {
  DisplayRig() {
    StartRun();
    hud = &events::BuildEventHud(*canvas, Hud());
    hud->CheckEventTutorial = [this] { ++tutorialChecks; };
    loop.RunFrame();
  }
  KeyValue Reward(const std::string& key, const std::string& value) {
    KeyValue kv;
    kv.Key = key;
    kv.Value = value;
    return kv;
  }
  UIEventController* hud = nullptr;
  int tutorialChecks = 0;
};

TEST(EventDisplayTest, StartsBehindTheCurtainAndShowsTheEventLevel) {
  DisplayRig rig;
  EXPECT_EQ(rig.world.parts().Get<IEventDisplay>(), rig.hud);
  EXPECT_EQ(rig.world.parts().Get<IMainDisplay>(), nullptr) << "the event display takes the event slot only";
  platform::SkeletonAnimation* curtain = rig.hud->sgRideau.get();
  ASSERT_NE(curtain, nullptr);
  EXPECT_TRUE(curtain->gameObject().activeSelf());
  EXPECT_EQ(curtain->currentAnimation(0), "start");
  EXPECT_EQ(rig.hud->txtEventLevel->text(), "1");

  rig.loop.RunFor(1.05);
  EXPECT_EQ(curtain->currentAnimation(0), "end");
  EXPECT_FALSE(rig.hud->goTextLoading->activeSelf()) << "no loading text over the opened curtain";
  EXPECT_EQ(rig.tutorialChecks, 0);
  rig.loop.RunFor(1.0);
  EXPECT_FALSE(curtain->gameObject().activeSelf());
  EXPECT_EQ(rig.tutorialChecks, 1);
  rig.loop.RunFor(3.0);
  EXPECT_EQ(rig.tutorialChecks, 1) << "once per visit";
}

// The event shop opens on the page asked for; the shared panels' asks for the home shop's coin and
// gem pages (5 and 6) open the event shop's (2 and 3).
TEST(EventDisplayTest, ShopPagesAskedForOpenTheEventShopsOwn) {
  class PageRecorder final : public shell::UIShop {
   public:
    void OnShow(int panel) override { pages.push_back(panel); }
    std::vector<int> pages;
  };
  DisplayRig rig;
  auto& shop = rig.canvas->CreateChild("EventShop").AddComponent<PageRecorder>();
  rig.hud->ShowShop(1);
  rig.hud->shop = shop;
  for (int asked : {1, 2, 3, 5, 6}) rig.hud->ShowShop(asked);
  EXPECT_EQ(shop.pages, (std::vector<int>{1, 2, 3, 2, 3}));
}

// One table over the reward ids of the event scene: the event EXP chains add to the event, the
// counters to the player, items to the event's queue; malformed ids pay nothing.
TEST(EventDisplayTest, RewardsPayTheEventOrThePlayer) {
  struct Case {
    const char* id;
    bool paid;
    int eventExp, gold, exp;
    std::size_t eventQueue, mainQueue;
  };
  const Case cases[] = {
      {"1023_4_2", true, 3, 100, 0, 0, 0},  // second entry of the EXP table
      {"1123_4_1", true, 1, 100, 0, 0, 0},
      {"20_4_2", true, 0, 103, 0, 0, 0},     // coins: the second entry of the coin table
      {"36_4_3", true, 0, 100, 8, 0, 0},     // the player's EXP, not the event's
      {"1001_1_1", true, 0, 100, 0, 1, 0},   // an item waits in the event's queue
      {"1023_4_9", false, 0, 100, 0, 0, 0},  // a level the table does not cover
      {"1023_x_1", false, 0, 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    DisplayRig rig;
    const platform::Status paid = rig.hud->SpawnReward(c.id, *rig.canvas, true);
    EXPECT_EQ(paid.ok(), c.paid);
    EXPECT_EQ(rig.event().EXPEvent(), c.eventExp);
    EXPECT_EQ(rig.game().Gold, c.gold);
    EXPECT_EQ(rig.game().EXP, c.exp);
    EXPECT_EQ(rig.game().CurrentGameEvent->ListItemInQueue.size(), c.eventQueue);
    EXPECT_EQ(rig.game().ListItemInQueue.size(), c.mainQueue);
  }
}

TEST(EventDisplayTest, EventExpLandsOnTheLevelCounterAndRaisesTheLevel) {
  DisplayRig rig;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.hud->SpawnReward("1023_4_2", *rig.canvas, true).ok());  // 12 of 10
  EXPECT_EQ(rig.event().LevelEvent(), 2) << "granted at once";
  EXPECT_EQ(rig.event().EXPEvent(), 2);
  EXPECT_EQ(rig.hud->txtEventLevel->text(), "1") << "the counter follows the icons";
  rig.loop.RunFor(4.0);
  EXPECT_EQ(rig.hud->txtEventLevel->text(), "2");
}

// Battle-pass rewards: coins and gems by their value, energy and EXP by their level, only 1123
// as event EXP; everything else (1023 too) waits on the home board and flies to the way back.
TEST(EventDisplayTest, BattlePassRewardsFollowTheirOwnRule) {
  struct Case {
    const char* key;
    const char* value;
    bool paid;
    int gold, gem, energy, eventExp;
    std::size_t mainQueue;
  };
  const Case cases[] = {
      {"20_4_1", "250", true, 350, 100, 100, 0, 0}, {"35_4_1", "12", true, 100, 112, 100, 0, 0},
      {"22_4_3", "7", true, 100, 100, 115, 0, 0},  // the third entry of the energy table, whatever the value
      {"1123_4_2", "1", true, 100, 100, 100, 3, 0}, {"1023_4_2", "1", true, 100, 100, 100, 0, 1},
      {"1001_1_1", "1", true, 100, 100, 100, 0, 1}, {"20_4_1", "many", false, 100, 100, 100, 0, 0},
      {"20_4", "5", false, 100, 100, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " x " + c.value);
    DisplayRig rig;
    const platform::Status paid = rig.hud->SpawnBPReward(rig.Reward(c.key, c.value), nullptr, false);
    EXPECT_EQ(paid.ok(), c.paid);
    EXPECT_EQ(rig.game().Gold, c.gold);
    EXPECT_EQ(rig.game().Gem, c.gem);
    EXPECT_EQ(rig.game().Energy, c.energy);
    EXPECT_EQ(rig.event().EXPEvent(), c.eventExp);
    EXPECT_EQ(rig.game().ListItemInQueue.size(), c.mainQueue);
    EXPECT_TRUE(rig.game().CurrentGameEvent->ListItemInQueue.empty());
  }
}

// A finished task's rewards were paid by the event data; the display only flies them and
// reports the gems and energy as the event's earnings.
TEST(EventDisplayTest, TaskRewardsFlyWithoutPayingAgain) {
  DisplayRig rig;
  GameTask task;
  task.TaskID = "1_1_1";
  task.TaskType = 1;
  task.Rewards = {rig.Reward("22_4_2", "3"), rig.Reward("35_4_1", "1"), rig.Reward("1023_4_1", "1")};
  rig.hud->SpawnTaskReward(task);
  EXPECT_EQ(rig.game().Energy, 100);
  EXPECT_EQ(rig.game().Gem, 100);
  EXPECT_EQ(rig.event().EXPEvent(), 0);
  task.TaskType = 4;
  rig.hud->SpawnTaskReward(task);  // rooms and houses fly nothing
  rig.loop.RunFor(4.0);
  EXPECT_EQ(rig.hud->txtEventLevel->text(), "1");
}

}  // namespace
}  // namespace lumidell::eventtest
