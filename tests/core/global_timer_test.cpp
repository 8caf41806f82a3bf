// The game clock: the first tick at start, the order of the two subscriber lists, lists that
// change while they are walked, time skips, server time, and the focus and pause saves.

#include "core/time/global_timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/save_data.h"
#include "core/ports/server_time.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using Journal = std::vector<std::string>;

// Writes each call into a journal shared by all subscribers of a test, so that one list shows both
// who was called and in which order.
class Subscriber final : public ITimer {
 public:
  Subscriber(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void OnTick() override {
    // The name is recorded before the hook runs, so a subscriber whose hook throws still appears
    // in the journal.
    journal_.push_back(name_);
    if (onTick) onTick();
  }
  void OnAddTime(int sec) override { journal_.push_back(name_ + "+" + std::to_string(sec)); }
  std::function<void()> onTick;

 private:
  Journal& journal_;
  std::string name_;
};

// Answers nothing by itself: it counts the requests and keeps the latest pair of callbacks, which
// a test then calls by hand to choose the moment and the outcome.
class ScriptedServerTime final : public IServerTime {
 public:
  void GetServerUTCTime(std::function<void(std::int64_t)> onSuccess, std::function<void()> onFail) override {
    ++requests;
    success = std::move(onSuccess);
    fail = std::move(onFail);
  }
  int requests = 0;
  std::function<void(std::int64_t)> success;
  std::function<void()> fail;
};

class RecordingSave final : public ISaveData {
 public:
  platform::Status SaveData(bool postData) override {
    saves.push_back(postData);
    return platform::Status::Ok();
  }
  // One entry per save, holding its postData flag, so the length is the number of saves so far.
  std::vector<bool> saves;
};

// Puts a GlobalTimer into a world with a manual device clock, a scripted server and a recording
// save. Time passes only through RunFor, while device stays put until a test advances it, which
// lets the tests tell counted seconds from seconds read off the device.
class GlobalTimerTest : public ::testing::Test {
 public:
  GlobalTimerTest() : timer(world.CreateGameObject("Clock").AddComponent<GlobalTimer>(device, server)) {
    timer.SetSaveTarget(&save);
  }

  // The reference stays valid when the vector grows, since only the unique_ptr moves and not the
  // Subscriber. This matters when a hook calls Make in the middle of a pass. It ends when the
  // entry is reset or cleared.
  Subscriber& Make(const std::string& name) {
    return *subscribers.emplace_back(std::make_unique<Subscriber>(journal, name));
  }
  // Starts the clock (its first pass runs at once) and lets `seconds` of real time pass.
  void RunFor(double seconds) { loop.RunFor(seconds); }
  // Returns the journal and leaves it empty, so each check sees only the calls made since the
  // previous Take.
  Journal Take() { return std::exchange(journal, {}); }

  platform::ManualCalendarClock device{{2026, 1, 1, 12, 0, 0, 0}};
  ScriptedServerTime server;
  RecordingSave save;
  Journal journal;
  std::vector<std::unique_ptr<Subscriber>> subscribers;  // outlive the world: they may unsubscribe last
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 0.1};
  // Declared last because its initialiser uses world, device and server, and members are
  // initialised in declaration order.
  GlobalTimer& timer;
};

TEST_F(GlobalTimerTest, TicksAtOnceOnStartThenEverySecond) {
  Make("A");
  timer.SubcribeITimer(*subscribers[0]);
  timer.SubcribeITimer(*subscribers[0]);  // no double entry
  const double startStamp = device.SecondsSince2000Now();
  struct Step {
    double runFor;
    int ticks;
  };
  // Run times add up, and ticks are totals: after 0.05 s only the pass at start has run, 0.55 s
  // adds none, 1.15 s brings the second, and 3.15 s the fourth.
  const Step steps[] = {{0.05, 1}, {0.5, 1}, {0.6, 2}, {2.0, 4}};
  int total = 0;
  for (const Step& step : steps) {
    RunFor(step.runFor);
    total += static_cast<int>(Take().size());
    EXPECT_EQ(total, step.ticks) << "after " << step.runFor << " s more";
    // The device clock stands still here, so the stamp grows by one per pass instead of being read
    // again.
    EXPECT_DOUBLE_EQ(timer.UnixTimeStampNow, startStamp + step.ticks);
    EXPECT_DOUBLE_EQ(timer.UnixServerTimeStampNow, step.ticks) << "passes since start until the server answers";
  }
  EXPECT_EQ(GlobalTimer::Instance(world), &timer);
}

// Subscriptions are interleaved on purpose: the expected order shows that the ordinary list is
// walked in full before the immortal one, each in its own order of subscription.
TEST_F(GlobalTimerTest, OrdinaryThenImmortalInSubscriptionOrder) {
  timer.SubcribeImmortalTimer(Make("I1"));
  timer.SubcribeITimer(Make("A"));
  timer.SubcribeITimer(Make("B"));
  timer.SubcribeImmortalTimer(Make("I2"));
  RunFor(0.05);
  EXPECT_EQ(Take(), (Journal{"A", "B", "I1", "I2"}));

  timer.ClearTimers();
  RunFor(1.0);
  EXPECT_EQ(Take(), (Journal{"I1", "I2"})) << "clearing leaves the immortal list";
}

// Each case: ordinary subscribers A, B, C and immortal I; `during` runs in A's tick of the first
// of two passes, whose journal is compared.
TEST_F(GlobalTimerTest, ListsChangedDuringAPass) {
  struct Case {
    const char* name;
    std::function<void(GlobalTimerTest&)> during;
    Journal expected;
  };
  const Case cases[] = {
      {"clear ends the ordinary walk", [](GlobalTimerTest& t) { t.timer.ClearTimers(); }, {"A", "I", "I"}},
      {"a new subscriber is ticked in the same pass",
       [](GlobalTimerTest& t) { t.timer.SubcribeITimer(t.Make("D")); },
       {"A", "B", "C", "D", "I", "A", "B", "C", "D", "I"}},
      {"unsubscribing itself does not skip the next one",
       [](GlobalTimerTest& t) { t.timer.UnSubcribeITimer(*t.subscribers[0]); },
       {"A", "B", "C", "I", "B", "C", "I"}},
      {"an unsubscribed one is not ticked",
       [](GlobalTimerTest& t) { t.timer.UnSubcribeITimer(*t.subscribers[1]); },
       {"A", "C", "I", "A", "C", "I"}},
      {"a subscriber that goes away is dropped",
       [](GlobalTimerTest& t) { t.subscribers[1].reset(); },
       {"A", "C", "I", "A", "C", "I"}},
      {"a failing subscriber does not stop the others",
       [](GlobalTimerTest&) { throw std::runtime_error("broken panel"); },
       {"A", "B", "C", "I", "A", "B", "C", "I"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the ordinary list left by the previous case. The immortal entry is not touched by
    // this call, which is why each case removes its own at the end.
    timer.ClearTimers();
    subscribers.clear();
    timer.SubcribeITimer(Make("A"));
    timer.SubcribeITimer(Make("B"));
    timer.SubcribeITimer(Make("C"));
    Subscriber& immortal = Make("I");
    timer.SubcribeImmortalTimer(immortal);
    RunFor(1.0);  // the pass at start (first case only) or the next one
    // Throws away the calls of the warm-up pass, so the comparison starts with the pass in which
    // the change happens.
    Take();
    bool done = false;
    // The hook refers to done, which ends with this iteration. That holds because the next case
    // clears the timers and subscribers before time runs again.
    subscribers[0]->onTick = [&] {
      // The flag is set before the change is made, so even a change that throws happens once, and
      // A ticks normally in the second pass.
      if (!std::exchange(done, true)) c.during(*this);
    };
    platform::LogCapture log;
    RunFor(1.0);
    RunFor(1.0);
    EXPECT_EQ(Take(), c.expected);
    timer.UnSubcribeImmortalTimer(immortal);
    if (std::string(c.name).starts_with("a failing")) {
      EXPECT_TRUE(log.ContainsFragment("broken panel"));
    }
  }
}

TEST_F(GlobalTimerTest, TimeSkipReachesOrdinarySubscribersOnly) {
  timer.SubcribeITimer(Make("A"));
  timer.SubcribeImmortalTimer(Make("I"));
  timer.SubcribeITimer(Make("B"));
  RunFor(0.05);
  Take();
  const double stamp = timer.UnixTimeStampNow;
  // The skip is passed on to the ordinary subscribers in order, but the clock's own stamp does not
  // move by the 3600 seconds.
  timer.OnAddTime(3600);
  EXPECT_EQ(Take(), (Journal{"A+3600", "B+3600"}));
  EXPECT_DOUBLE_EQ(timer.UnixTimeStampNow, stamp);
}

TEST_F(GlobalTimerTest, ServerTimeIsStoredBeforeTheCallbackRuns) {
  RunFor(0.05);
  // Starts at a value the server stamp cannot have here, so a callback that never ran would be
  // noticed.
  double seenStamp = -1;
  platform::CalendarTime seenTime;
  int failures = 0;
  timer.GetGetServerUTCTime(
      [&] {
        seenStamp = timer.UnixServerTimeStampNow;
        seenTime = timer.ServerTime;
      },
      [&] { ++failures; });
  EXPECT_TRUE(timer.FirstCallServerTime);
  // The answer is in milliseconds: 3661999 gives a stamp of 3661 whole seconds, cut and not
  // rounded, while ServerTime keeps the remaining 999.
  server.success(3661999);  // 1 h 1 min 1.999 s
  EXPECT_EQ(seenStamp, 3661.0);
  EXPECT_EQ(seenTime, (platform::CalendarTime{1970, 1, 1, 1, 1, 1, 999}));
  RunFor(1.0);
  EXPECT_EQ(timer.UnixServerTimeStampNow, 3662.0) << "advances with the passes";

  // A failed request only calls the failure callback; the stamp keeps the value it had reached by
  // counting.
  server.fail();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(timer.UnixServerTimeStampNow, 3662.0);
}

TEST_F(GlobalTimerTest, FocusAndPauseSaveOnlyAfterTheFirstServerTimeRequest) {
  RunFor(0.05);
  const double stamp = timer.UnixTimeStampNow;
  // Opens a gap between the device clock and the counted stamp, so it is visible whether a step
  // read the device again.
  device.Advance(600);  // the app was in the background

  struct Step {
    const char* name;
    std::function<void(GlobalTimer&)> before;
    bool focus;  // else pause
    // Saves and requests are running totals over all steps, because the timer is not reset between
    // them.
    std::vector<bool> savesAfter;
    int requestsAfter;
  };
  // The second step makes two requests, its own and the one sent on losing focus, and saves once.
  // With IgnoreSaveData set the request still goes out, from 3 to 4, but the saves stay at two.
  const Step steps[] = {
      {"before any request", nullptr, true, {}, 0},
      {"after the first request", [](GlobalTimer& t) { t.GetGetServerUTCTime(nullptr, nullptr); }, true, {true}, 2},
      {"pause too", nullptr, false, {true, true}, 3},
      {"login overlay on screen", [](GlobalTimer& t) { t.IgnoreSaveData = true; }, true, {true, true}, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.before) step.before(timer);
    if (step.focus) {
      timer.OnApplicationFocus(false);
    } else {
      timer.OnApplicationPause(true);
    }
    EXPECT_EQ(save.saves, step.savesAfter);
    EXPECT_EQ(server.requests, step.requestsAfter);
    // Before the first request, losing focus leaves the stamp alone; afterwards each focus or
    // pause event sets it to the device's time, which takes in the 600 seconds away.
    EXPECT_DOUBLE_EQ(timer.UnixTimeStampNow, step.requestsAfter == 0 ? stamp : device.SecondsSince2000Now());
  }
}

TEST(GlobalTimerLifeTest, FirstClockIsTheInstanceUntilItGoes) {
  platform::ManualCalendarClock device;
  NoServerTime server;
  platform::ManualClock clock;
  platform::World world(clock);
  GlobalTimer& first = world.CreateGameObject("Clock").AddComponent<GlobalTimer>(device, server);
  // A second clock in the same world does not take over the instance from the first.
  world.CreateGameObject("Clock copy").AddComponent<GlobalTimer>(device, server);
  EXPECT_EQ(GlobalTimer::Instance(world), &first);
  world.DestroyImmediate(first.gameObject());
  // The surviving copy is not promoted: once the first clock is destroyed, the world has no
  // instance, so callers must expect null.
  EXPECT_EQ(GlobalTimer::Instance(world), nullptr);
}

}  // namespace
}  // namespace lumidell
