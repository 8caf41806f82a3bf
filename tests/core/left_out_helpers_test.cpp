// The small helpers nothing called before: the UTC clock of the game clock, the layout copy and
// the real-time delayed switch, the preload from a packaged folder, and the singleton bases.

#include <gtest/gtest.h>

#include "core/ports/server_time.h"
#include "core/time/global_timer.h"
#include "core/time/tool_helper_transform.h"
#include "core/tools/instantite_spaw_prefabs.h"
#include "core/tools/move_item_controller.h"
#include "core/tools/persistent_singleton.h"
#include "core/tools/smart_pool.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"

namespace lumidell {
namespace {

using platform::GameObject;

class HelpersTest : public ::testing::Test {
 protected:
  // Declared first because world and loop are built on it and must be destroyed before it.
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
};

TEST_F(HelpersTest, TheGameClockGivesTheDevicesUtcTime) {
  // 01:30 at two hours ahead of UTC is 23:30 the day before. That crosses into the previous month,
  // and as 2026 is not a leap year the answer is 28 February.
  platform::ManualCalendarClock device({2026, 3, 1, 1, 30, 0, 0});
  device.SetUtcOffset(2 * 3600.0);
  NoServerTime server;
  auto& timer = world.CreateGameObject("Timer").AddComponent<GlobalTimer>(device, server);
  EXPECT_EQ(timer.LocalUTC(), (platform::CalendarTime{2026, 2, 28, 23, 30, 0, 0}));
}

TEST_F(HelpersTest, SetRectTransformCopiesThePlacement) {
  GameObject& parent = world.CreateGameObject("Parent");
  parent.SetSizeDelta({400, 300});
  GameObject& target = parent.CreateChild("Target");
  target.SetAnchorMin({0.0, 0.5});
  target.SetAnchorMax({1.0, 0.5});
  target.SetPivot({0.0, 1.0});
  target.SetLocalPosition({10, 20, 3});
  target.SetAnchoredPosition({12, -8});
  target.SetSizeDelta({-40, 90});
  target.SetLocalScale({2, 2, 1});
  // The copy gets the same parent as the target, because anchors are relative to the parent: equal
  // settings under another parent could give a different WorldRect.
  GameObject& copy = parent.CreateChild("Copy");
  ToolHelper::SetRectTransform(copy, target);
  EXPECT_EQ(copy.anchorMin(), target.anchorMin());
  EXPECT_EQ(copy.anchorMax(), target.anchorMax());
  EXPECT_EQ(copy.pivot(), target.pivot());
  EXPECT_EQ(copy.anchoredPosition(), target.anchoredPosition());
  EXPECT_EQ(copy.sizeDelta(), target.sizeDelta());
  EXPECT_EQ(copy.localPosition(), target.localPosition());
  EXPECT_EQ(copy.localScale(), target.localScale());
  EXPECT_EQ(copy.WorldRect(), target.WorldRect());
}

TEST_F(HelpersTest, DelaySetActiveCountsRealTime) {
  platform::TweenManager tweens{world};
  GameObject& go = world.CreateGameObject("Later");
  GameObject& gone = world.CreateGameObject("Gone");
  loop.RunFrame();
  // A scale of 0 stops game time, so the delay can only run out on real time. After 0.4 s of the
  // 0.5 the object is still on, after 0.6 s it is off.
  world.time().SetTimeScale(0.0);
  ToolHelper::DelaySetActive(go, false, 0.5f);
  ToolHelper::DelaySetActive(gone, false, 0.5f);
  // Destroyed with its switch still pending: the frames below run past that moment and must not
  // touch the dead object.
  world.DestroyImmediate(gone);
  loop.RunFor(0.4);
  EXPECT_TRUE(go.activeSelf());
  loop.RunFor(0.2);
  EXPECT_FALSE(go.activeSelf()) << "through a time scale of 0";
  // The delay must also run for an object that is inactive, since switching on starts from there.
  ToolHelper::DelaySetActive(go, true, 0.1f);
  loop.RunFor(0.2);
  EXPECT_TRUE(go.activeSelf());
}

TEST_F(HelpersTest, PreloadResourceFillsThePoolFromAPackagedFolder) {
  TemplateLibrary library;
  library.Add("Effects/Spark", MakeTemplate("Spark", [](GameObject&) {}));
  library.Add("Effects/Deep/Glow", MakeTemplate("Glow", [](GameObject&) {}));
  library.Add("Other/Item", MakeTemplate("Item", [](GameObject&) {}));
  world.services().Set<ITemplateSource>(&library);
  GameObject& scene = world.CreateGameObject("Scene");
  auto& pool = scene.AddComponent<hollern::tools::SmartPool>();
  auto& preloader = scene.AddComponent<hollern::tools::InstantiteSpawPrefabs>();
  // The folder name takes in deeper folders too, so Effects/Deep/Glow is filled along with
  // Effects/Spark, each with 3 inactive copies, while Other/Item gets no pool at all.
  preloader.PreloadResource("Effects", 3);
  ASSERT_NE(pool.FindPool(library.Load("Effects/Spark")), nullptr);
  EXPECT_EQ(pool.FindPool(library.Load("Effects/Spark"))->inactive.size(), 3u);
  EXPECT_EQ(pool.FindPool(library.Load("Effects/Deep/Glow"))->inactive.size(), 3u);
  EXPECT_EQ(pool.FindPool(library.Load("Other/Item")), nullptr);
  // The library is local to this test while the world belongs to the fixture and outlives it, so
  // the pointer is taken back here.
  world.services().Remove<ITemplateSource>();
}

// Each class passes itself to its base as the template argument, so the two have separate
// instances.
class FirstWins final : public hollern::tools::PersistentSingleton<FirstWins> {};
class NewestWins final : public hollern::tools::PersistentHumbleSingleton<NewestWins> {};

TEST_F(HelpersTest, ThePersistentBasesKeepTheFirstOrTheNewest) {
  (void)world.scenes().RegisterScene("A", [](platform::Scene& scene) {
    scene.world().CreateGameObject("First").AddComponent<FirstWins>();
    scene.world().CreateGameObject("Old").AddComponent<NewestWins>();
  });
  (void)world.scenes().RegisterScene("B", [](platform::Scene& scene) {
    scene.world().CreateGameObject("Second").AddComponent<FirstWins>();
    scene.world().CreateGameObject("New").AddComponent<NewestWins>();
  });
  (void)world.scenes().LoadScene("A");
  loop.RunFrames(2);
  FirstWins* first = FirstWins::Instance(world);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->enabledAsInstance());
  // Time passes here so that the copies in scene B are clearly younger than those in scene A.
  loop.RunFor(1.0);

  (void)world.scenes().LoadScene("B");
  // The frames give the scene change and the removals time to finish. One copy of each class must
  // go: the later FirstWins, but the earlier NewestWins.
  loop.RunFrames(3);
  EXPECT_EQ(FirstWins::Instance(world), first) << "the first survives the change";
  EXPECT_EQ(world.FindObjectsOfType<FirstWins>().size(), 1u) << "the later copy removed itself";
  ASSERT_NE(NewestWins::Instance(world), nullptr);
  EXPECT_EQ(NewestWins::Instance(world)->gameObject().name(), "New");
  EXPECT_EQ(world.FindObjectsOfType<NewestWins>().size(), 1u);
}

TEST_F(HelpersTest, InstanceMakesAPersistentOneButNeverASceneBoundOne) {
  // Instance on the plain Singleton only looks for a component and creates nothing, so it gives
  // null here. FirstWins::Instance makes the missing object and returns the same one afterwards.
  EXPECT_EQ(hollern::tools::Singleton<hollern::tools::MoveItemController>::Instance(world), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<hollern::tools::MoveItemController>().size(), 0u);
  FirstWins* made = FirstWins::Instance(world);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FirstWins::Instance(world), made);
  // The second World shares the clock, so a separate instance can only come from the World itself.
  platform::World other(clock);
  FirstWins* theirs = FirstWins::Instance(other);
  EXPECT_NE(theirs, made) << "another World makes its own";
  EXPECT_EQ(&theirs->world(), &other);
  EXPECT_EQ(FirstWins::Instance(world), made);
  // Once the world holds a mover, the call that gave null above finds it.
  auto& mover = world.CreateGameObject("Mover").AddComponent<hollern::tools::MoveItemController>();
  EXPECT_EQ(hollern::tools::Singleton<hollern::tools::MoveItemController>::Instance(world), &mover);
}

}  // namespace
}  // namespace lumidell
