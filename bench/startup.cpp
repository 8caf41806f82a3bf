// The cold start, headless, with the shipped content: from an empty world to the first frame of
// the scene the start chooses, for a new player and for a returning one. The counters split it
// into the configuration parse, the save read (or the new player made and saved), the rest of
// the chain up to the data load ("Start" with its kept managers, the cloud start-up) and the
// frame that builds the chosen scene. The start runs on the real bundle manager, which loads the
// app's bundles before it hands over to the data load; its share is counted too. The parse, the
// save read and each app bundle's load are also measured alone.
//
//   bench_startup --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/bundle_setup.h"
#include "app/game_start.h"
#include "bench/bench_support.h"
#include "core/data/data_controller.h"
#include "core/ports/ads_rules.h"
#include "core/ports/bundle_manager.h"
#include "core/ports/cloud_copy.h"
#include "core/ports/cloud_sign_in.h"
#include "core/ports/player_classify.h"
#include "core/ports/reminders.h"
#include "core/ports/scenes.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/services/cloud_service_controller.h"
#include "core/services/local_cloud_dependencies.h"
#include "core/services/local_remote_config.h"
#include "core/time/game_clock.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/bundle/bundle_file.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/net/curl_http_client.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Keeps the log quiet: a benchmark run should print its table, not the game's start-up lines.
class QuietLog {
 public:
  QuietLog() { platform::Log::SetConsoleEnabled(false); }
  ~QuietLog() { platform::Log::SetConsoleEnabled(true); }
};

const platform::AssetStore& Resources() {
  static const auto store = platform::OpenAssetStore(std::nullopt);
  if (!store) {
    std::fprintf(stderr, "bench_startup: no resources folder: %s\n", store.message().c_str());
    std::exit(1);
  }
  return *store;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

bool InChosenScene(const platform::World& world) {
  const std::string& name = world.scenes().GetActiveScene().name();
  return name == "Login" || name == "GamePlay";
}

// Notes when the data load's milestones are logged: the load begins ("LoadData"), the texts are
// parsed ("PrepareGameData: ..."), the save is read and brought up to date ("LoadLocalData").
class MilestoneSink final : public platform::LogSink {
 public:
  MilestoneSink() { platform::Log::AddSink(this); }
  ~MilestoneSink() override { platform::Log::RemoveSink(this); }
  MilestoneSink(const MilestoneSink&) = delete;
  MilestoneSink& operator=(const MilestoneSink&) = delete;

  void Write(const platform::LogEntry& entry) override {
    const auto now = Clock::now();
    if (entry.text.starts_with("Start Prepare Bundle: ") && !bundles) bundles = now;
    if (entry.text == "LoadData" && !loadData) loadData = now;
    if (entry.text.starts_with("PrepareGameData: ") && !parsed) parsed = now;
    if (entry.text == "LoadLocalData" && !loaded) loaded = now;
  }

  std::optional<Clock::time_point> bundles, loadData, parsed, loaded;
};

struct StartTimes {
  double configParseUs = 0;
  double saveReadUs = 0;
  double startChainUs = 0;  // the rest up to the data load: "Start", its managers, the cloud start-up
  double bundlesUs = 0;     // of that, the bundle manager's start: versions text and app bundles
  double chosenSceneUs = 0;
  double frames = 0;
};

// One cold start on `folder`. A new player is saved as it is made, so a later start on the same
// folder finds a returning player.
void ColdStartOnce(const fs::path& folder, const platform::ICalendarClock& deviceClock, platform::IGuidSource& guids,
                   StartTimes& times) {
  const auto begin = Clock::now();
  MilestoneSink milestones;
  platform::MemoryPreferences preferences;
  platform::ManualClock clock;
  platform::World world(clock);
  platform::CurlHttpClient http;
  platform::SeededRandom random(3);
  app::GameStart game(app::GameMachine{
      world, folder, Resources(), preferences, deviceClock, guids, nullptr,
      app::MakeBundlewickFactory(app::DefaultBundleSettings(Resources().folder(), folder), preferences, http, random)});
  (void)game.RegisterScenes();
  platform::MainLoop loop(world, clock);
  (void)game.Begin();

  // Frame by frame until the chosen scene has run its first frame.
  std::optional<Clock::time_point> loadedFrameEnd;
  for (int frame = 1; frame < 1000 && !InChosenScene(world); ++frame) {
    const bool wasLoaded = game.dataController() && game.dataController()->HasLoadedData();
    const auto frameBegin = Clock::now();
    loop.RunFrame();
    const auto frameEnd = Clock::now();
    times.frames += 1;
    if (!wasLoaded && game.dataController() && game.dataController()->HasLoadedData()) loadedFrameEnd = frameEnd;
    if (InChosenScene(world)) times.chosenSceneUs += Micros(frameEnd - frameBegin);
  }
  if (!milestones.bundles || !milestones.loadData || !milestones.parsed || !milestones.loaded || !loadedFrameEnd) {
    std::fprintf(stderr, "bench_startup: the start did not reach the data load\n");
    std::exit(1);
  }
  const double parse = Micros(*milestones.parsed - *milestones.loadData);
  const double read = Micros(*milestones.loaded - *milestones.parsed);
  times.bundlesUs += Micros(*milestones.loadData - *milestones.bundles);
  times.configParseUs += parse;
  times.saveReadUs += read;
  times.startChainUs += Micros(*loadedFrameEnd - begin) - parse - read;
}

void ColdStart(benchmark::State& state, bool returning) {
  QuietLog quiet;
  BenchFolder folder;
  platform::ManualCalendarClock deviceClock({2026, 1, 1, 12, 0, 0, 0});
  platform::SeededRandom random(7);
  platform::RandomGuidSource guids(random);
  StartTimes times;
  if (returning) {
    StartTimes first;
    ColdStartOnce(folder.path(), deviceClock, guids, first);
  }
  for (auto _ : state) {
    if (!returning) {
      state.PauseTiming();
      fs::remove(folder.path() / "data.dat");
      state.ResumeTiming();
    }
    ColdStartOnce(folder.path(), deviceClock, guids, times);
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["config_parse_us"] = benchmark::Counter(times.configParseUs, avg);
  state.counters["save_read_us"] = benchmark::Counter(times.saveReadUs, avg);
  state.counters["start_chain_us"] = benchmark::Counter(times.startChainUs, avg);
  state.counters["bundles_us"] = benchmark::Counter(times.bundlesUs, avg);
  state.counters["scene_build_us"] = benchmark::Counter(times.chosenSceneUs, avg);
  state.counters["frames"] = benchmark::Counter(times.frames, avg);
}

void BM_ColdStartNewPlayer(benchmark::State& state) { ColdStart(state, false); }
void BM_ColdStartReturningPlayer(benchmark::State& state) { ColdStart(state, true); }

// The data controller alone, with the real configuration getters over the shipped texts.
struct DataRig {
  class FixedClock final : public IGameClock {
   public:
    double GetUnixTimeStampNow(bool) const override { return 820584000.0; }
    void ClearTimers() override {}
  };
  class NoAnalytics final : public IAnalytics {
   public:
    void LogEvent(std::string_view, const AnalyticsParameters&) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
  };
  class NoRemote final : public IRemoteConfig {
   public:
    void FetchAsync(double, std::function<void(const FetchResult&)>) override {}
    void ActivateAsync() override {}
    std::optional<std::string> GetString(std::string_view) const override { return std::nullopt; }
  };

  std::unique_ptr<DataController> Make() {
    return std::make_unique<DataController>(
        folder.path(), DataControllerServices{clock, deviceClock, guids, preferences, cloud, cloud, tasks, shop, ads,
                                              cloudCopy, bundles, scenes, parts, reminders, classify});
  }

  BenchFolder folder;
  FixedClock clock;
  platform::ManualCalendarClock deviceClock{{2026, 1, 1, 12, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  platform::MemoryPreferences preferences;
  NoRemote remote;
  LocalCloudDependencies dependencies;
  NoCloudSignIn signIn;
  NoAnalytics analytics;
  NoBundles bundles;
  CloudServiceController cloud{
      CloudServiceServices{remote, dependencies, signIn, analytics, bundles, Resources(), preferences}};
  RecordOnlyTaskEngine tasks;
  NoShopRules shop;
  NoAdsRules ads;
  NoCloudCopy cloudCopy;
  NoScenes scenes;
  platform::PartRegistry parts;
  NoReminders reminders;
  NoPlayerClassify classify;
};

void BM_ConfigurationParse(benchmark::State& state) {
  QuietLog quiet;
  DataRig rig;
  for (auto _ : state) {
    auto controller = rig.Make();
    controller->PrepareGameData();
    benchmark::DoNotOptimize(controller->ListGameTasksData.size());
  }
}

void BM_SaveRead(benchmark::State& state) {
  QuietLog quiet;
  DataRig rig;
  auto maker = rig.Make();
  maker->PrepareGameData();
  (void)maker->ResetData();  // a new player's save, as the first start leaves it
  auto reader = rig.Make();
  reader->PrepareGameData();
  for (auto _ : state) {
    reader->LoadLocalData();
    benchmark::DoNotOptimize(reader->GetGameData().IIDOnBoard.size());
  }
}

// One app bundle read from the package and checked, as start-up loads it.
void BM_LoadAppBundle(benchmark::State& state, const char* name) {
  const fs::path path = Resources().folder() / "AndroidBundle" / name;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto file = platform::BundleFile::Load(path);
    if (!file) {
      state.SkipWithError(file.message().c_str());
      return;
    }
    bytes = file->sizeBytes();
    benchmark::DoNotOptimize(file->entries().size());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_LoadAppBundle, iconitem, "iconitem")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadAppBundle, roomavatar, "roomavatar")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadAppBundle, newbundle, "newbundle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadAppBundle, room_0_0, "room_0_0")->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ColdStartNewPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdStartReturningPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConfigurationParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidell

BENCHMARK_MAIN();
