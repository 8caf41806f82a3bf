// The cloud start-up on the manual clock: the remote fetch against the 7-s wait. Whichever ends
// first starts the bundle manager, exactly once.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/bundle_manager.h"
#include "core/ports/cloud_sign_in.h"
#include "core/services/cloud_service_controller.h"
#include "core/services/local_remote_config.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using Fetch = RemoteFetchBehaviour::Fetch;

// Answers with the given status as soon as it is asked, or never.
class ScriptedDependencies final : public ICloudDependencies {
 public:
  // The answer is fixed for the lifetime of the object, so one instance stands for one table row.
  explicit ScriptedDependencies(std::optional<DependencyStatus> answer) : answer_(answer) {}
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override {
    // The callback runs inside this call, before it returns, so the controller under test must
    // cope with an immediate answer. With nullopt the callback is dropped and never runs.
    if (answer_) onDone(*answer_);
  }

 private:
  std::optional<DependencyStatus> answer_;
};

// Counts calls instead of setting a flag, so that a repeated set-up would show as 2.
class CountingSignIn final : public ICloudSignIn {
 public:
  void SetUpCloudAuth() override { ++setUps; }
  int setUps = 0;
};

// Notes when the bundle manager was started, in seconds since the world began.
class TimedBundleStart final : public IBundleManager {
 public:
  explicit TimedBundleStart(const platform::World& world) : world_(world) {}
  // Real time is read because scaled time would stand still in the rows with a time scale of 0.
  // Appending keeps a second start visible instead of overwriting the first.
  void StartPrepareBundle() override { starts.push_back(world_.time().realtimeSinceStartup()); }
  bool HasPredownload(std::string_view) const override { return false; }
  std::vector<double> starts;

 private:
  const platform::World& world_;
};

class NullAnalytics final : public IAnalytics {
 public:
  void LogEvent(std::string_view, const AnalyticsParameters&) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
};

class PackagedTexts final : public platform::IAssetSource {
 public:
  platform::Result<std::string> LoadText(std::string_view path) const override {
    // The path is echoed so that the fallback text differs from the remote one: asking for
    // Item_Data gives "packaged Item_Data".
    return "packaged " + std::string(path);
  }
  platform::Result<std::string> LoadBytes(std::string_view path) const override { return LoadText(path); }
};

// startedByWait and valuesActivated are separate because a start without the wait need not bring
// values: a fetch that fails at 2 s starts the bundles at 2 s, yet nothing is activated.
struct RaceCase {
  const char* name;
  std::optional<DependencyStatus> dependencies;  // nullopt: the check never answers
  Fetch fetch;
  double fetchSeconds;
  double expectedStart;
  bool startedByWait;
  bool valuesActivated;
  double timeScale = 1.0;
};

TEST(StartUpRaceTest, WhicheverEndsFirstStartsTheBundleManagerOnce) {
  const RaceCase cases[] = {
      {"fetch ends at 2 s", DependencyStatus::Available, Fetch::Succeed, 2.0, 2.0, false, true},
      {"fetch ends at 9 s, after the wait", DependencyStatus::Available, Fetch::Succeed, 9.0, 7.0, true, false},
      {"fetch never ends", DependencyStatus::Available, Fetch::Never, 0.0, 7.0, true, false},
      {"fetch fails at 2 s", DependencyStatus::Available, Fetch::Fail, 2.0, 2.0, false, false},
      {"dependency check fails", DependencyStatus::UnavailableMissing, Fetch::Succeed, 2.0, 7.0, true, false},
      {"dependency check never answers", std::nullopt, Fetch::Succeed, 2.0, 7.0, true, false},
      // Both clocks are real time: a paused game starts all the same.
      {"fetch never ends, game paused", DependencyStatus::Available, Fetch::Never, 0.0, 7.0, true, false, 0.0},
      {"fetch ends at 2 s, game paused", DependencyStatus::Available, Fetch::Succeed, 2.0, 2.0, false, true, 0.0},
  };
  constexpr double kFrame = 1.0 / 60.0;
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder, clock, world and doubles are made anew for each row, so counts and log lines
    // can't leak from one row into the next.
    testkit::TempDir dir;
    testkit::WriteFile(dir / "remote_config.json", R"({"Item_Data":"remote items"})");
    platform::ManualClock clock;
    platform::World world(clock);
    ScriptedDependencies dependencies(c.dependencies);
    CountingSignIn signIn;
    TimedBundleStart bundles(world);
    PackagedTexts assets;
    platform::MemoryPreferences preferences;
    platform::LogCapture log;

    NullAnalytics analytics;
    platform::GameObject& object = world.CreateGameObject("CloudServiceController");
    // The remote config is added first because the controller's services below take a reference to
    // it.
    auto& remote = object.AddComponent<LocalRemoteConfig>(dir.path(), RemoteFetchBehaviour{c.fetch, c.fetchSeconds});
    auto& cloud = object.AddComponent<CloudServiceController>(
        CloudServiceServices{remote, dependencies, signIn, analytics, bundles, assets, preferences}, /*testMode=*/true);

    // Set before the loop runs, so the whole row plays at this scale.
    world.time().SetTimeScale(c.timeScale);
    // Twelve seconds outlast both the 7 s wait and the slowest fetch of 9 s, so a second start by
    // the loser would fall inside the run and be counted.
    platform::MainLoop(world, clock, kFrame).RunFor(12.0);

    // This must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(bundles.starts.size(), 1u) << "started exactly once";
    // Time moves in steps of 1/60 s, so a start may be seen slightly late; two frames allow about
    // 0.033 s.
    EXPECT_NEAR(bundles.starts[0], c.expectedStart, 2 * kFrame);
    EXPECT_TRUE(cloud.isPreparedBundle);
    EXPECT_EQ(log.Contains("PrepareBundle after 7 second"), c.startedByWait);
    // An empty optional compares unequal to Available, so a check that never answers counts as not
    // available.
    const bool available = c.dependencies == DependencyStatus::Available;
    EXPECT_EQ(signIn.setUps, available ? 1 : 0) << "sign-in is set up only once the check allows it";
    // The error is expected only when an answer came and it was a refusal; silence is left out.
    if (c.dependencies && !available) {
      EXPECT_TRUE(log.Contains("Could not resolve all cloud dependencies: UnavailableMissing"));
    }
    if (c.fetch == Fetch::Fail) {
      EXPECT_TRUE(log.Contains("cant fetch remote config"));
    }
    EXPECT_EQ(log.ContainsFragment("fetchTask IsCompleted: "), c.valuesActivated);
    // A late fetch is dropped: its values never become active.
    EXPECT_EQ(*cloud.GetItemData(), c.valuesActivated ? "remote items" : "packaged Item_Data");
  }
}

}  // namespace
}  // namespace lumidell
