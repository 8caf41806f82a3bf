#pragma once
// The composition root: the one place that chooses what every port of the game is plugged to.
// It makes the local services and the do-nothing stand-ins of the parts that do not exist yet,
// and builds the first scene "Start" with the managers kept for the whole run (game clock,
// bundle manager, cloud services with their remote configuration, scene and audio controllers,
// data controller), each handed the services it runs on. The parts bound to a scene (main
// board, room view, displays) plug themselves into the world's parts when their scene starts;
// the stand-ins they replace are plugged here. A real run and the benchmark both start this way.
// From "Start" the chain runs by itself: cloud start-up, the hand-over to the data load, and
// "Login" or "GamePlay".
//
// Owns every service the managers use, so it must outlive the world's frames (make it after the
// world and drop it before or after, but run no frame once it is gone).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/ports/bundle_manager.h"
#include "core/services/local_remote_config.h"
#include "platform/base/result.h"
#include "platform/engine/weak_ref.h"
#include "shell/ads/cross_promotion.h"
#include "shell/ads/local_ad_service.h"
#include "shell/shop/purchases.h"

namespace lumidell {

class DataController;
class GlobalTimer;
class IGameAnalytics;

namespace platform {
class ICalendarClock;
class IAssetSource;
class IDeviceInfo;
class GameObject;
class IGuidSource;
class IHttpClient;
class IPreferences;
class IRandom;
class Scene;
class World;
}  // namespace platform

namespace app {

// What the machine gives the game.
struct GameMachine {
  platform::World& world;
  std::filesystem::path dataFolder;
  const platform::IAssetSource& assets;
  platform::IPreferences& preferences;
  const platform::ICalendarClock& deviceClock;
  platform::IGuidSource& guids;
  // The device's id and app version, for the version and cheat checks; null in tests that
  // don't need them.
  const platform::IDeviceInfo* device = nullptr;
  // The bundle manager; empty: the stand-in, which loads no bundle and hands over at once.
  BundleManagerFactory makeBundleManager;
  // Requests to the game's server; null: the accounts stay on this machine.
  platform::IHttpClient* http = nullptr;
  // What the game's rules draw from (drops, bubbles, chests); null: a source seeded from the
  // machine, for tests that do not care.
  platform::IRandom* random = nullptr;
};

struct GameStartOptions {
  // The cloud manager's test switch: remote values override the packaged texts.
  bool isTestMode = false;
  RemoteFetchBehaviour remoteFetch{};
  // The game's server (log-in, cloud copy, log server); "": the store in the data folder.
  std::string serverAddress;
  // The overlay shown while a log-in runs; empty: none is drawn.
  std::function<platform::GameObject*(platform::World&)> makeLoadingOverlay;
  // The ad-mediation service's application key, in its two pieces (placeholders: the desktop's
  // own ad cards need no key), and how the desktop's ad service loads and shows its cards.
  std::string adsAppKey = "desktop-placeholder-key";
  std::string adsAppKeySuffix = "00000000";
  shell::LocalAdSettings localAds{};
  // Every tutorial step is recorded as done (and saved) before the home or an event scene is built.
  bool tutorialsDone = false;
};

class GameStart {
 public:
  static constexpr const char* kStartScene = "Start";

  explicit GameStart(GameMachine machine, GameStartOptions options = {});
  ~GameStart();
  GameStart(const GameStart&) = delete;
  GameStart& operator=(const GameStart&) = delete;

  // Registers "Start", the title "Login" and the home scene "GamePlay"; a "Login" or "GamePlay"
  // builder registered before this call is kept.
  platform::Status RegisterScenes();
  // Queues "Start"; it is built at the next frame.
  platform::Status Begin();
  // The desktop's counterpart of the phone leaving the app: the loaded player is saved. Nothing
  // is written before a record has been loaded, so a run that ends early never replaces a save.
  void SaveOnQuit();

  // Our own campaigns, for the advertising rules to fall back on.
  shell::ICrossPromotion& crossPromotion();
  // The desktop's test store, made on first use: both scenes with a shop buy through it.
  shell::IPurchaseService& store();

  // The data controller of the run, once "Start" has been built.
  DataController* dataController() const { return data_.get(); }

 private:
  struct Services;

  void BuildStartScene(platform::Scene& scene);
  // The limited-time event's button, panel and kept data on the home screen.
  void BuildHomeEvent(platform::Scene& scene);
  // With --tutorials done: every tutorial step recorded in the loaded save, saved once.
  void RecordTutorialsDone(platform::World& world);
  // The main tutorial driver over the home display.
  void BuildHomeTutorial(platform::Scene& scene);
  void BuildCrossPromotion(platform::World& world);
  void BuildAds(platform::World& world, IGameAnalytics& analytics, GlobalTimer& timer);

  GameMachine machine_;
  GameStartOptions options_;
  std::unique_ptr<Services> services_;
  platform::WeakRef<DataController> data_;
};

}  // namespace app
}  // namespace lumidell
