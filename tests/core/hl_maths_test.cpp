// The in-house maths helpers, the swipe zone and the sample touch controller.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stack>

#include "core/tools/hl_easy_controller.h"
#include "core/tools/hl_event_manager.h"
#include "core/tools/hl_maths.h"
#include "core/tools/mm_swipe_zone.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::hollern::tools {
namespace {

using platform::Vec2;
using platform::Vec3;
using Dir = HLPossibleSwipeDirections;

// Both angles grow counter-clockwise in degrees, but from different zeros: AngleBetween starts at
// its second argument and runs through the full circle, while CalculateAngle starts at (0, 1).
// CalculateAngle is not folded into one range: (1, 0) gives 270, yet its neighbours (1, 1) and (1,
// -1) give -45 and -135, and the table pins that down.
TEST(HLMaths, AnglesOfSwipesAndHeadings) {
  struct Case {
    Vec2 v;
    float between;  // against (1, 0)
    float heading;  // CalculateAngle
  };
  const std::vector<Case> cases = {
      {{1, 0}, 0.0f, 270.0f},   {{0, 1}, 90.0f, 0.0f},      {{-1, 0}, 180.0f, 90.0f}, {{0, -1}, 270.0f, 180.0f},
      {{-1, 1}, 135.0f, 45.0f}, {{-1, -1}, 225.0f, 135.0f}, {{1, 1}, 45.0f, -45.0f},  {{1, -1}, 315.0f, -135.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v.x << "," << c.v.y);
    EXPECT_NEAR(HLMaths::AngleBetween(c.v, Vec2{1, 0}), c.between, 1e-3);
    EXPECT_NEAR(HLMaths::CalculateAngle(c.v), c.heading, 1e-3);
  }
  EXPECT_EQ(HLMaths::AngleBetween(Vec2{0, 0}, Vec2{1, 0}), 0.0f) << "no direction, no angle";
}

TEST(HLMaths, RotationsAboutAPivot) {
  // The point lies one unit to the right of the pivot, so a quarter turn puts it one unit above,
  // at (1, 2). The overload with a bare angle works in the plane and returns a depth of 0,
  // although the point had 5.
  const Vec3 turned = HLMaths::RotatePointAroundPivot({2, 1, 5}, {1, 1, 0}, 90.0f);
  EXPECT_NEAR(turned.x, 1.0, 1e-9);
  EXPECT_NEAR(turned.y, 2.0, 1e-9);
  EXPECT_EQ(turned.z, 0.0);
  const Vec3 byEuler = HLMaths::RotatePointAroundPivot({2, 1, 5}, {1, 1, 0}, Vec3{0, 0, 90});
  EXPECT_NEAR(byEuler.x, 1.0, 1e-9);
  EXPECT_NEAR(byEuler.y, 2.0, 1e-9);
  EXPECT_NEAR(byEuler.z, 5.0, 1e-9) << "a 3D turn keeps the depth";
  // A positive quarter turn about Y carries +X to -Z; the sign fixes the handedness of the
  // rotation.
  const Vec3 aboutY = HLMaths::RotatePointAroundPivot({1, 0, 0}, {0, 0, 0}, Quaternion::Euler({0, 90, 0}));
  EXPECT_NEAR(aboutY.x, 0.0, 1e-9);
  EXPECT_NEAR(aboutY.z, -1.0, 1e-9);
}

TEST(HLMaths, RoundingAndRemapping) {
  // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2. std::round would give 1, 2 and
  // 3.
  EXPECT_EQ(HLMaths::RoundVector3({0.5, 1.5, -0.5}), (Vec3{0, 2, 0}));
  EXPECT_EQ(HLMaths::RoundVector3({2.5, 3.5, -2.5}), (Vec3{2, 4, -2}));
  EXPECT_EQ(HLMaths::RoundToClosest(2.5f, {1, 2, 3}), 2.0f) << "the earlier of two equally near";
  EXPECT_EQ(HLMaths::RoundToClosest(2.6f, {1, 2, 3}), 3.0f);
  EXPECT_EQ(HLMaths::RoundToClosest(7.0f, {}), 0.0f);
  EXPECT_EQ(HLMaths::Approach(1.0f, 2.0f, 5.0f), 2.0f) << "never past the target";
  EXPECT_EQ(HLMaths::Approach(1.0f, -2.0f, 0.5f), 0.5f);
  EXPECT_EQ(HLMaths::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  EXPECT_EQ(HLMaths::Sum({1, 2, 3, -4}), 2);
}

TEST(HLMaths, TheCubicSolverFindsKnownRoots) {
  // Coefficients run from the cube down to the constant, so this is (x-1)(x-2)(x-3). Roots come
  // back largest first, and the indexes below depend on that order.
  const std::vector<float> roots = HLMaths::SolveCubicFunction(1, -6, 11, -6);
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_NEAR(roots[0], 3.0f, 1e-4);
  EXPECT_NEAR(roots[1], 2.0f, 1e-4);
  EXPECT_NEAR(roots[2], 1.0f, 1e-4);
  const std::vector<float> scaled = HLMaths::SolveCubicFunction(2, 0, -2, 0);  // 2x(x-1)(x+1)
  ASSERT_EQ(scaled.size(), 3u);
  EXPECT_NEAR(scaled[0], 1.0f, 1e-4);
  EXPECT_NEAR(scaled[1], 0.0f, 1e-4);
  EXPECT_NEAR(scaled[2], -1.0f, 1e-4);
  // x^3 + 1 does have the real root -1, so an empty result does not mean that there is no root.
  EXPECT_TRUE(HLMaths::SolveCubicFunction(1, 0, 0, 1).empty()) << "one real root only";
  EXPECT_TRUE(HLMaths::SolveCubicFunction(0, 1, 2, 3).empty()) << "not a cubic";
}

TEST(HLMaths, DiceChancesAndShufflesDoWhatTheySay) {
  // The fixed seed gives the same sequence on each run, so the statistical checks below do not
  // pass on one run and fail on the next.
  platform::SeededRandom random(7);
  std::set<int> faces;
  for (int i = 0; i < 600; ++i) faces.insert(HLMaths::RollADice(6, random));
  EXPECT_EQ(faces, (std::set<int>{1, 2, 3, 4, 5, 6}));

  int never = 0, always = 0, half = 0;
  for (int i = 0; i < 2000; ++i) {
    never += HLMaths::Chance(0, random) ? 1 : 0;
    always += HLMaths::Chance(100, random) ? 1 : 0;
    half += HLMaths::Chance(50, random) ? 1 : 0;
  }
  EXPECT_EQ(never, 0);
  EXPECT_EQ(always, 2000);
  // 2000 tries at 50 percent have a standard deviation of about 22, so a margin of 120 leaves more
  // than five of them.
  EXPECT_NEAR(half, 1000, 120);

  std::set<std::vector<int>> orders;
  for (int i = 0; i < 40; ++i) {
    std::stack<int> stack;
    for (int v : {3, 2, 1}) stack.push(v);  // pops 1, 2, 3
    HLMaths::Shuffle(stack, random);
    std::vector<int> popped;
    for (; !stack.empty(); stack.pop()) popped.push_back(stack.top());
    std::vector<int> sorted = popped;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3})) << "the same elements";
    orders.insert(popped);
  }
  EXPECT_EQ(orders.size(), 6u) << "every order turns up";
}

TEST(HLMaths, RandomPicksFromLists) {
  platform::SeededRandom random(11);
  const std::vector<int> list = {4, 4, 5, 6};
  const std::vector<int> picks = HLMaths::GetRandom(list, 10, random);
  EXPECT_EQ(picks.size(), 10u);
  for (int v : picks) EXPECT_TRUE(v >= 4 && v <= 6);

  // Duplicates are judged by value, not by position: 4 is listed twice, and a draw by index alone
  // could return it as both picks.
  const std::vector<int> two = HLMaths::GetRandomNoDuplicate(list, 2, random);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[0], two[1]);
  std::vector<int> all = HLMaths::GetRandomNoDuplicate(list, 9, random);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{4, 5, 6})) << "asked for more than exist: every distinct value once";
  EXPECT_TRUE(HLMaths::GetRandomNoDuplicate(list, 0, random).empty());
  EXPECT_TRUE(HLMaths::GetRandom(std::vector<int>{}, 3, random).empty());
}

TEST(MMSwipeZone, SectorBoundaries) {
  MMSwipeZone zone;
  // Each sector takes in its lower bound and leaves out its upper one, so 45 is already Up and 135
  // already Left. Right is the sector that wraps, from 315 through 0 up to 45.
  const std::vector<std::pair<float, Dir>> cases = {
      {0.0f, Dir::Right},  {44.9f, Dir::Right}, {45.0f, Dir::Up},    {134.9f, Dir::Up},    {135.0f, Dir::Left},
      {224.9f, Dir::Left}, {225.0f, Dir::Down}, {314.9f, Dir::Down}, {315.0f, Dir::Right}, {359.9f, Dir::Right},
  };
  for (const auto& [angle, direction] : cases) {
    SCOPED_TRACE(angle);
    EXPECT_EQ(zone.AngleToSwipeDirection(angle), direction);
  }
}

// Keeps a copy of each swipe heard on the event bus, apart from those delivered through the zone's
// own ZoneSwiped.
class SwipeListener final : public HLEventListener<HLSwipeEvent> {
 public:
  void OnMMEvent(const HLSwipeEvent& swipe) override { heard.push_back(swipe); }
  std::vector<HLSwipeEvent> heard;
};

class SwipeZoneTest : public platform::uitest::UiTest {
 protected:
  SwipeZoneTest() {
    platform::GameObject& area = Box(MakeCanvas(), "Zone", {540, 960}, {800, 800});
    zone = &area.AddComponent<MMSwipeZone>();
    zone->MouseMode = true;
    zone->ZoneSwiped.Add([this](const HLSwipeEvent& e) { swipes.push_back(e); });
    zone->ZonePressed.Add([this] { ++presses; });
    EventRegister::MMEventStartListening(world, listener);
    Frames();
  }
  // The listener is a member here and is destroyed before the base fixture's world, so it has to
  // leave the bus first.
  ~SwipeZoneTest() override { EventRegister::MMEventStopListening(world, listener); }

  MMSwipeZone* zone = nullptr;
  SwipeListener listener;
  std::vector<HLSwipeEvent> swipes;
  int presses = 0;
};

TEST_F(SwipeZoneTest, SwipesAndPressesByDistance) {
  const Vec2 start = ScreenOf(zone->gameObject());
  // Screen y grows downwards, so a y of -60 is an upward swipe at 90 degrees, and the +80 further
  // down reads as 270.
  Drag(start, start + Vec2{0, -60});  // 60 pixels up the screen
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0].SwipeDirection, Dir::Up);
  EXPECT_NEAR(swipes[0].SwipeAngle, 90.0f, 1e-3);
  EXPECT_NEAR(swipes[0].SwipeLength, 60.0f, 1e-3);
  EXPECT_EQ(listener.heard.size(), 1u) << "raised on the bus too";
  EXPECT_EQ(presses, 0);

  Drag(start, start + Vec2{0, 80});
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(swipes[1].SwipeDirection, Dir::Down);
  EXPECT_NEAR(swipes[1].SwipeAngle, 270.0f, 1e-3);

  Tap(start + Vec2{5, 0});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(swipes.size(), 2u);
  // The distances bracket two limits: a tap counts as a press, 60 and 80 pixels count as swipes,
  // and 30 falls in the gap between them.
  Drag(start, start + Vec2{30, 0});
  EXPECT_EQ(presses, 1) << "30 pixels is neither";
  EXPECT_EQ(swipes.size(), 2u);
}

class EasyControllerTest : public platform::uitest::UiTest {
 protected:
  EasyControllerTest() {
    platform::GameObject& holder = world.CreateGameObject("Controller");
    controller = &holder.AddComponent<HLEasyController>();
    player = &world.CreateGameObject("Player");
    controller->player = player;
    Frames();
  }
  void Swipe(Vec2 from, Vec2 to) { Drag(from, to, 3); }

  HLEasyController* controller = nullptr;
  platform::GameObject* player = nullptr;
};

TEST_F(EasyControllerTest, SwipesTurnOrMoveThePlayer) {
  platform::LogCapture log;
  Swipe({500, 500}, {600, 505});  // right
  EXPECT_TRUE(log.Contains("right swipe..."));
  // A swipe to the right turns the player by 45 degrees; a vertical one moves it by 2 units, down
  // to -2 and then back up to 0.
  EXPECT_EQ(controller->playerYaw, 45.0);
  Swipe({500, 500}, {490, 600});  // down, a little to the left
  EXPECT_TRUE(log.Contains("down  swipe..."));
  EXPECT_NEAR(player->position().y, -2.0, 1e-9);
  Swipe({500, 500}, {510, 400});  // up
  EXPECT_TRUE(log.Contains("up  swipe..."));
  EXPECT_NEAR(player->position().y, 0.0, 1e-9);
  // No separate tap is made in this test; the tap message is logged in the course of the swipes.
  EXPECT_TRUE(log.Contains("Single tap.."));
}

// Vertical distance decides: 100 pixels down with 10 sideways moves the player, 30 down with the
// same drift must not.
TEST_F(EasyControllerTest, AShortDownSwipeOnEitherSideDoesNothing) {
  platform::LogCapture log;
  Swipe({500, 500}, {490, 530});  // down-left, 30 pixels down
  Swipe({500, 500}, {510, 530});  // down-right, 30 pixels down
  EXPECT_FALSE(log.ContainsFragment("swipe..."));
  EXPECT_EQ(player->position().y, 0.0);
}

}  // namespace
}  // namespace lumidell::hollern::tools
