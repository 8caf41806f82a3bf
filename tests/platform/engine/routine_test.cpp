// Routines on the manual clock: where each wait resumes, and that stopping frees the frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/base/log.h"
#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

// The wait is taken by value and lives in the coroutine frame across the suspension. The flag is a
// reference, so the caller's variable must outlive the routine.
template <class Wait>
Routine WaitThenSet(Wait wait, bool& done) {
  co_await wait;
  done = true;
}

// Leaves a mark on each side of every wait, so the journal shows where in a frame each part ran.
Routine Sequence(Journal& journal) {
  journal.push_back("r0");
  co_await NextFrame{};
  journal.push_back("r1");
  co_await EndOfFrame{};
  journal.push_back("r2");
  co_await NextFrame{};
  journal.push_back("r3");
}

Routine OneFrameLater(Journal& journal, const char* before, const char* after) {
  journal.push_back(before);
  co_await NextFrame{};
  journal.push_back(after);
}

// Finishes without suspending. The co_return is what makes it a coroutine, as the body has no
// co_await.
Routine Instant(Journal& journal) {
  journal.push_back("instant");
  co_return;
}

// Awaits one routine that ends at once and one that takes a frame, to show that the caller goes on
// in the same pass as soon as the inner one ends.
Routine Outer(Journal& journal) {
  journal.push_back("outer0");
  co_await Instant(journal);
  journal.push_back("outer1");
  co_await OneFrameLater(journal, "inner0", "inner1");
  journal.push_back("outer2");
}

// Waits for a routine started elsewhere through its handle, without taking it over.
Routine WaitForHandle(RoutineHandle handle, Journal& journal) {
  co_await handle;
  journal.push_back("waited");
}

using RoutineTest = EngineTest;

struct RealtimeCase {
  const char* name;
  std::vector<double> stepsBefore;  // clock moves that must not end the wait
  double last;                      // the move that must end it
  double timeScale;
};

TEST(RoutineRealtime, SevenSecondWaitEndsAfterSevenSecondsOfTheClockAndNotBefore) {
  // 419 steps of 1/60 s come to about 6.983 s, so the 420th completes the seven seconds.
  std::vector<double> manyFrames(419, 1.0 / 60.0);
  const RealtimeCase cases[] = {
      {"one jump", {}, 7.0, 1.0},
      {"just short, then the rest", {6.99}, 0.01, 1.0},
      {"time scale 0", {3.5, 3.49}, 0.01, 0.0},
      {"frame by frame", manyFrames, 1.0 / 60.0, 1.0},
  };
  for (const RealtimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    Journal journal;
    World world(clock);
    // At scale 0 scaled time stands still, so the third case can only pass if the wait reads the
    // real clock.
    world.time().SetTimeScale(c.timeScale);
    auto& owner = world.CreateGameObject("owner").AddComponent<Scripted>(journal, "owner");
    bool done = false;
    owner.StartCoroutine(WaitThenSet(WaitForSecondsRealtime{7.0}, done));
    for (double step : c.stepsBefore) {
      // Moving the clock resumes nothing by itself; waits are checked in Tick, so each move needs
      // a Tick after it.
      clock.Advance(step);
      world.Tick();
    }
    EXPECT_FALSE(done);
    clock.Advance(c.last);
    world.Tick();
    EXPECT_TRUE(done);
  }
}

TEST_F(RoutineTest, ScaledWaitIsHeldByTheFrameCapAndStandsStillAtTimeScaleZero) {
  Scripted& owner = Make("owner");
  bool capped = false;
  owner.StartCoroutine(WaitThenSet(WaitForSeconds{1.0}, capped));
  clock.Advance(7.0);  // one stall: scaled time moves by the cap only
  world.Tick();
  EXPECT_FALSE(capped);
  // A frame adds at most 1/3 s of scaled time, however long the stall, while the unscaled delta
  // keeps the full 7 s. The one-second wait therefore needs three such ticks: this one and the two
  // below.
  EXPECT_NEAR(world.time().deltaTime(), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(world.time().unscaledDeltaTime(), 7.0, 1e-12);
  for (int i = 0; i < 2; ++i) {
    clock.Advance(7.0);
    world.Tick();
  }
  EXPECT_TRUE(capped);

  bool paused = false;
  owner.StartCoroutine(WaitThenSet(WaitForSeconds{0.5}, paused));
  // Set after the wait has begun: the 600 frames, ten real seconds, add nothing to it. Back at
  // scale 1 it needs its full 30 frames, and after 29 it stands at 0.483 s.
  world.time().SetTimeScale(0.0);
  Frames(600);
  EXPECT_FALSE(paused);
  world.time().SetTimeScale(1.0);
  Frames(29);
  EXPECT_FALSE(paused);
  Frames(1);
  EXPECT_TRUE(paused);
}

TEST_F(RoutineTest, NextFrameResumesBeforeUpdateAndEndOfFrameAfterIt) {
  Scripted& owner = Make("owner");
  // Gets the owner's Start out of the way, so the frames below show only Update and the routine's
  // marks.
  Frames(1);
  Take();
  owner.StartCoroutine(Sequence(journal));
  EXPECT_EQ(Take(), (Journal{"r0"})) << "the first part runs inside StartCoroutine";
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"r1", "owner.Update", "r2"}));
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"r3", "owner.Update"}));

  owner.onUpdate = [&](Scripted& self) {
    // Three frames have passed, so the fourth Update is in the first of the two frames run below.
    // u0 is written inside that Update, and u1 comes before the next one.
    if (self.updates == 4) self.StartCoroutine(OneFrameLater(journal, "u0", "u1"));
  };
  Frames(2);
  EXPECT_EQ(Take(), (Journal{"owner.Update", "u0", "u1", "owner.Update"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileFollowTheirPredicateFromTheNextFrame) {
  Scripted& owner = Make("owner");
  bool flag = true;
  bool untilDone = false, whileDone = false;
  // The two waits state one condition in opposite ways, so both must hold while flag is true and
  // end in the same frame.
  owner.StartCoroutine(WaitThenSet(WaitUntil{[&] { return !flag; }}, untilDone));
  owner.StartCoroutine(WaitThenSet(WaitWhile{[&] { return flag; }}, whileDone));
  Frames(5);
  EXPECT_FALSE(untilDone || whileDone);
  flag = false;
  EXPECT_FALSE(untilDone || whileDone) << "checked in the frame loop, not when the value changes";
  Frames(1);
  EXPECT_TRUE(untilDone && whileDone);
}

TEST_F(RoutineTest, AwaitedRoutinesRunInPlaceAndHandlesReportTheEnd) {
  Scripted& owner = Make("owner");
  Take();
  owner.StartCoroutine(Outer(journal));
  EXPECT_EQ(Take(), (Journal{"outer0", "instant", "outer1", "inner0"}));
  Frames(1);
  // Within a frame Start comes first, then the resumed routines, then Update; inner1 and outer2
  // follow each other without another wait.
  EXPECT_EQ(Take(), (Journal{"owner.Start", "inner1", "outer2", "owner.Update"}));

  bool slowDone = false;
  RoutineHandle slow = owner.StartCoroutine(WaitThenSet(WaitForSeconds{1.0}, slowDone));
  owner.StartCoroutine(WaitForHandle(slow, journal));
  owner.StartCoroutine(WaitForHandle(RoutineHandle{}, journal));
  EXPECT_EQ(Take(), (Journal{"waited"})) << "an empty handle has nothing to wait for";
  EXPECT_TRUE(slow.IsRunning());
  // The owner has had one Update, so the 60th frame of the wait brings update 61. The routine
  // resumes before that Update, which is why the flag must be set exactly when the count passes
  // 60.
  owner.onUpdate = [&](Scripted& self) { EXPECT_EQ(slowDone, self.updates > 60); };
  Frames(60);
  EXPECT_TRUE(slowDone);
  EXPECT_FALSE(slow);
  // Take removed the line from the empty handle, so this one comes from the routine waiting on
  // slow, which resumed within the same 60 frames.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "waited"), 1);
}

// Runs until stopped; both frames hold a guard, so `released` tells they were destroyed.
Routine ForeverInner(int& released, int& steps, Component& owner, bool& stopSelf, int& afterStop) {
  // A local of the coroutine lives in its frame, so its destructor also runs when the routine is
  // destroyed while suspended.
  FrameGuard guard{released};
  while (true) {
    ++steps;
    if (stopSelf) {
      owner.StopAllCoroutines();
      ++afterStop;  // code after a self-stop runs until the next suspension
    }
    // After a self-stop this is where the routine ends: it suspends here and is not resumed.
    co_await NextFrame{};
  }
}

// Adds a second frame around the inner loop, so stopping one handle has to free the whole chain:
// two guards.
Routine Forever(int& released, int& steps, Component& owner, bool& stopSelf, int& afterStop) {
  FrameGuard guard{released};
  co_await ForeverInner(released, steps, owner, stopSelf, afterStop);
}

TEST(RoutineStop, RoutinesStopWithTheirObjectAndReleaseTheirFrames) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject& parent, Scripted& owner, RoutineHandle, bool& stopSelf)> stop;
  };
  const Case cases[] = {
      {"object deactivated",
       [](World&, GameObject&, Scripted& o, RoutineHandle, bool&) { o.gameObject().SetActive(false); }},
      {"parent deactivated", [](World&, GameObject& p, Scripted&, RoutineHandle, bool&) { p.SetActive(false); }},
      {"object destroyed", [](World& w, GameObject&, Scripted& o, RoutineHandle, bool&) { w.Destroy(o.gameObject()); }},
      {"component destroyed", [](World& w, GameObject&, Scripted& o, RoutineHandle, bool&) { w.Destroy(o); }},
      {"StopCoroutine", [](World&, GameObject&, Scripted& o, RoutineHandle h, bool&) { o.StopCoroutine(h); }},
      {"StopAllCoroutines", [](World&, GameObject&, Scripted& o, RoutineHandle, bool&) { o.StopAllCoroutines(); }},
      {"stops itself", [](World&, GameObject&, Scripted&, RoutineHandle, bool& stopSelf) { stopSelf = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    Journal journal;
    World world(clock);
    MainLoop loop(world, clock);
    GameObject& parent = world.CreateGameObject("parent");
    Scripted& owner = parent.CreateChild("child").AddComponent<Scripted>(journal, "child");
    // The routine holds references to these locals, and they end before the world does, so it must
    // be gone when the iteration ends.
    int released = 0, steps = 0, afterStop = 0;
    bool stopSelf = false;
    RoutineHandle handle = owner.StartCoroutine(Forever(released, steps, owner, stopSelf, afterStop));
    loop.RunFrames(2);
    // One step runs inside StartCoroutine and one in each of the two frames.
    ASSERT_EQ(steps, 3);

    // Most cases act at once, between frames. Destroy waits for the end of the next frame, and the
    // last case only sets a flag the routine reads when it resumes, so these may take a fourth
    // step.
    c.stop(world, parent, owner, handle, stopSelf);
    loop.RunFrames(3);
    EXPECT_EQ(released, 2) << "outer and inner frames destroyed";
    EXPECT_LE(steps, 4) << "at most the step of the frame in which it stopped";
    EXPECT_FALSE(handle.IsRunning());
    if (stopSelf) {
      EXPECT_EQ(afterStop, 1);
    }
  }
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutinesRunning) {
  Scripted& owner = Make("owner");
  int released = 0, steps = 0, afterStop = 0;
  bool stopSelf = false;
  owner.StartCoroutine(Forever(released, steps, owner, stopSelf, afterStop));
  owner.SetEnabled(false);
  Frames(3);
  // The first step at the start plus one for each of the three frames, all taken while the
  // component was disabled.
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(released, 0);
  world.DestroyImmediate(owner.gameObject());  // the routine reads this test's locals
  EXPECT_EQ(released, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
  LogCapture log;
  Scripted& owner = Make("sleepy");
  owner.gameObject().SetActive(false);
  Take();
  // Not even the first part runs, although it normally runs inside this call: the journal gets no
  // r0, and the handle comes back empty.
  RoutineHandle handle = owner.StartCoroutine(Sequence(journal));
  Frames(2);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(log.Contains("Routine not started: game object 'sleepy' is inactive"));
}

// Throws only after a suspension, so the exception arises in the frame loop and not inside
// StartCoroutine.
Routine Throws(int& released) {
  FrameGuard guard{released};
  co_await NextFrame{};
  throw std::runtime_error("broken");
}

// The exception passes through this co_await, so the line after it is not reached and the guard
// here is released too.
Routine CallsThrowing(int& released, bool& continued) {
  FrameGuard guard{released};
  co_await Throws(released);
  continued = true;
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndStoppedWithoutReachingTheFrameLoop) {
  LogCapture log;
  Scripted& owner = Make("owner");
  int released = 0;
  bool continued = false;
  RoutineHandle handle = owner.StartCoroutine(CallsThrowing(released, continued));
  // The throw happens in the first frame; the second shows that the loop goes on and the owner
  // still gets its Update.
  Frames(2);
  EXPECT_TRUE(log.Contains("A routine stopped on an exception: broken"));
  EXPECT_FALSE(continued) << "the routine awaiting the one that threw stops too";
  EXPECT_EQ(released, 2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(owner.updates, 2);
}

TEST_F(RoutineTest, DelayedCallsRunOnceOnTimeAndDieWithTheirOwner) {
  Scripted& owner = Make("owner");
  Scripted& doomed = Make("doomed");
  Scripted& sleeper = Make("sleeper");
  int scaled = 0, realtime = 0, ownerGone = 0, cancelled = 0, inactiveOwner = 0;
  world.Invoke(owner, 1.0, [&] { ++scaled; });
  // The last argument makes the delay count real time instead of scaled time. The owner may be an
  // object as well as a component.
  world.Invoke(
      owner.gameObject(), 1.0, [&] { ++realtime; }, true);
  world.Invoke(doomed, 1.0, [&] { ++ownerGone; });
  InvokeHandle handle = world.Invoke(owner, 1.0, [&] { ++cancelled; });
  world.Invoke(sleeper, 1.0, [&] { ++inactiveOwner; });
  sleeper.gameObject().SetActive(false);

  // Both clocks reach 0.5 s here, before the time scale parts them.
  Frames(30);
  world.Destroy(doomed.gameObject());
  world.CancelInvoke(handle);
  world.time().SetTimeScale(0.5);
  Frames(29);  // real 0.983 s, scaled 0.742 s
  EXPECT_EQ(scaled + realtime, 0);
  // The 60th frame brings real time to 1.0 s, while scaled time is only at 0.75 s.
  Frames(1);
  EXPECT_EQ(realtime, 1);
  Frames(29);  // scaled 0.992 s
  EXPECT_EQ(scaled, 0);
  // Sixty frames at half speed add 0.5 s to the first half second, so the scaled call fires now.
  Frames(1);
  EXPECT_EQ(scaled, 1);
  // Two more real seconds, to show that a delayed call does not repeat.
  Frames(120);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(realtime, 1);
  EXPECT_EQ(ownerGone, 0);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(inactiveOwner, 1) << "only destroying the owner drops a delayed call";
}

}  // namespace
}  // namespace lumidell::platform::enginetest
