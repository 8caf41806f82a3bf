// The pop-and-fly icon: where it rests, which picture and flyer it takes, the flight to a live
// target read at take-off and to a destroyed one, the paths that end without a flyer, the
// flyer's own flight, and reuse of the pooled copies.

#include "decoration/item_done_task_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "tests/decoration/fly_rig.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::Vec3;
using testing::FlyRig;

constexpr double kUnit = fly_space::kCanvasUnitsPerSceneUnit;

double Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class IconFlightTest : public ::testing::Test {
 protected:
  // Frames until `landed` reaches `count`, at most `seconds` of them; the time they took.
  double RunUntil(const int& landed, int count, double seconds = 5.0) {
    const double start = rig.world.time().time();
    while (landed < count && rig.world.time().time() - start < seconds) rig.loop.RunFrame();
    return rig.world.time().time() - start;
  }
  // The first active flyer made from that template.
  GameObject* FlyingCopy(const TemplateRef& prefab) const {
    for (DropItemFly* fly : rig.world.FindObjectsOfType<DropItemFly>()) {
      if (fly->gameObject().name().rfind(prefab->name(), 0) == 0) return &fly->gameObject();
    }
    return nullptr;
  }

  FlyRig rig;
  const Vec3 from{400.0, 300.0, 0.0};
};

TEST_F(IconFlightTest, AnItemRewardPopsItsOwnPictureAndFliesToWhereTheTargetIsAtTakeOff) {
  int landed = 0;
  ItemDoneTaskController& icon = rig.Spawn(from);
  icon.SetUpData(
      "20_4_1", rig.target, [&] { ++landed; }, false);
  EXPECT_EQ(icon.image->emoji(), rig.catalogue->QuestionMask.emoji) << "a reward id is no kind word";
  EXPECT_EQ(icon.gameObject().localScale(), (Vec3{0.0, 0.0, 0.0}));

  rig.loop.RunFor(0.3);
  EXPECT_NEAR(icon.gameObject().localScale().x, 1.2, 1e-6);
  EXPECT_EQ(icon.gameObject().position(), from) << "no scatter: it rests where it was placed";
  rig.loop.RunFor(0.47);
  EXPECT_FALSE(icon.gameObject().activeSelf()) << "back in the pool once it has drifted";
  GameObject* flyer = FlyingCopy(rig.catalogue->pfFlyItem);
  ASSERT_NE(flyer, nullptr) << "an item id flies with the generic flyer";
  EXPECT_EQ(flyer->position(), from);
  EXPECT_EQ(flyer->parent(), rig.canvas);

  // Moved before take-off: the flight goes to the new place.
  const Vec3 moved{200.0, 1700.0, 0.0};
  rig.target->SetPosition(moved);
  const double rest = RunUntil(landed, 1);
  EXPECT_EQ(landed, 1);
  EXPECT_GE(rest, 0.2 + 0.3);  // the take-off delay, then most of the flight
  EXPECT_LE(rest, 1.0 + 0.5 + 0.05 + 0.1);
  EXPECT_LE(Distance(flyer->position(), moved), 1.0 * kUnit);
  EXPECT_FALSE(flyer->activeSelf()) << "the flyer went back to the pool";
  rig.loop.RunFor(2.0);
  EXPECT_EQ(landed, 1) << "once";
}

TEST_F(IconFlightTest, ADestroyedTargetIsFlownToWhereItWasLastSeenAndNeverRead) {
  // Destroyed during the drift, during the take-off delay, or gone before the icon was set up.
  struct Case {
    const char* name;
    double destroyAfter;  // seconds after the set-up; < 0: before it
    bool flies;
  };
  for (const Case& c :
       {Case{"in the drift", 0.3, true}, Case{"before take-off", 0.8, true}, Case{"before the set-up", -1.0, false}}) {
    SCOPED_TRACE(c.name);
    FlyRig local;
    const Vec3 last{700.0, 1500.0, 0.0};
    if (c.destroyAfter < 0.0) local.target->SetPosition(last);
    platform::WeakRef<GameObject> target(local.target);
    if (c.destroyAfter < 0.0) {
      local.world.Destroy(*local.target);
      local.loop.RunFrame();
      ASSERT_FALSE(target);
    }
    int landed = 0;
    platform::LogCapture log;
    GameObject* icon = local.pool->Spawn(local.catalogue->pfItemDoneTask, *local.canvas);
    icon->SetPosition(from);
    icon->GetComponent<ItemDoneTaskController>()->SetUpData("Coin", target, [&] { ++landed; }, {0.0f, 0.0f},
                                                            {0.0f, 0.0f});
    if (c.destroyAfter >= 0.0) {
      // Moved away from where it was at the set-up, seen there for a frame, then gone.
      local.loop.RunFor(c.destroyAfter);
      local.target->SetPosition(last);
      local.loop.RunFrame();
      local.world.Destroy(*local.target);
    }
    const double start = local.world.time().time();
    while (landed == 0 && local.world.time().time() - start < 4.0) local.loop.RunFrame();
    EXPECT_EQ(landed, 1);
    if (c.flies) {
      DropItemFly* fly = nullptr;
      for (DropItemFly* f : local.world.FindObjectsOfType<DropItemFly>()) fly = f;
      // The flyer is back in the pool (inactive), so look it up in the pool's container.
      GameObject* flyer = local.pool->Container().Find("pfFlyGamePlayCoin_00");
      ASSERT_NE(flyer, nullptr);
      EXPECT_EQ(fly, nullptr) << "no flyer still out";
      EXPECT_LE(Distance(flyer->position(), last), 1.0 * kUnit);
    } else {
      EXPECT_EQ(local.Made(local.catalogue->pfFlyGamePlayCoin), 0) << "nowhere to fly to: it ends where it rests";
      EXPECT_TRUE(log.Contains("ItemDoneTaskController: Coin has no target to fly to; it lands where it rests"));
    }
    local.loop.RunFor(2.0);
    EXPECT_EQ(landed, 1);
  }
}

TEST_F(IconFlightTest, WithoutAFlyerItStillLandsOnceAndNeverInsideTheSetUp) {
  struct Case {
    const char* name;
    void (*spoil)(FlyRig&);
  };
  const Case cases[] = {
      {"no flyer template", [](FlyRig& r) { r.catalogue->pfFlyItem = nullptr; }},
      {"a flyer that cannot fly",
       [](FlyRig& r) { r.catalogue->pfFlyItem = MakeTemplate("Plain", [](GameObject&) {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlyRig local;
    c.spoil(local);
    platform::LogCapture log;
    int landed = 0;
    GameObject* icon = local.pool->Spawn(local.catalogue->pfItemDoneTask, *local.canvas);
    icon->GetComponent<ItemDoneTaskController>()->SetUpData(
        "1_1_1", local.target, [&] { ++landed; }, true);
    EXPECT_EQ(landed, 0);
    local.loop.RunFor(0.7);
    EXPECT_EQ(landed, 0);
    local.loop.RunFor(0.1);
    EXPECT_EQ(landed, 1) << "it lands where it rests";
    EXPECT_FALSE(icon->activeSelf());
    local.loop.RunFor(2.0);
    EXPECT_EQ(landed, 1);
  }
}

TEST_F(IconFlightTest, RestsInsideItsScatterAndPicksTheFlyerOfItsKind) {
  // A burst of each variant; each flyer starts where its icon came to rest.
  int landed = 0;
  for (int i = 0; i < 8; ++i)
    rig.Spawn(from).SetUpData("Gem", rig.target, [&] { ++landed; }, {-0.7f, 0.7f}, {-0.7f, 0.7f});
  for (int i = 0; i < 8; ++i)
    rig.Spawn(from).SetUpData(
        "35_4_1", rig.target, [&] { ++landed; }, true);
  rig.loop.RunFor(0.8);  // drifted, none has taken off yet
  EXPECT_EQ(rig.Made(rig.catalogue->pfFlyGamePlayGem), 8);
  EXPECT_EQ(rig.Made(rig.catalogue->pfFlyItem), 8) << "the first variant always takes the generic flyer";
  for (DropItemFly* fly : rig.world.FindObjectsOfType<DropItemFly>()) {
    const Vec3 offset = fly->gameObject().position() - from;
    if (fly->gameObject().name().rfind("pfFlyGamePlayGem", 0) == 0) {
      EXPECT_LE(std::abs(offset.x), 0.7 * kUnit);
      EXPECT_LE(std::abs(offset.y), 0.7 * kUnit);
    } else {
      EXPECT_GE(offset.x, -1.5 * kUnit);
      EXPECT_LE(offset.x, 0.0) << "left";
      EXPECT_GE(offset.y, 0.0) << "and up";
      EXPECT_LE(offset.y, 1.5 * kUnit);
    }
  }
  RunUntil(landed, 16);
  EXPECT_EQ(landed, 16);
}

TEST_F(IconFlightTest, APooledIconFliesAgainWithNothingOfItsLastFlight) {
  int first = 0;
  int second = 0;
  for (int i = 0; i < 5; ++i)
    rig.Spawn(from).SetUpData("Coin", rig.target, [&] { ++first; }, {-0.7f, 0.7f}, {-0.7f, 0.7f});
  RunUntil(first, 5);
  ASSERT_EQ(first, 5);
  const int icons = rig.Made(rig.catalogue->pfItemDoneTask);
  const int flyers = rig.Made(rig.catalogue->pfFlyGamePlayCoin);

  ItemDoneTaskController& again = rig.Spawn(from);
  again.SetUpData(
      "Gem", rig.target, [&] { ++second; }, false);
  EXPECT_EQ(again.image->emoji(), rig.catalogue->IconGem.emoji);
  for (int i = 0; i < 4; ++i)
    rig.Spawn(from).SetUpData("Coin", rig.target, [&] { ++second; }, {-0.7f, 0.7f}, {-0.7f, 0.7f});
  RunUntil(second, 5);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(first, 5) << "an old flight's callback never comes back";
  EXPECT_EQ(rig.Made(rig.catalogue->pfItemDoneTask), icons) << "icons were taken from the pool";
  EXPECT_EQ(rig.Made(rig.catalogue->pfFlyGamePlayCoin), flyers) << "flyers too";
}

TEST(DropItemFlyTest, LandsOnItsPointInBoundedTimeWhateverTheFrameSteps) {
  // Long frames carry the curve past its end in one step; the flight still lands on the point.
  for (double step : {1.0 / 60.0, 0.3}) {
    SCOPED_TRACE(step);
    FlyRig rig;
    platform::MainLoop loop{rig.world, rig.clock, step};
    GameObject& flyer = *rig.pool->Spawn(rig.catalogue->pfFlyItem, *rig.canvas);
    flyer.SetPosition({100.0, 200.0, 0.0});
    int landed = 0;
    flyer.GetComponent<DropItemFly>()->DOMove(950.0, 1800.0, 1.0f, [&] { ++landed; });
    double flown = 0.0;
    while (landed == 0 && flown < 3.0) {
      loop.RunFrame();
      flown += step;
    }
    EXPECT_EQ(landed, 1);
    EXPECT_LE(flown, 0.5 + 0.05 + 3 * step);  // a frame to reach the point, one to see it, one to wait
    EXPECT_LE(Distance(flyer.position(), {950.0, 1800.0, 0.0}), 1.0 * kUnit);
    EXPECT_FALSE(flyer.activeSelf());
  }
}

TEST(DropItemFlyTest, AnInactiveFlyerOrOneSweptBackMidFlightNeverCallsBack) {
  FlyRig rig;
  GameObject& idle = *rig.pool->Spawn(rig.catalogue->pfFlyItem, *rig.canvas);
  GameObject& swept = *rig.pool->Spawn(rig.catalogue->pfFlyItem, *rig.canvas);
  int landed = 0;
  idle.SetActive(false);
  idle.GetComponent<DropItemFly>()->DOMove(900.0, 1800.0, 1.0f, [&] { ++landed; });
  swept.GetComponent<DropItemFly>()->DOMove(900.0, 1800.0, 1.0f, [&] { ++landed; });
  rig.loop.RunFor(0.2);
  rig.pool->Despawn(swept);
  rig.loop.RunFor(1.0);
  EXPECT_EQ(landed, 0);
}

}  // namespace
}  // namespace lumidell
