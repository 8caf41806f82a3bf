// Deferred destroy, weak handles and teardown.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/log.h"
#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

using DestroyTest = EngineTest;

// Both requests name only the parent; the child goes because it hangs under it. Teardown works in
// passes over the subtree, parent first: every OnDisable runs before the first OnDestroy.
TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrameThenEmptiesEveryHandleOnce) {
  Scripted& parent = Make("p");
  Scripted& child = Make("c", &parent.gameObject());
  WeakRef<GameObject> parentRef = parent.gameObject();
  WeakRef<GameObject> childRef = child.gameObject();
  WeakRef<Scripted> childComponent = child;
  // Start must be out of the way, so that the frame compared below holds only Update and teardown
  // lines.
  Frames(1);
  Take();

  world.Destroy(parent.gameObject());
  world.Destroy(parent.gameObject());  // a second request changes nothing
  EXPECT_TRUE(parentRef && childRef && childComponent) << "still there until the frame ends";
  // Runs in the Update of the very frame that will free both objects, so it tests the child's
  // handle from inside that frame.
  parent.onUpdate = [&](Scripted&) { EXPECT_TRUE(childRef) << "marked objects keep working"; };

  Frames(1);
  EXPECT_EQ(Take(), (Journal{"p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(childRef.get(), nullptr);
  EXPECT_FALSE(childComponent);
  // Only the parent was a root, so its removal alone empties the scene's root list.
  EXPECT_EQ(world.scenes().GetActiveScene().rootCount(), 0);

  Frames(2);
  EXPECT_TRUE(Take().empty()) << "OnDestroy runs once";
}

// Update order follows creation order here, so a runs first and changes the set of objects while b
// and c are still waiting for their turn.
TEST_F(DestroyTest, DestroyingOthersAndOneselfDuringUpdateIsSafe) {
  Scripted& a = Make("a");
  Scripted& b = Make("b");
  Scripted& c = Make("c");
  WeakRef<GameObject> aRef = a.gameObject(), bRef = b.gameObject(), cRef = c.gameObject();
  a.onUpdate = [&](Scripted& self) {
    world.Destroy(b.gameObject());  // b comes later in this pass and still gets its Update
    world.Destroy(self.gameObject());
    Make("d");
  };
  Take();
  Frames(1);
  Journal frame = Take();
  EXPECT_NE(std::find(frame.begin(), frame.end(), "b.Update"), frame.end());
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(bRef);
  EXPECT_TRUE(cRef);
  // a and b are gone, which leaves c at index 0 and the new d at index 1. The assert stops the
  // test before index 1 is read from a shorter list.
  ASSERT_EQ(world.scenes().GetActiveScene().rootCount(), 2);
  EXPECT_EQ(world.scenes().GetActiveScene().GetRootGameObjects()[1]->name(), "d");
}

TEST_F(DestroyTest, DelayedDestroyCountsScaledTime) {
  Scripted& s = Make("s");
  WeakRef<GameObject> ref = s.gameObject();
  Frames(1);
  // At 60 frames a second the delay lasts 30 frames: after 29 the clock stands at 0.483 s, and the
  // 30th reaches 0.5 s.
  world.Destroy(s.gameObject(), 0.5);
  Frames(29);  // 0.483 s later
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
  Scripted& s = Make("s");
  Scripted& other = s.gameObject().AddComponent<Scripted>(journal, "other");
  WeakRef<Scripted> ref = s;
  Frames(1);
  Take();
  world.Destroy(s);
  Frames(1);
  // s still gets the Update of its last frame, because destroying a component also waits for the
  // frame's end. The other component sees no OnDisable.
  EXPECT_EQ(Take(), (Journal{"s.Update", "other.Update", "s.OnDisable", "s.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(other.gameObject().GetComponent<Scripted>(), &other);
  EXPECT_EQ(other.gameObject().componentCount(), 1);
}

TEST_F(DestroyTest, OnlyAwakeComponentsGetOnDestroy) {
  GameObject& sleeping = world.CreateGameObject("sleeping");
  // Must come before AddComponent: on an active object the component would get Awake at once, and
  // would then be owed an OnDestroy.
  sleeping.SetActive(false);
  sleeping.AddComponent<Scripted>(journal, "never");
  world.DestroyImmediate(sleeping);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DestroyTest, DestroyImmediateFreesAtOnceFromOutsideButWaitsWhenCalledFromAHook) {
  Scripted& outside = Make("outside");
  WeakRef<GameObject> outsideRef = outside.gameObject();
  // No frame is running, so the hooks run and the memory is freed before this call returns; the
  // handle is empty without any Frames call.
  world.DestroyImmediate(outside.gameObject());
  EXPECT_FALSE(outsideRef);
  EXPECT_EQ(Take(), (Journal{"outside.Awake", "outside.OnEnable", "outside.OnDisable", "outside.OnDestroy"}));

  LogCapture log;
  Scripted& self = Make("self");
  WeakRef<GameObject> selfRef = self.gameObject();
  self.onUpdate = [&](Scripted& me) {
    world.DestroyImmediate(me.gameObject());
    me.Note("still here");  // the object asking is on the stack: it must not be freed yet
  };
  Frames(1);
  EXPECT_FALSE(selfRef);
  EXPECT_TRUE(log.ContainsFragment("DestroyImmediate of 'self' from inside a frame or callback"));
  Journal frame = Take();
  EXPECT_NE(std::find(frame.begin(), frame.end(), "self.still here"), frame.end());
}

// The journal and the handles are declared outside the inner block, so they outlive the world and
// can be read after its destructor has run.
TEST(WorldTeardown, DestroysEveryObjectKeptOnesIncluded) {
  ManualClock clock;
  Journal journal;
  WeakRef<GameObject> kept, plain;
  {
    World world(clock);
    GameObject& k = world.CreateGameObject("kept");
    k.AddComponent<Scripted>(journal, "kept");
    world.DontDestroyOnLoad(k);
    GameObject& p = world.CreateGameObject("plain");
    p.AddComponent<Scripted>(journal, "plain");
    kept = k;
    plain = p;
    journal.clear();
  }
  EXPECT_FALSE(kept);
  EXPECT_FALSE(plain);
  // The kept object was made first but is torn down last, after the objects of the scene.
  EXPECT_EQ(journal, (Journal{"plain.OnDisable", "plain.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}));
}

}  // namespace
}  // namespace lumidell::platform::enginetest
