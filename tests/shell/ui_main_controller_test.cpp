// The home display's counters, EXP bar, countdown and blocker, and the rewards it grants and
// flies, on the manual clock with a seeded random source.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/item_id.h"
#include "decoration/ports/flyer_layer.h"
#include "platform/base/log.h"
#include "platform/ui/image.h"
#include "tests/shell/hud_rig.h"

namespace lumidell {
namespace {

using hudtest::HudRig;
using platform::GameObject;

// Each row reads a reward twice, through field for the saved data and through counter for the text
// on screen. The two must be read apart because the data changes at the spawn and the text only
// when the icon lands.
struct RewardCase {
  const char* rewardID;
  std::function<int(const GameData&)> field;
  int granted;
  std::function<std::string(HudRig&)> counter;  // the counter's text; empty for item rewards
  const char* target;                           // where the icon lands
};

// For "20_1_6" the data goes from 100 gold to 220 inside the call, while the counter goes on
// showing 100 until the icon arrives and then shows 220.
TEST(UIMainControllerRewards, GrantsAtOnceAndCountsWhenTheIconLands) {
  const RewardCase cases[] = {
      {"20_1_1", [](const GameData& g) { return g.Gold; }, 1, [](HudRig& r) { return r.Shown(r.hud->txtGold); },
       "CoinBar/goCoin"},
      {"20_1_6", [](const GameData& g) { return g.Gold; }, 120, [](HudRig& r) { return r.Shown(r.hud->txtGold); },
       "CoinBar/goCoin"},
      {"22_1_5", [](const GameData& g) { return g.Energy; }, 100, [](HudRig& r) { return r.Shown(r.hud->txtEnergy); },
       "EnergyBar/goEnergy"},
      {"35_1_2", [](const GameData& g) { return g.Gem; }, 3, [](HudRig& r) { return r.Shown(r.hud->txtGem); },
       "GemBar/goGem"},
      {"35_1_4", [](const GameData& g) { return g.Gem; }, 20, [](HudRig& r) { return r.Shown(r.hud->txtGem); },
       "GemBar/goGem"},
      {"36_1_2", [](const GameData& g) { return g.EXP; }, 3, nullptr, "LevelBar/goExp"},
      {"3_1_4", [](const GameData& g) { return static_cast<int>(g.ListItemInQueue.size()); }, 1, nullptr, "tfInQueue"},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.rewardID);
    // A fresh rig for each row starts the icon, sound and queue counts from nothing, so one reward
    // cannot hide what another did.
    HudRig rig;
    const int before = c.field(rig.game());
    // Rows built with nullptr hold an empty std::function, which tests as false. Calling it would
    // throw, so each use of counter is guarded by this check.
    const std::string shownBefore = c.counter ? c.counter(rig) : "";
    ASSERT_TRUE(rig.hud->SpawnReward(c.rewardID, *rig.source, false).ok());
    EXPECT_EQ(c.field(rig.game()), before + c.granted) << "granted before the call returns";
    EXPECT_EQ(rig.IconsOut(), 1);

    rig.loop.RunFor(0.5);  // still popping and drifting
    if (c.counter) {
      EXPECT_EQ(c.counter(rig), shownBefore) << "the counter waits for the icon";
    }
    // This holds for the queued item too: it is already in the saved list, but the board is not
    // told to redraw before the landing.
    EXPECT_EQ(rig.board.queueRefreshes, 0);

    rig.LetEverythingLand();
    EXPECT_EQ(rig.IconsOut(), 0);
    // Reading the field again after the landing catches a second grant: 120 gold paid twice would
    // read 340 instead of 220.
    EXPECT_EQ(c.field(rig.game()), before + c.granted) << "granted once";
    if (c.counter) {
      EXPECT_EQ(c.counter(rig), std::to_string(before + c.granted));
    }
    // The target is a C string, so it is wrapped in std::string to compare the letters and not the
    // addresses.
    if (std::string(c.target) == "tfInQueue") {
      EXPECT_EQ(rig.board.queueRefreshes, 1) << "the board shows the queued item on landing";
      // This one asserts, because the next lines index the first element and an empty list has
      // none.
      ASSERT_EQ(rig.game().ListItemInQueue.size(), 1u);
      EXPECT_EQ(rig.game().ListItemInQueue[0]->ID.value_or(""), c.rewardID);
      EXPECT_EQ(rig.game().ListItemInQueue[0]->ITEM_STATUS, ITEM_STATUS::NONE);
    }
    // The icon flew to the counter of its chain, or to the queue button.
    GameObject* target = rig.canvas->Find(std::string("MainHud/TopBar/") + c.target);
    // The currency and level bars hang under TopBar, while the queue button sits directly under
    // MainHud. The second lookup serves the queued item.
    if (!target) target = rig.canvas->Find(std::string("MainHud/") + c.target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(rig.hud->GetFlyAnimationTarget(ParseItemId(c.rewardID)->chain).get(), target);
  }
}

// EXP goes from 8 to 11 at the spawn and so passes the 10 that the level asks, yet the signal, its
// sound and the full bar all wait for the landing.
TEST(UIMainControllerRewards, AnEXPRewardThatReachesTheLevelRaisesTheSignalOnLanding) {
  HudRig rig;
  rig.game().EXP = 8;  // level 1 asks 10; "36_1_2" pays 3
  // Writing the field redraws nothing by itself, so this call brings the display in line with 8 of
  // 10. The check after it makes sure that the signal is off beforehand, or its later appearance
  // would prove nothing.
  rig.hud->UpdateEXP(false);
  ASSERT_FALSE(rig.hud->effCanLevelUp->activeSelf());
  const int soundsBefore = rig.Count("sfx_lv_up_available");
  ASSERT_TRUE(rig.hud->SpawnReward("36_1_2", *rig.source, true).ok());
  EXPECT_EQ(rig.game().EXP, 11);
  EXPECT_FALSE(rig.hud->effCanLevelUp->activeSelf()) << "not before the icon lands";
  rig.LetEverythingLand();
  EXPECT_TRUE(rig.hud->effCanLevelUp->activeSelf());
  EXPECT_EQ(rig.Count("sfx_lv_up_available"), soundsBefore + 1);
  // 11 of 10 would be more than a full bar, so the width stops at kBarWidth.
  EXPECT_DOUBLE_EQ(rig.hud->imgProgressBar->gameObject().sizeDelta().x, UIMainController::kBarWidth);
}

TEST(UIMainControllerRewards, MalformedIdsAndLevelsOutsideTheirTablesAreRefused) {
  // The list mixes levels just past those that pay, such as "20_1_7" after "20_1_6", a level of
  // zero, a number too large for a 32-bit int, too few or too many parts, an empty part, a sign, a
  // letter, and spaces at either end.
  const char* refused[] = {"20_1_7",           "20_1_0", "22_1_6", "35_1_5", "36_1_6",
                           "36_1_99999999999", "",       "20",     "20_1",   "20_1_3_4",
                           "-20_1_3",          "20_1_x", " 3_1_4", "3__4",   "3_1_4 "};
  for (const char* id : refused) {
    SCOPED_TRACE(std::string("\"") + id + "\"");
    HudRig rig;
    // This is a copy, not a reference, so the later comparisons are against the values from before
    // the call.
    const GameData before = rig.game();
    platform::LogCapture log;
    const platform::Status status = rig.hud->SpawnReward(id, *rig.source, true);
    EXPECT_FALSE(status.ok());
    // The fragment includes the quotes around the id, which lets the empty id and the ones with a
    // stray space be told apart in the log.
    EXPECT_TRUE(log.ContainsFragment(std::string("reward id \"") + id + "\"")) << "the log says which and why";
    EXPECT_EQ(rig.IconsOut(), 0) << "nothing flies";
    // Time runs on even though nothing flies, so a grant or a board refresh that was merely
    // delayed would still show up below.
    rig.LetEverythingLand();
    EXPECT_EQ(rig.game().Gold, before.Gold);
    EXPECT_EQ(rig.game().Gem, before.Gem);
    EXPECT_EQ(rig.game().Energy, before.Energy);
    EXPECT_EQ(rig.game().EXP, before.EXP);
    EXPECT_TRUE(rig.game().ListItemInQueue.empty());
    EXPECT_EQ(rig.board.queueRefreshes, 0);
  }
}

// The icon counts of a burst: every amount below 8 flies that many, 8 and more fly the number
// drawn from 5 to 8; an amount of 1 never scatters.
TEST(UIMainControllerBursts, IconCountsFollowTheAmount) {
  struct Case {
    int value;
    bool ajust;
  };
  // The values sit on both sides of the limit of 8: 7 flies exactly 7 icons and 8 already flies
  // the drawn number. Zero and -5 fly none, and 100 shows that a large amount does not raise the
  // icon count.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{7, true}, Case{8, true}, Case{100, false}, Case{-5, true}}) {
    SCOPED_TRACE(c.value);
    constexpr std::uint64_t kSeed = 41;
    // The twin has the same seed as the rig, so its first draw predicts the rig's. This works as
    // long as the icon count is the first number the rig draws; an earlier draw there would put
    // the two out of step.
    platform::SeededRandom twin(kSeed);
    // The upper end of the range is exclusive, so 9 stands for a highest result of 8.
    const int drawn = twin.Range(5, 9);
    const int expected = c.value < 8 ? (c.value > 0 ? c.value : 0) : drawn;

    HudRig rig(kSeed);
    const std::string shownBefore = rig.Shown(rig.hud->txtGold);
    // A burst pays; a negative one is refused with a log line and takes nothing.
    const int paid = c.value > 0 ? c.value : 0;
    platform::LogCapture log;
    rig.hud->SpawnRewardCoin(c.value, *rig.source, c.ajust);
    EXPECT_EQ(log.ContainsFragment("refused a burst of -5"), c.value < 0);
    // The amount is not split among the icons: 100 gold reads 200 here although at most 8 icons
    // are out.
    EXPECT_EQ(rig.game().Gold, 100 + paid) << "the whole amount at once";
    EXPECT_EQ(rig.IconsOut(), expected);
    if (c.value >= 8) {
      EXPECT_GE(expected, 5);
      EXPECT_LE(expected, 8);
    }
    if (c.value == 1) {
      rig.loop.RunFor(0.8);  // drifted as far as it goes
      for (ItemDoneTaskController* icon : rig.world.FindObjectsOfType<ItemDoneTaskController>()) {
        const platform::Vec3 at = icon->gameObject().position();
        EXPECT_NEAR(at.x, rig.source->position().x, 0.5) << "a single coin rests where it was placed";
        EXPECT_NEAR(at.y, rig.source->position().y, 0.5);
      }
    }
    rig.LetEverythingLand();
    // Sounds follow the icons and not the amount, so a burst of 100 is heard between 5 and 8
    // times.
    EXPECT_EQ(rig.Count("sfx_gem_get"), expected) << "one sound a landing";
    // The refresh hangs on a landing. For 0 and -5 nothing lands, so the counter must still hold
    // the text it had before the call.
    EXPECT_EQ(rig.Shown(rig.hud->txtGold), expected > 0 ? std::to_string(100 + paid) : shownBefore)
        << "no icon, no refresh";
    EXPECT_EQ(rig.game().Gold, 100 + paid);
  }
}

TEST(UIMainControllerBursts, EachCurrencyFliesToItsOwnCounter) {
  struct Case {
    const char* name;
    // The three spawn methods share one signature, so a pointer to member lets a single loop drive
    // them all.
    void (UIMainController::*spawn)(int, const GameObject&, bool);
    std::function<int(const GameData&)> field;
    std::function<std::string(HudRig&)> counter;
    int sounds;
  };
  const Case cases[] = {
      {"gem", &UIMainController::SpawnRewardGem, [](const GameData& g) { return g.Gem; },
       [](HudRig& r) { return r.Shown(r.hud->txtGem); }, 3},
      {"energy", &UIMainController::SpawnRewardEnergy, [](const GameData& g) { return g.Energy; },
       [](HudRig& r) { return r.Shown(r.hud->txtEnergy); }, 3},
      {"EXP", &UIMainController::SpawnRewardEXP, [](const GameData& g) { return g.EXP; },
       [](HudRig& r) {
         // Adding 0.5 before the cast rounds to the nearest whole number: a width of 63.3 becomes
         // 63.8 and is cut to 63.
         return std::to_string(static_cast<int>(r.hud->imgProgressBar->gameObject().sizeDelta().x + 0.5));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudRig rig;
    // EXP starts at zero so that 3 stays below the 10 of level 1. The redraw after it empties the
    // bar, so the width read at the end comes from the landings.
    rig.game().EXP = 0;
    rig.hud->UpdateEXP(false);
    const int before = c.field(rig.game());
    (rig.hud->*c.spawn)(3, *rig.source, true);
    EXPECT_EQ(c.field(rig.game()), before + 3);
    EXPECT_EQ(rig.IconsOut(), 3);
    rig.LetEverythingLand();
    EXPECT_EQ(rig.Count("sfx_gem_get"), c.sounds);
    // EXP 3 of 10 is 30 % of the bar.
    EXPECT_EQ(c.counter(rig), std::string(c.name) == "EXP" ? std::to_string(static_cast<int>(0.3 * 211 + 0.5))
                                                           : std::to_string(before + 3));
  }
}

TEST(UIMainControllerFlights, ATargetDestroyedMidFlightStillLandsEveryIcon) {
  HudRig rig;
  rig.hud->SpawnRewardCoin(5, *rig.source, true);
  rig.loop.RunFor(0.9);  // off the ground, some on their way
  // The coin icon is the target of the flight and goes at once, with icons still out. The landings
  // must not depend on it, or the sounds would fall short of 5 and the counter would stay behind
  // the granted gold.
  rig.world.DestroyImmediate(*rig.hud->goCoin);
  rig.LetEverythingLand();
  EXPECT_EQ(rig.Count("sfx_gem_get"), 5);
  EXPECT_EQ(rig.Shown(rig.hud->txtGold), "105");
  EXPECT_EQ(rig.IconsOut(), 0);
}

class SideLayer final : public IFlyerLayer {
 public:
  explicit SideLayer(GameObject& layer) : layer_(layer) {}
  GameObject* FlyerParent() override { return &layer_; }

 private:
  GameObject& layer_;
};

TEST(UIMainControllerFlights, LandingsAfterTheDisplayIsGoneDoNothing) {
  HudRig rig;
  // The flyers cross a layer that outlives the display, as the room's canvas does.
  GameObject& layerObject = rig.canvas->CreateChild("RoomLayer");
  SideLayer layer(layerObject);
  // The layer is plugged in before either spawn, so the icons are parented to it and not to the
  // display, and they outlast the display when it is destroyed.
  platform::PartPlug layerPlug = rig.world.parts().Plug<IFlyerLayer>(layer);
  rig.hud->SpawnRewardGem(4, *rig.source, true);
  ASSERT_TRUE(rig.hud->SpawnReward("20_1_3", *rig.source, true).ok());
  rig.loop.RunFor(0.9);
  rig.world.DestroyImmediate(rig.hud->gameObject());
  rig.LetEverythingLand();
  EXPECT_EQ(rig.Count("sfx_gem_get"), 0) << "no landing reached the display";
  EXPECT_EQ(rig.world.parts().Get<IMainDisplay>(), nullptr);
  // Both grants were made at the spawn, 4 gems and the 8 gold of "20_1_3", so losing the landings
  // costs the player nothing.
  EXPECT_EQ(rig.game().Gem, 104) << "the grant stands";
  EXPECT_EQ(rig.game().Gold, 108);
}

TEST(UIMainControllerCounters, PlugsIntoItsSlotAndRedrawsWhenTheDataAsks) {
  for (UIMainController::Slot slot : {UIMainController::Slot::Main, UIMainController::Slot::Event}) {
    const bool main = slot == UIMainController::Slot::Main;
    SCOPED_TRACE(main ? "main" : "event");
    HudRig rig(5, slot);
    // The event part converts to IMainDisplay, so both slots can be compared with the same display
    // pointer.
    IMainDisplay* plugged = main ? rig.world.parts().Get<IMainDisplay>() : rig.world.parts().Get<IEventDisplay>();
    EXPECT_EQ(plugged, rig.hud);
    // The slot that was not asked for must stay empty, or a caller looking there would reach the
    // wrong display.
    EXPECT_EQ(main ? static_cast<IMainDisplay*>(rig.world.parts().Get<IEventDisplay>())
                   : rig.world.parts().Get<IMainDisplay>(),
              nullptr);
    // No time passes between these calls and the checks, so the texts change within the calls.
    // Negative amounts take away: 100 gems less 4 read 96.
    rig.data->AddGold(25, true);
    rig.data->AddGem(-4, true);
    rig.data->AddEnergy(-1, true);
    EXPECT_EQ(rig.Shown(rig.hud->txtGold), "125");
    EXPECT_EQ(rig.Shown(rig.hud->txtGem), "96");
    EXPECT_EQ(rig.Shown(rig.hud->txtEnergy), "99");
    EXPECT_EQ(rig.hud->InQueueHolder().get(), rig.hud->tfInQueue.get());
  }
}

// A second refresh 0.04 seconds into a pulse must first put the scale back to 1. Starting from the
// swollen size would let quick refreshes build on each other and leave the text too large.
TEST(UIMainControllerCounters, ARefreshDuringAPulseStartsAFreshOne) {
  HudRig rig;
  GameObject& gold = rig.hud->txtGold->gameObject();
  rig.hud->SetTextGold();
  rig.loop.RunFor(0.04);
  // Without this the reset checked below could pass on a text that had never grown.
  ASSERT_GT(gold.localScale().x, 1.05) << "swelling";
  rig.game().Gold = 321;
  rig.hud->SetTextGold();
  EXPECT_DOUBLE_EQ(gold.localScale().x, 1.0) << "the new pulse starts from 1";
  EXPECT_EQ(rig.Shown(rig.hud->txtGold), "321");
  rig.loop.RunFor(0.025);
  EXPECT_GT(gold.localScale().x, 1.0);
  rig.loop.RunFor(0.3);
  EXPECT_DOUBLE_EQ(gold.localScale().x, 1.0);
  EXPECT_DOUBLE_EQ(gold.localScale().y, 1.0);
}

TEST(UIMainControllerCounters, TheEnergyCountdownShowsOnlyWhileActive) {
  HudRig rig;
  GameObject& countdown = rig.hud->txtEnergyCountTime->gameObject();
  EXPECT_FALSE(countdown.activeSelf());
  rig.hud->UpdateTextEnergyCountTime(true, "01:59");
  EXPECT_TRUE(countdown.activeSelf());
  EXPECT_EQ(rig.Shown(rig.hud->txtEnergyCountTime), "01:59");
  rig.hud->UpdateTextEnergyCountTime(true, "01:58");
  EXPECT_EQ(rig.Shown(rig.hud->txtEnergyCountTime), "01:58");
  // Hiding ignores the text that comes with the call, so the last time shown stays in place.
  rig.hud->UpdateTextEnergyCountTime(false, "ignored");
  EXPECT_FALSE(countdown.activeSelf());
  EXPECT_EQ(rig.Shown(rig.hud->txtEnergyCountTime), "01:58") << "a hidden countdown keeps its text";
}

struct ExpCase {
  int exp;
  double width;
  bool canLevelUp;
};

TEST(UIMainControllerExp, TheBarAndTheLevelUpSignal) {
  // Level 1 asks 10 EXP and the full bar is 211 wide, so 5 gives 105.5. Both 10 and 37 give 211:
  // the bar is full from the exact amount on and grows no further.
  const ExpCase cases[] = {{0, 0.0, false}, {5, 105.5, false}, {10, 211.0, true}, {37, 211.0, true}};
  for (const ExpCase& c : cases) {
    for (bool playSound : {false, true}) {
      for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE("EXP " + std::to_string(c.exp) + (playSound ? " with sound" : "") +
                     (tutorialDone ? " tutorial done" : ""));
        HudRig rig;
        // With "0008" among the finished tutorials, a waiting level-up no longer asks for the
        // level-up tutorial check.
        if (tutorialDone) rig.game().Tutorials.push_back("0008");
        rig.game().EXP = c.exp;
        rig.hud->UpdateEXP(playSound);
        const platform::Vec2 bar = rig.hud->imgProgressBar->gameObject().sizeDelta();
        EXPECT_NEAR(bar.x, c.width, 1e-9);
        EXPECT_DOUBLE_EQ(bar.y, UIMainController::kBarHeight);
        EXPECT_EQ(rig.hud->effCanLevelUp->activeSelf(), c.canLevelUp);
        // A waiting level-up plays the sound even when playSound is false, and the two reasons
        // together still play it once. With 5 EXP it is heard only when asked for.
        EXPECT_EQ(rig.Count("sfx_lv_up_available"), (c.canLevelUp || playSound) ? 1 : 0);
        EXPECT_EQ(rig.levelUpTutorialChecks, (c.canLevelUp && !tutorialDone) ? 1 : 0);

        // The punch of the level text runs without end while a level-up waits.
        GameObject& level = rig.hud->txtLevel->gameObject();
        bool moved = false;
        // Samples count from 2.2 seconds on, so a pulse that runs once at the start is not taken
        // for an endless one. Many samples are taken because a swinging scale may pass through 1
        // at any single one.
        for (int i = 0; i < 40; ++i) {
          rig.loop.RunFor(0.1);
          if (i > 20 && std::abs(level.localScale().x - 1.0) > 1e-3) moved = true;
        }
        EXPECT_EQ(moved, c.canLevelUp);
        // The next refresh of the level counter stops it.
        rig.hud->SetTextLevel();
        // Half a second gives the counter's own pulse time to finish, after which the scale must
        // rest at exactly 1.
        rig.loop.RunFor(0.5);
        EXPECT_DOUBLE_EQ(level.localScale().x, 1.0);
      }
    }
  }
}

TEST(UIMainControllerExp, ALevelWithoutARowLeavesTheBarAlone) {
  HudRig rig;
  rig.game().EXP = 5;
  // The first update, at level 1, draws a half-full bar. With an empty bar the check below could
  // not tell a bar left alone from one reset to zero.
  rig.hud->UpdateEXP(false);
  rig.game().Level = 42;
  platform::LogCapture log;
  rig.hud->UpdateEXP(true);
  EXPECT_NEAR(rig.hud->imgProgressBar->gameObject().sizeDelta().x, 105.5, 1e-9);
  EXPECT_TRUE(log.ContainsFragment("no level row for level 42"));
}

TEST(UIMainControllerBlock, HoldsReleaseTheBlockerWhenTheLastGoesWhateverEndsTheChain) {
  HudRig rig;
  GameObject& blocker = *rig.hud->BlockUI;
  EXPECT_FALSE(blocker.activeSelf());

  rig.hud->ActiveBlock(true);
  EXPECT_TRUE(blocker.activeSelf());
  rig.hud->ActiveBlock(false);
  EXPECT_FALSE(blocker.activeSelf());

  // A chain hands its hold to each step; the steps end in any order.
  std::shared_ptr<void> hold = rig.hud->HoldBlock();
  std::vector<std::function<void()>> steps;
  // Each step captures its own copy of the pointer. Once the local one is reset, these three
  // copies are all that keeps the blocker up.
  for (int i = 0; i < 3; ++i) steps.push_back([hold] {});
  hold.reset();
  EXPECT_TRUE(blocker.activeSelf());
  rig.hud->ActiveBlock(false);
  EXPECT_TRUE(blocker.activeSelf()) << "the plain switch does not cut a chain's hold";
  steps.erase(steps.begin());
  EXPECT_TRUE(blocker.activeSelf());
  steps.clear();  // dropped without running, as a flight that went with its scene
  EXPECT_FALSE(blocker.activeSelf());
  EXPECT_FALSE(rig.hud->IsBlocking());

  // A hold handed to a real flight whose objects go with their scene: the flight ends without
  // calling back, and dropping its callback lets the blocker go.
  GameObject& scene = rig.canvas->CreateChild("LeavingScene");
  // The icon is spawned under the scene and not under the display, so destroying the scene takes
  // the icon with it in mid-flight.
  GameObject* icon = rig.pool->Spawn(rig.catalogue->pfItemDoneTask, scene);
  ASSERT_NE(icon, nullptr);
  bool called = false;
  {
    // The inner scope ends this local copy, which leaves the callback as the sole owner of the
    // hold.
    std::shared_ptr<void> flightHold = rig.hud->HoldBlock();
    icon->GetComponent<ItemDoneTaskController>()->SetUpData(
        "3_1_4", rig.hud->tfInQueue, [flightHold, &called] { called = true; }, true);
  }
  rig.loop.RunFor(0.3);
  EXPECT_TRUE(blocker.activeSelf()) << "held while the icon pops";
  rig.world.DestroyImmediate(scene);
  rig.LetEverythingLand();
  EXPECT_FALSE(called);
  EXPECT_FALSE(blocker.activeSelf()) << "released with the dropped callback";

  // A hold that outlives the display lets go quietly.
  std::shared_ptr<void> late = rig.hud->HoldBlock();
  // From here on the blocker reference points at a destroyed object, so nothing is checked through
  // it. The test passes if releasing the hold does not touch the display that is gone.
  rig.world.DestroyImmediate(rig.hud->gameObject());
  late.reset();
}

}  // namespace
}  // namespace lumidell
