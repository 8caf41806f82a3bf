// The frame as a whole: its steps in order, frame time, services, hooks and separate worlds.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

using WorldTest = EngineTest;

// The journal is taken by reference and used after each suspension, so it must outlive the
// coroutine. The two waits put one mark before Update and one after it within the same frame.
Routine NoteRoutine(Journal& journal) {
  co_await NextFrame{};
  journal.push_back("routine");
  co_await EndOfFrame{};
  journal.push_back("end of frame");
}

TEST_F(WorldTest, OneFrameRunsItsStepsInTheEngineOrder) {
  ASSERT_TRUE(world.scenes().RegisterScene("Extra", [this](Scene&) { journal.push_back("build"); }));
  world.onPreUpdate.Add([this] { journal.push_back("input"); });
  world.onRender.Add([this] { journal.push_back("render"); });
  world.scenes().sceneLoaded.Add([this](Scene&, LoadSceneMode) { journal.push_back("scene loaded"); });
  Scripted& c = Make("c");
  c.StartCoroutine(NoteRoutine(journal));
  // Destruction is deferred: the object still gets Start, its routine and Update in the coming
  // frame, and is taken down just before rendering.
  world.Destroy(c.gameObject());
  ASSERT_TRUE(world.scenes().LoadScene("Extra", LoadSceneMode::Additive));
  // Clears the entries from creating `c`, so the list below starts at the frame's first step.
  Take();

  Frames(1);
  EXPECT_EQ(Take(), (Journal{"input", "build", "scene loaded", "c.Start", "routine", "c.Update", "end of frame",
                             "c.OnDisable", "c.OnDestroy", "render"}));
}

TEST_F(WorldTest, FrameTimeSeparatesScaledFromRealTime) {
  // One second gives 60 frames, so a normal frame here is 1/60 s long.
  loop.RunFor(1.0);
  EXPECT_EQ(world.time().frameCount(), 60);
  EXPECT_NEAR(world.time().time(), 1.0, 1e-9);

  world.time().SetTimeScale(0.5);
  clock.Advance(2.0);  // a stall
  world.Tick();
  EXPECT_NEAR(world.time().unscaledDeltaTime(), 2.0, 1e-9);
  // The stall reaches unscaled time in full, but scaled time takes at most 1/3 s of it before the
  // scale applies: 1/3 * 0.5 = 0.5 / 3, about 0.167 s instead of 1.0 s.
  EXPECT_NEAR(world.time().deltaTime(), 0.5 / 3.0, 1e-9);
  EXPECT_NEAR(world.time().unscaledTime(), 3.0, 1e-9);
  clock.Advance(0.25);
  // No tick follows the last advance, so the extra 0.25 s shows up here on top of the 3.0 s and
  // not yet in the frame's own times.
  EXPECT_NEAR(world.time().realtimeSinceStartup(), 3.25, 1e-9) << "read live, between frames too";

  LogCapture log;
  world.time().SetTimeScale(-1.0);
  // A negative scale is logged and dropped, and the earlier 0.5 stays in force.
  EXPECT_EQ(world.time().timeScale(), 0.5);
  EXPECT_TRUE(log.ContainsFragment("Time scale -1"));
}

class Audio {
 public:
  virtual ~Audio() = default;
  virtual int volume() const = 0;
};
class FixedAudio : public Audio {
 public:
  int volume() const override { return 7; }
};

TEST_F(WorldTest, ServicesAreFoundByInterfaceAndAbsentUntilSet) {
  EXPECT_EQ(world.services().Get<Audio>(), nullptr);
  FixedAudio audio;
  // The world is given a pointer to a local object, so the caller keeps ownership. Setting null at
  // the end removes the entry.
  world.services().Set<Audio>(&audio);
  ASSERT_NE(world.services().Get<Audio>(), nullptr);
  EXPECT_EQ(world.services().Get<Audio>()->volume(), 7);
  EXPECT_EQ(world.services().Get<FixedAudio>(), nullptr) << "found under the type it was set as";
  world.services().Set<Audio>(nullptr);
  EXPECT_EQ(world.services().Get<Audio>(), nullptr);
}

TEST_F(WorldTest, HooksDropOwnedCallbacksAndTolerateChangesWhileEmitting) {
  Scripted& owner = Make("owner");
  int owned = 0, removedLater = 0, addedDuring = 0;
  world.onRender.Add(owner, [&] { ++owned; });
  // Declared ahead of the callback that removes it and captured by reference, because the real id
  // exists only after the later Add. The remover has to be registered first to run first.
  Signal<>::Id later = 0;
  world.onRender.Add([&] {
    world.onRender.Remove(later);
    world.onRender.Add([&] { ++addedDuring; });
  });
  later = world.onRender.Add([&] { ++removedLater; });

  Frames(1);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(removedLater, 0) << "removed before its turn in the same emission";
  EXPECT_EQ(addedDuring, 0) << "added during an emission: called from the next one";
  world.Destroy(owner.gameObject());
  Frames(1);
  EXPECT_EQ(owned, 1) << "the owner is destroyed before rendering";
  // Frame 1 adds one callback. Frame 2 runs that one and adds another, which waits for frame 3, so
  // the count is 1.
  EXPECT_EQ(addedDuring, 1);
}

TEST_F(WorldTest, TickFromInsideAFrameIsRefused) {
  LogCapture log;
  Scripted& s = Make("s");
  // Each nested tick would run this Update again and so recurse without end. The refusal keeps
  // both the frame count and the update count at 1.
  s.onUpdate = [&](Scripted&) { world.Tick(); };
  Frames(1);
  EXPECT_EQ(world.time().frameCount(), 1);
  EXPECT_EQ(s.updates, 1);
  EXPECT_TRUE(log.ContainsFragment("World::Tick called from inside a frame"));
}

TEST(WorldsSideBySide, ShareNothing) {
  // The clocks and the journal are declared before the worlds that refer to them, so they are
  // destroyed after them.
  ManualClock clockA, clockB;
  Journal journal;
  World a(clockA), b(clockB);
  Scripted& onA = a.CreateGameObject("x").AddComponent<Scripted>(journal, "a");
  // Only `a` is driven, so a frame count or component showing up in `b` would reveal shared state.
  MainLoop(a, clockA).RunFrames(3);
  EXPECT_EQ(a.time().frameCount(), 3);
  EXPECT_EQ(b.time().frameCount(), 0);
  EXPECT_EQ(a.FindObjectOfType<Scripted>(), &onA);
  EXPECT_EQ(b.FindObjectOfType<Scripted>(), nullptr);
  EXPECT_EQ(onA.updates, 3);
}

}  // namespace
}  // namespace lumidell::platform::enginetest
