/*
 * Assembles the running game. The constructor makes the long-lived services, RegisterScenes binds
 * the builders of the scenes to them, and Begin loads the start scene, whose builder creates the
 * managers in order of need and ends with the data controller. The home and event boards are built
 * later and rely on what the start scene left in Services, the advertising rules above all. Parts
 * that need each other are joined by getters that look in the World when called, or by a hand-over
 * once both exist. SaveOnQuit writes the last state.
 */
#include "app/game_start.h"

#include "app/account_setup.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "app/event_setup.h"
#include "app/home_scene.h"
#include "board/game_play_controller.h"
#include "board/ports/board_hooks.h"
#include "board/ports/rewarded_ads.h"
#include "core/app/audio_controller.h"
#include "core/app/localization.h"
#include "core/app/resource_helper.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/data/data_level_room_view.h"
#include "core/data/iap_data.h"
#include "core/data/task_engine.h"
#include "core/ports/ads_rules.h"
#include "core/ports/bundle_loading.h"
#include "core/ports/player_classify.h"
#include "core/ports/room_view.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/ports/task_hooks.h"
#include "core/ports/translations.h"
#include "core/services/bundlewick_stand_in.h"
#include "core/services/cloud_service_controller.h"
#include "core/services/database_controller.h"
#include "core/services/file_local_notifications.h"
#include "core/services/local_analytics.h"
#include "core/services/local_cloud_dependencies.h"
#include "core/services/player_classify_controller.h"
#include "core/services/push_notification.h"
#include "core/services/world_delayed_call.h"
#include "core/time/global_timer.h"
#include "core/time/tool_helper.h"
#include "core/tools/template.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/ports/file_storage.h"
#include "events/event_data/event_data_manager.h"
#include "events/event_scene/event_scene.h"
#include "events/home/home_event.h"
#include "events/home/home_season.h"
#include "events/tutorial/tutorial_chain.h"
#include "events/tutorial/tutorial_controller.h"
#include "events/tutorial/tutorial_templates.h"
#include "platform/base/clock.h"
#include "platform/base/device_info.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/url_opener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "shell/ads/ads_controller.h"
#include "shell/ads/ads_service.h"
#include "shell/ads/cross_promotion.h"
#include "shell/ads/local_ad_service.h"
#include "shell/ads/mediation_ads_controller.h"
#include "shell/ads/plenko_ads_controller.h"
#include "shell/ads/plenko_ads_views.h"
#include "shell/home/home_scenes.h"
#include "shell/home/ui_controller.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/settings_panel.h"
#include "shell/settings/languages_panel.h"
#include "shell/shop/purchases.h"
#include "shell/shop/shop_builder.h"
#include "shell/shop/shop_rules.h"
#include "shell/shop/shop_window.h"

namespace lumidell::app {
namespace {

// Until the shop and the event displays hear of finished tasks, the catalogue's flags and the
// classification do: its tier may change with the task.
class ClassifyingTaskHooks final : public ITaskHooks {
 public:
  // The shop of the home scene opens with task "0_1_9".
  void SetUpShopButton() override {
    // Stays null until BuildStartScene fills it in; a task finished before that changes nothing on
    // screen. The same guard opens the other hooks that need the World.
    if (!world) return;
    // Searched for at each call, because a shop belongs to a scene and comes and goes with it.
    // With no shop on screen the loop has nothing to do.
    for (shell::ShopController* shop : world->FindObjectsOfType<shell::ShopController>()) shop->SetUpShopButton();
  }
  void ShowStarterPack() override {
    if (!world) return;
    for (shell::ShopController* shop : world->FindObjectsOfType<shell::ShopController>()) shop->ShowStarterPack();
  }
  // The home display shows the event button once its task is done.
  void SetUpBtnEvent() override {
    if (!world) return;
    for (shell::UIController* display : world->FindObjectsOfType<shell::UIController>()) display->SetUpBtnEvent();
    // Task "0_4_1" opens the season button at once.
    for (events::HomeSeasonButton* season : world->FindObjectsOfType<events::HomeSeasonButton>()) {
      season->CountDownEndSSEvent();
    }
  }
  // The settings of the scene on screen ask for a rating, unless the player has given one.
  void OnOpenRateUs() override {
    if (!world) return;
    if (shell::SettingPanelController* settings = shell::FindSettingPanel(*world)) settings->OnOpenRateUs();
  }
  // The finished task asks the player to log in, as the task panel's log-in button would.
  void OnLoginClick() override {
    if (world) (void)shell::OpenLoginPrompt(*world);
  }
  // The catalogue's flags follow the finished task at once, and the board on screen shows
  // its storage button without waiting to be opened again.
  void SetDoneTaskFlag(std::string_view TaskID) override {
    if (!world) return;
    for (ResourceHelper* catalogue : world->FindObjectsOfType<ResourceHelper>()) catalogue->SetDoneTaskFlag(TaskID);
    // The other tasks stop here: "0_1_9", for instance, updates the catalogues and leaves the
    // board alone.
    if (TaskID != "0_1_8") return;
    GamePlayController* board = GamePlayController::Instance(*world);
    // A board that is not being played is left as it is, and so is one whose button has gone.
    if (board && board->IsInGamePlay()) {
      if (platform::GameObject* button = board->BtnInventory.get()) button->SetActive(true);
    }
  }
  void GetPlayerClassifyLevel() override {
    // Null until the start scene makes the classification, in which case the request is dropped.
    if (classify) classify->GetPlayerClassifyLevel();
  }
  // Neither pointer is owned. BuildStartScene sets both in one step, before it makes the task
  // engine that calls these hooks.
  IPlayerClassify* classify = nullptr;
  platform::World* world = nullptr;
};

// The loaded player of the world's data controller; null before one is loaded.
std::function<const GameData*()> LoadedPlayer(platform::World& world) {
  // Returns a getter and not the player, as the callers are made before the data controller
  // exists. The World is kept by address and has to outlive the getter.
  return [world = &world]() -> const GameData* {
    const DataController* data = DataController::Instance(*world);
    return data && data->HasLoadedData() ? &data->GetGameData() : nullptr;
  };
}

// The game clock once it runs; the device's clock before.
class WorldGameClock final : public IGameClock {
 public:
  WorldGameClock(platform::World& world, const platform::ICalendarClock& device) : world_(world), device_(device) {}
  double GetUnixTimeStampNow(bool serverTime) const override {
    // Looked up on each call, so users of this clock move to the game clock as soon as it exists,
    // without being told.
    if (const GlobalTimer* timer = GlobalTimer::Instance(world_)) return timer->GetUnixTimeStampNow(serverTime);
    // Here `serverTime` makes no difference: the device clock gives the same answer for both.
    return device_.SecondsSince2000Now();
  }
  // This clock keeps no timers of its own, so there is nothing to clear.
  void ClearTimers() override {}

 private:
  platform::World& world_;
  const platform::ICalendarClock& device_;
};

}  // namespace

// The local services and the stand-ins of the parts of the game that do not exist yet. A real
// part replaces its stand-in here, or, when it is bound to a scene, plugs itself into the
// world's parts over the stand-in plugged below.
struct GameStart::Services {
  Services(platform::World& world, const std::filesystem::path& dataFolder, const platform::ICalendarClock& clock,
           const platform::IAssetSource& assets, platform::IHttpClient* http, const std::string& serverAddress,
           platform::IRandom* rules)
      : ownRandom(platform::DrawSeed()),
        random(rules ? *rules : ownRandom),
        analytics(dataFolder, clock),
        accounts(world, dataFolder, http, serverAddress, clock),
        delayedCalls(world),
        shopClock(world, clock),
        shopRules(shell::ShopRulesServices{
            .gameClock = shopClock,
            .deviceClock = clock,
            .random = random,
            .rows = [world = &world]() -> const std::vector<ShopItemConfig>* {
              // Null before the data controller exists. The address is fetched anew each time, so
              // no pointer into an earlier controller is held.
              const DataController* data = DataController::Instance(*world);
              return data ? &data->ShopItemConfigs : nullptr;
            },
            .shopItemAdsQuota = [this] { return ads ? ads->GetAdsSettingByName("Ad_ShopItem").adsQuota : 1; },
        }),
        notifications(dataFolder),
        translations(assets),
        tutorial(world) {}

  // Used only when the machine brings no random source. It is seeded afresh for each run, so
  // results differ between runs unless a source is passed in.
  platform::SeededRandom ownRandom;
  // Bound once, to the given source or to `ownRandom`. The shop rules, the boards, the event data
  // and the cross-promotion all draw from this one sequence.
  platform::IRandom& random;
  LocalAnalytics analytics;
  LocalCloudDependencies dependencies;
  // The cloud layer and the log-server client, with the ports that reach them.
  AccountServices accounts;
  ClassifyingTaskHooks taskHooks;
  WorldDelayedCall delayedCalls;
  // Made with the cloud manager, whose texts and analytics they use.
  std::unique_ptr<DataLevelRoomView> roomView;
  // Declared after the view it plugs in, so the plug is released before the view is destroyed. The
  // other plugs below follow their parts for the same reason.
  platform::PartPlug roomViewStandIn;
  // Holds on to the hooks, the delayed calls and the accounts above it, and so is destroyed before
  // them.
  std::unique_ptr<TaskEngine> taskEngine;
  WorldGameClock shopClock;
  // Made long before `ads`, yet asks it for the quota of shop items. It reads the pointer at each
  // call: the quota is 1 while `ads` is null, and the "Ad_ShopItem" setting counts from then on.
  shell::ShopRules shopRules;
  // The desktop's store: a confirmation of our own, nothing charged.
  std::unique_ptr<shell::TestStore> store;
  // The advertising rules, over the mediation wrapper on the desktop's own ad cards; our own
  // campaigns take over when the wrapper has no video.
  // Cross-promotion: links open in the desktop's browser; the rules reach the World's controller.
  platform::DesktopUrlOpener urlOpener;
  platform::SteadyClock adsClock;
  std::unique_ptr<shell::PlenkoCrossPromotion> crossPromotion;
  // With `attribution`, what the World's mediation controller runs on. Both must remain alive for
  // as long as that controller does.
  std::unique_ptr<shell::LocalAdService> adService;
  std::unique_ptr<shell::LocalAttributionRecorder> attribution;
  // Null until BuildAds has run. The board scenes dereference it without a check, so the start
  // scene must be built before them.
  std::unique_ptr<shell::AdsController> ads;
  platform::PartPlug adsPlug;
  std::unique_ptr<PlayerClassifyController> playerClassify;
  // Nothing pops up on the desktop: the pending reminders are kept in a file of the data folder.
  FileLocalNotifications notifications;
  Localization translations;
  platform::PartPlug translationsPlug;
  platform::PartPlug localizationPlug;
  shell::LanguagePanelOpener languagePanel;
  platform::PartPlug languagePanelPlug;
  NoBundleLoading bundleLoading;
  LocalFileStorage fileStorage;
  // The board's calls go to the home scene's tutorial driver while it is there.
  PluggedBoardTutorial tutorial;
  EventDataParts eventData;
  // The packaged templates by path (the tutorial overlays), served to the World.
  TemplateLibrary packagedTemplates;
};

// The services are made from `machine_` and `options_` and not from the parameters, since
// `machine` has been moved from by then.
GameStart::GameStart(GameMachine machine, GameStartOptions options)
    : machine_(std::move(machine)),
      options_(options),
      services_(std::make_unique<Services>(machine_.world, machine_.dataFolder, machine_.deviceClock, machine_.assets,
                                           machine_.http, options_.serverAddress, machine_.random)) {
  // The bundles are reached through a getter because no bundle manager exists yet; the start scene
  // makes it. Until then the getter has none to give.
  events::AddTutorialTemplates(services_->packagedTemplates, [](const platform::World& world) -> const ILoadedBundles* {
    return Bundlewick::Instance(world);
  });
  // The World gets a plain pointer, so the library must stay alive while templates are asked for.
  // It is filled before it is made known.
  machine_.world.services().Set<ITemplateSource>(&services_->packagedTemplates);
}

// Written here, where Services is a complete type, as unique_ptr needs that to delete it.
GameStart::~GameStart() = default;

shell::IPurchaseService& GameStart::store() {
  Services& s = *services_;
  // Made on first use and then shared, so the home screen and both event boards see the same
  // purchases in one file.
  if (!s.store) {
    s.store = std::make_unique<shell::TestStore>(machine_.dataFolder / "test_store.json", machine_.guids,
                                                 shell::ConfirmInScene(machine_.world));
  }
  return *s.store;
}

shell::ICrossPromotion& GameStart::crossPromotion() {
  // One object for the whole run. BuildAds hands it to the advertising rules, which are made only
  // once as well.
  if (!services_->crossPromotion)
    services_->crossPromotion = std::make_unique<shell::PlenkoCrossPromotion>(machine_.world);
  return *services_->crossPromotion;
}

platform::Status GameStart::RegisterScenes() {
  // The builders registered below capture `this`, so GameStart must live as long as a scene can
  // still be loaded. The first failure ends the method, and scenes registered before it remain.
  platform::SceneManager& scenes = machine_.world.scenes();
  if (auto s = scenes.RegisterScene(kStartScene, [this](platform::Scene& scene) { BuildStartScene(scene); }); !s) {
    return s;
  }
  // The title and the home screen, unless a builder of the caller's came first.
  if (!scenes.IsRegistered("Login")) {
    auto build = [](platform::Scene& scene) {
      shell::BuildLoginScene(scene);
      shell::BuildAccountScreens(scene.world());
    };
    if (auto s = scenes.RegisterScene("Login", build); !s) return s;
  }
  if (!scenes.IsRegistered("GamePlay")) {
    auto build = [this](platform::Scene& scene) {
      Services& s = *services_;
      // Done before the screens and the tutorial are built, so whatever they read from the
      // player's tutorial list is already filled in.
      RecordTutorialsDone(scene.world());
      // Needs what the start scene leaves behind: `*s.ads` is valid only after BuildAds. The
      // references into Services stay good across scenes, because Services outlives them.
      shell::BuildGamePlayScene(scene, {.random = s.random,
                                        .guids = machine_.guids,
                                        .tutorial = s.tutorial,
                                        .ads = *s.ads,
                                        .fileStorage = &s.fileStorage,
                                        .shopRules = &s.shopRules,
                                        .shopAds = s.ads.get(),
                                        .purchases = &store(),
                                        .deviceClock = &machine_.deviceClock,
                                        .urlOpener = &s.urlOpener,
                                        .device = machine_.device});
      // The room is drawn behind the board and the display.
      BuildHomeRoom(scene, machine_.assets, s.fileStorage);
      shell::BuildPlenkoAdsIcon(scene.world());
      shell::BuildAccountScreens(scene.world());
      // Comes before the event's button is placed, so that the event data, if it can be made, is
      // there first.
      KeepEventData(scene.world(), s.eventData, s.accounts.taskTracking(), s.random, machine_.guids, s.translations);
      BuildHomeEvent(scene);
      BuildHomeTutorial(scene);
    };
    if (auto s = scenes.RegisterScene("GamePlay", build); !s) return s;
  }
  // The two event boards: the same parts, each scene its own builder.
  using EventSceneBuilder = void (*)(platform::Scene&, const EventSceneServices&);
  const std::array<std::pair<const char*, EventSceneBuilder>, 2> eventScenes{
      {{"GamePlayEvent", &BuildGamePlayEventScene}, {"GamePlaySeasonEvent100", &BuildGamePlaySeasonEventScene}}};
  for (const auto& [name, builder] : eventScenes) {
    // A builder the caller registered under this name is kept, as for the title and the home
    // screen.
    if (scenes.IsRegistered(name)) continue;
    // Copied so that the lambda owns its pointer: it runs when the scene is loaded, after the
    // array and the loop's names are gone.
    const EventSceneBuilder buildScene = builder;
    auto build = [this, buildScene](platform::Scene& scene) {
      Services& s = *services_;
      RecordTutorialsDone(scene.world());
      // Repeated here for a run that reaches this board without passing the home screen. If the
      // manager exists, the call returns at once.
      KeepEventData(scene.world(), s.eventData, s.accounts.taskTracking(), s.random, machine_.guids, s.translations);
      buildScene(scene, {.random = s.random,
                         .guids = machine_.guids,
                         .tutorial = s.tutorial,
                         .ads = *s.ads,
                         .shopAds = s.ads.get(),
                         .purchases = &store(),
                         .deviceClock = &machine_.deviceClock});
      shell::BuildAccountScreens(scene.world());
    };
    if (auto s = scenes.RegisterScene(name, build); !s) return s;
  }
  return platform::Status::Ok();
}

void GameStart::RecordTutorialsDone(platform::World& world) {
  // Does nothing unless the option was given. It is called at each build of a board scene, because
  // the player may not be loaded at an earlier one.
  if (!options_.tutorialsDone) return;
  DataController* data = DataController::Instance(world);
  if (!data || !data->HasLoadedData()) return;
  // A false answer ends the method, so neither the log line nor the save is repeated on later
  // visits.
  if (!events::RecordEveryTutorialStep(data->GetGameData().Tutorials)) return;
  platform::Log::Info("Tutorials: every step recorded as done (--tutorials done)");
  // A failed save is only a warning: the steps are still recorded in memory and the scene goes on
  // being built.
  if (auto saved = data->SaveData(false); !saved) platform::Log::Warning("Tutorials: not saved: " + saved.message());
}

void GameStart::BuildHomeTutorial(platform::Scene& scene) {
  for (platform::GameObject* root : scene.GetRootGameObjects()) {
    if (auto* display = root->GetComponentInChildren<shell::UIController>(true)) {
      (void)events::PlaceHomeTutorial(scene.world(), *display);
      // Stops at the first display found, so a scene gets one tutorial. Without a display none is
      // placed, and nothing is logged.
      return;
    }
  }
}

void GameStart::BuildHomeEvent(platform::Scene& scene) {
  shell::UIController* display = nullptr;
  for (platform::GameObject* root : scene.GetRootGameObjects()) {
    // Keeps the first display found; the remaining roots are passed over.
    if (!display) display = root->GetComponentInChildren<shell::UIController>(true);
  }
  if (!display) {
    platform::Log::Error("GamePlay: no home display for the limited-time event's button");
    return;
  }
  (void)events::PlaceHomeEvent(scene.world(), *display);
  (void)events::PlaceHomeSeason(scene.world(), *display);
}

// RegisterScenes must have succeeded first, as the start scene is loaded by its name.
platform::Status GameStart::Begin() { return machine_.world.scenes().LoadScene(kStartScene); }

void GameStart::BuildStartScene(platform::Scene& scene) {
  // The order below follows the constructors: each manager is made after the ones it takes by
  // reference. What is needed earlier than it can exist is passed as a getter or set at the end.
  platform::World& world = scene.world();
  Services& s = *services_;

  // The plug doubles as a flag: once it holds something, a second build of this scene skips the
  // step.
  if (!s.translationsPlug) s.translationsPlug = world.parts().PlugStandIn<ITranslations>(s.translations);
  if (!s.localizationPlug) {
    s.localizationPlug = world.parts().PlugStandIn<Localization>(s.translations);
    // Runs only with the first plugging, so another pass through the start scene does not restore
    // the language a second time.
    s.translations.Restore(world);
    s.languagePanelPlug = world.parts().PlugStandIn<shell::ILanguagePanelOpener>(s.languagePanel);
  }
  // The clock first: its start sets "now" before anything reads it.
  GlobalTimer& timer =
      world.CreateGameObject("GlobalTimer").AddComponent<GlobalTimer>(machine_.deviceClock, s.accounts.serverTime());
  platform::GameObject& bundleObject = world.CreateGameObject("Bundlewick");
  BundleManagerParts bundleParts;
  BundlewickStandIn* standIn = nullptr;
  if (machine_.makeBundleManager) bundleParts = machine_.makeBundleManager(bundleObject);
  if (!bundleParts.manager) {
    standIn = &bundleObject.AddComponent<BundlewickStandIn>();
    bundleParts = BundleManagerParts{.manager = standIn, .loading = &s.bundleLoading};
  }
  IBundleManager& bundles = *bundleParts.manager;
  // A manager may come without a loader of its own; the empty loader then fills the gap, so the
  // scene controller always has one.
  IBundleLoading& bundleLoading = bundleParts.loading ? *bundleParts.loading : s.bundleLoading;

  platform::GameObject& cloudObject = world.CreateGameObject("CloudServiceController");
  LocalRemoteConfig& remote = cloudObject.AddComponent<LocalRemoteConfig>(machine_.dataFolder, options_.remoteFetch);
  // Takes the bundle manager by reference, which is why that one is made first. The bundle manager
  // needs the cloud services in return, and gets them at the end of this method.
  CloudServiceController& cloud = cloudObject.AddComponent<CloudServiceController>(
      CloudServiceServices{remote, s.dependencies, s.accounts.signIn(), s.analytics, bundles, machine_.assets,
                           machine_.preferences},
      options_.isTestMode);

  // Scene changes with the loading screen, which load the room bundles the data controller queued.
  SceneController& sceneController = world.CreateGameObject("SceneController")
                                         .AddComponent<SceneController>(SceneControllerServices{
                                             .bundles = bundleLoading,
                                             .queuedBundles = [world = &world]() -> const std::vector<std::string>* {
                                               // Asked when the scene controller wants the list,
                                               // since the data controller is made after it. Null
                                               // means that there is no list to load from.
                                               DataController* loaded = DataController::Instance(*world);
                                               return loaded ? &loaded->ListPrepareDownloadBundle : nullptr;
                                             },
                                         });
  world.CreateGameObject("AudioController").AddComponent<AudioController>(machine_.preferences);

  // Made once for the run. The cloud controller is passed twice because it fills two of the roles
  // the classification needs.
  if (!s.playerClassify) {
    s.playerClassify =
        std::make_unique<PlayerClassifyController>(PlayerClassifyServices{cloud, cloud, LoadedPlayer(world)});
    // From here on a finished task can reach the classification and the World; the task engine,
    // made further down, never meets unconnected hooks.
    s.taskHooks.classify = s.playerClassify.get();
    s.taskHooks.world = &world;
  }
  // After the classification, which it is given, and before the data controller, which takes the
  // cloud copy from these accounts.
  s.accounts.BuildManagers(world, machine_.preferences, machine_.device, s.playerClassify.get(),
                           options_.makeLoadingOverlay);
  PushNotification& reminders = world.CreateGameObject("PushNotification")
                                    .AddComponent<PushNotification>(PushNotificationServices{
                                        s.notifications, machine_.deviceClock, s.translations, LoadedPlayer(world)});

  // Must stay between the classification, which the advertising rules take by reference, and the
  // data controller, which dereferences `s.ads`.
  BuildAds(world, cloud, timer);

  if (!s.taskEngine) {
    // The home scene's room view takes over from the data-only one while it is loaded.
    s.roomView = std::make_unique<DataLevelRoomView>(cloud, bundles, &machine_.assets);
    s.roomViewStandIn = world.parts().PlugStandIn<IRoomView>(*s.roomView);
    s.taskEngine =
        std::make_unique<TaskEngine>(TaskEngineServices{cloud, s.accounts.taskTracking(), s.taskHooks, s.delayedCalls});
  }
  DataController& data = world.CreateGameObject("DataController")
                             .AddComponent<DataController>(machine_.dataFolder, DataControllerServices{
                                                                                    .gameClock = timer,
                                                                                    .deviceClock = machine_.deviceClock,
                                                                                    .guids = machine_.guids,
                                                                                    .preferences = machine_.preferences,
                                                                                    .configTexts = cloud,
                                                                                    .analytics = cloud,
                                                                                    .taskEngine = *s.taskEngine,
                                                                                    .shopRules = s.shopRules,
                                                                                    .adsRules = *s.ads,
                                                                                    .cloudCopy = s.accounts.cloudCopy(),
                                                                                    .bundles = bundles,
                                                                                    .scenes = sceneController,
                                                                                    .parts = world.parts(),
                                                                                    .reminders = reminders,
                                                                                    .playerClassify = *s.playerClassify,
                                                                                    .random = &s.random,
                                                                                    .device = machine_.device,
                                                                                });
  if (standIn) {
    standIn->Bind(cloud, data);
  } else if (bundleParts.handOver) {
    // The hand-over functions may be called much later, so they hold weak references. If the
    // objects have gone by then, the version request returns an error and the load is skipped.
    platform::WeakRef<CloudServiceController> cloudRef(cloud);
    platform::WeakRef<DataController> dataRef(data);
    bundleParts.handOver(
        [cloudRef]() -> platform::Result<std::string> {
          CloudServiceController* c = cloudRef.get();
          if (!c) return platform::Error{"the cloud services are gone"};
          return c->GetDefaultBundleVersion();
        },
        [dataRef] {
          if (DataController* d = dataRef.get()) d->LoadData();
        });
  }
  BuildCrossPromotion(world);
  // The clock and the scene controller were made before there was anything to save to; until this
  // point they have no target.
  timer.SetSaveTarget(&data);
  sceneController.SetSaveTarget(&data);
  // Remembered for SaveOnQuit, which runs outside any scene and checks whether the controller
  // still exists.
  data_ = data;
}

void GameStart::BuildCrossPromotion(platform::World& world) {
  Services& s = *services_;
  shell::PlenkoAdsServices ads;
  ads.http = machine_.http;
  ads.serverAddress = s.accounts.serverAddress();
  ads.appKey = kLogServerAppId;
  // Without device information the id is empty instead of the set-up failing.
  ads.deviceId = machine_.device ? machine_.device->UniqueId() : std::string();
  ads.dataFolder = machine_.dataFolder;
  // The address of the shared source itself, since `s.random` is a reference. This pointer and the
  // ones after it lead into Services, which has to outlive the controller.
  ads.random = &s.random;
  ads.opener = &s.urlOpener;
  ads.classify = s.playerClassify.get();
  ads.deadlineClock = &s.adsClock;
  world.CreateGameObject("PlenkoAdsController").AddComponent<shell::PlenkoAdsController>(std::move(ads));
}

void GameStart::BuildAds(platform::World& world, IGameAnalytics& analytics, GlobalTimer& timer) {
  Services& s = *services_;
  // The rules live in Services and are made once. Their getters search the World at each call, so
  // they follow managers that appear later, such as the mediation controller made below.
  if (!s.ads) {
    s.adService = std::make_unique<shell::LocalAdService>(world, options_.localAds);
    s.attribution = std::make_unique<shell::LocalAttributionRecorder>(machine_.dataFolder);
    s.ads = std::make_unique<shell::AdsController>(shell::AdsControllerServices{
        .dataFolder = machine_.dataFolder,
        .device = machine_.deviceClock,
        .analytics = analytics,
        .classify = *s.playerClassify,
        .moneySpent = [world = &world]() -> const float* {
          const DataController* data = DataController::Instance(*world);
          // Null while no player is loaded. Otherwise it points at the player's own value, so a
          // purchase is seen without passing it on.
          return data && data->HasLoadedData() ? &data->GetGameData().user_iap_value : nullptr;
        },
        .isDoneTask =
            [world = &world](std::string_view task) {
              const DataController* data = DataController::Instance(*world);
              // Before a player is loaded each task counts as not done.
              return data && data->HasLoadedData() && data->IsDoneTask(task);
            },
        .scaledTime = [world = &world] { return world->time().time(); },
        .mediation = [world = &world]() -> shell::IMediationAds* {
          return shell::MediationAdsController::Instance(*world);
        },
        .crossPromotion = crossPromotion(),
        .hasNetwork =
            [world = &world] {
              const Bundlewick* bundles = Bundlewick::Instance(*world);
              // A World without a Bundlewick counts as having no network.
              return bundles && bundles->hasInternet;
            },
        .eventForm =
            [world = &world](const std::string& name) {
              const EventDataManager* events = EventDataManager::Instance(*world);
              const BaseEventDataController* current = events ? events->CurrentEventDataController() : nullptr;
              // The running event may give the tracking name a form of its own. With no event data
              // or no current event, the name is returned unchanged.
              return current ? current->GetCloudTrackString(name) : name;
            },
    });
    s.adsPlug = world.parts().PlugStandIn<shell::IAdsService>(*s.ads);
  }
  // Checked apart from the rules above, because this controller belongs to the World and they do
  // not. One that is already there is kept.
  if (!shell::MediationAdsController::Instance(world)) {
    world.CreateGameObject("MediationAdsController")
        .AddComponent<shell::MediationAdsController>(
            shell::MediationAdsServices{*s.adService, *s.attribution, options_.adsAppKey, options_.adsAppKeySuffix});
  }
  // Outside both guards, because `timer` is the clock just made by the start scene and does not
  // know the rules yet, even if they are older.
  timer.SubcribeImmortalTimer(*s.ads);
}

void GameStart::SaveOnQuit() {
  // Comes before the checks on the player, so pending reminders are written even when no game was
  // loaded.
  services_->notifications.Flush();
  DataController* data = data_.get();
  // Quitting before the start scene was built, or before the player was loaded, leaves nothing to
  // save.
  if (!data || !data->HasLoadedData()) return;
  // A failed save is logged and does not stop the method, so uploads already under way still get
  // their chance to finish.
  if (auto saved = data->SaveData(true); !saved)
    platform::Log::Error("The game was not saved on quit: " + saved.message());
  // No frame runs after this, so the upload the save asked for is seen to its end here.
  if (DatabaseController* cloud = DatabaseController::Instance(machine_.world)) cloud->FinishUploads(5.0);
}

}  // namespace lumidell::app
