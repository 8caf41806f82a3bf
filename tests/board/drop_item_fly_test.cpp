// The flying icon: it lands and reports once, in bounded time, whatever its speed or target.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "board/drop_item_fly.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {
namespace {

// Icon takes a flying icon from the pool and places it on the canvas; Fly gets the component that
// moves it.
class DropItemFlyTest : public BoardRig {
 protected:
  GameObject& Icon(Vec3 at) {
    GameObject* go = pool->Spawn(catalogue->pfFlyItem, *canvas);
    go->SetPosition(at);
    return *go;
  }
  DropItemFly& Fly(GameObject& icon) { return *icon.GetComponent<DropItemFly>(); }
};

TEST_F(DropItemFlyTest, EveryFlightLandsAndReportsOnceWithinBoundedTime) {
  struct Case {
    const char* name;
    float speed;
    // Seconds of game time, counted in frames: 0.75 is 45 frames and 0.2 is 12.
    double landsWithin;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"speed 1: about half a second", 1.0f, 0.75},
      {"a fast flight does not overshoot", 50.0f, 0.2},
      {"speed 0 flies at the normal speed", 0.0f, 0.75},
      {"a negative speed too", -4.0f, 0.75},
      {"not a number too", nan, 0.75},
      {"a crawl is cut short", 1e-6f, DropItemFly::kMaxFlightSeconds + 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& icon = Icon({100.0, 200.0, 0.0});
    int calls = 0;
    // The path is 800 across and 1500 up, which is 1700 canvas units or 17 scene units.
    Fly(icon).DOMove(Vec3{900.0, 1700.0, 0.0}, c.speed, [&] { ++calls; });
    double waited = 0.0;
    // The 10 second cap ends the loop for a flight that never lands; calls is then still 0 and the
    // checks below fail.
    while (calls == 0 && waited < 10.0) {
      Frames();
      waited += 1.0 / 60.0;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_LE(waited, c.landsWithin);
    // It reports once it is within one scene unit (100 canvas units) of its point.
    EXPECT_NEAR(icon.position().x, 900.0, 100.0);
    EXPECT_NEAR(icon.position().y, 1700.0, 100.0);
    EXPECT_FALSE(icon.activeSelf()) << "back in the pool";
    // Runs on for another second to catch a late second report.
    Seconds(1.0);
    EXPECT_EQ(calls, 1) << "reported once";
  }
}

TEST_F(DropItemFlyTest, AFollowedTargetThatGoesAwayStillGetsItsLanding) {
  GameObject& target = canvas->CreateChild("Counter");
  target.SetPosition({800.0, 1800.0, 0.0});
  GameObject& icon = Icon({100.0, 100.0, 0.0});
  int calls = 0;
  Fly(icon).DOMove(target, 1.0f, [&] { ++calls; });
  // Five frames are about 0.08 seconds, so the icon is still in the air when the target moves and
  // again when it is destroyed.
  Frames(5);
  target.SetPosition({700.0, 1600.0, 0.0});
  Frames(5);
  world.Destroy(target);
  Seconds(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(icon.position().x, 700.0, 100.0) << "lands where the target was last seen";
  // The y check tells the two places apart: a landing at the first position, 1800, would be 200
  // off.
  EXPECT_NEAR(icon.position().y, 1600.0, 100.0);
}

TEST_F(DropItemFlyTest, AnIconAtItsTargetReportsWithoutMovingAndAnInactiveOneNever) {
  GameObject& near = Icon({500.0, 500.0, 0.0});
  int calls = 0;
  // Half a canvas unit away is already inside the 100 unit landing range, so there is nothing to
  // fly.
  Fly(near).DOMove(Vec3{500.5, 500.0, 0.0}, 1.0f, [&] { ++calls; });
  // Two frames are about 0.033 seconds, still short of the 0.05 second wait.
  Frames(2);
  EXPECT_EQ(calls, 0) << "the report waits 0.05 s";
  Seconds(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(near.position().x, 500.0);

  GameObject& idle = Icon({0.0, 0.0, 0.0});
  // The icon is switched off before DOMove is called, so the flight is asked of an inactive
  // object.
  idle.SetActive(false);
  int idleCalls = 0;
  Fly(idle).DOMove(Vec3{900.0, 900.0, 0.0}, 1.0f, [&] { ++idleCalls; });
  // Far longer than the 0.75 seconds allowed above for a longer path at the same speed.
  Seconds(4.0);
  EXPECT_EQ(idleCalls, 0);
}

}  // namespace
}  // namespace lumidell::boardtest
