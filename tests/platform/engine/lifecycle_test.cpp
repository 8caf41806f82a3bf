// The hook order game code relies on: Awake/OnEnable at once, Start before the first Update,
// activation reaching children in order, and changes made from inside hooks.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, HooksFollowTheEngineOrderOverAWholeLife) {
  // Adding a component to an active object runs Awake and OnEnable before AddComponent returns, so
  // both lines are there before any frame.
  Scripted& a = Make("a");
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));

  Frames(2);
  EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.Update"}));

  // The frame in between writes nothing, and switching the object on again repeats neither Awake
  // nor Start.
  a.gameObject().SetActive(false);
  Frames(1);
  a.gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable"}));

  a.SetEnabled(false);
  Frames(1);
  a.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable", "a.Update"})) << "Start runs only once";

  // The first of the two frames gives a last Update and the teardown; the second adds nothing.
  world.Destroy(a.gameObject());
  Frames(2);
  EXPECT_EQ(Take(), (Journal{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveParentKeepsItsChildrenAsleepAndWakesThemInOrder) {
  Scripted& parent = Make("p");
  parent.gameObject().SetActive(false);
  // Made under an inactive parent, the child keeps its own flag on but gets no Awake until the
  // whole chain above it is active.
  Scripted& child = Make("c", &parent.gameObject());
  Make("g", &child.gameObject());
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  EXPECT_TRUE(child.gameObject().activeSelf());
  EXPECT_FALSE(child.gameObject().activeInHierarchy());

  parent.gameObject().SetActive(true);
  // Waking goes down the tree one object at a time: each gets Awake and OnEnable together before
  // its child gets either. p had its Awake earlier, so only OnEnable comes.
  EXPECT_EQ(Take(), (Journal{"p.OnEnable", "c.Awake", "c.OnEnable", "g.Awake", "g.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"p.Start", "c.Start", "g.Start", "p.Update", "c.Update", "g.Update"}));

  parent.gameObject().SetActive(false);
  EXPECT_EQ(Take(), (Journal{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherStartsNorUpdates) {
  GameObject& go = world.CreateGameObject("go");
  // Keeps the component asleep until it has been disabled; otherwise OnEnable would already have
  // run inside AddComponent.
  go.SetActive(false);
  Scripted& s = go.AddComponent<Scripted>(journal, "s");
  s.SetEnabled(false);
  // Awake depends on the object being active alone; OnEnable, Start and Update also need the
  // component to be enabled.
  go.SetActive(true);
  Frames(2);
  EXPECT_EQ(Take(), (Journal{"s.Awake"}));
  EXPECT_FALSE(s.isActiveAndEnabled());

  s.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartBeforeTheirFirstUpdate) {
  Scripted& maker = Make("maker");
  maker.onUpdate = [&](Scripted& self) {
    // Only the first Update makes objects, so the counts of 40 in the next frame stay exact.
    if (self.updates != 1) return;
    // Enough new components on the object being updated to move its storage, and a new object.
    for (int i = 0; i < 40; ++i) self.gameObject().AddComponent<Scripted>(journal, "extra");
    Make("late");
  };
  Take();
  Frames(1);
  Journal first = Take();
  EXPECT_EQ(first.front(), "maker.Start");
  // late is made last and its hooks run inside Make, so nothing else is written in this frame: new
  // components wait for the next one.
  EXPECT_EQ(first.back(), "late.OnEnable");
  EXPECT_EQ(std::count(first.begin(), first.end(), "extra.Update"), 0);
  EXPECT_EQ(std::count(first.begin(), first.end(), "late.Update"), 0);

  Frames(1);
  Journal second = Take();
  // Gives the position of a line's first occurrence. A missing line gives the journal's size, so
  // the comparisons below fail if late.Start is absent.
  auto at = [&](const std::string& line) { return std::find(second.begin(), second.end(), line) - second.begin(); };
  EXPECT_LT(at("late.Start"), at("late.Update"));
  EXPECT_LT(at("late.Start"), at("maker.Update")) << "every Start of the frame comes before its Updates";
  EXPECT_EQ(std::count(second.begin(), second.end(), "extra.Start"), 40);
  EXPECT_EQ(std::count(second.begin(), second.end(), "extra.Update"), 40);
}

TEST_F(LifecycleTest, HookThatDeactivatesItsOwnObjectLeavesAConsistentTree) {
  Scripted& parent = Make("p");
  parent.gameObject().SetActive(false);
  Scripted& child = Make("c", &parent.gameObject());
  Take();
  // Switches the object off while its own activation is still on the way down the tree; the child
  // must then not be woken.
  parent.onEnable = [](Scripted& self) { self.gameObject().SetActive(false); };

  parent.gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Journal{"p.OnEnable", "p.OnDisable"}));
  EXPECT_FALSE(parent.gameObject().activeInHierarchy());
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  Frames(1);
  // The component was not active when the frame came, so its Start is still owed.
  EXPECT_TRUE(Take().empty());

  parent.onEnable = nullptr;
  parent.gameObject().SetActive(true);
  Frames(1);
  // p.Start appears only now, together with the child's first Awake: the aborted activation used
  // up neither.
  EXPECT_EQ(Take(), (Journal{"p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.Update", "c.Update"}));
}

}  // namespace
}  // namespace lumidell::platform::enginetest
