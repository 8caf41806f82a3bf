/*
 * Puts the game on top of the app: it builds GameStart from the app's services, hands it to the
 * app to keep, registers the scenes and connects quit, focus and pause events. A failure on the
 * way is returned at once, before any of those events is connected.
 */
#include "app/game_setup.h"

#include <memory>

#include "app/account_setup.h"
#include "app/app.h"
#include "app/bundle_setup.h"
#include "app/game_start.h"
#include "board/game_play_controller.h"
#include "core/time/global_timer.h"
#include "platform/base/device_info.h"
#include "platform/base/random.h"
#include "platform/net/curl_http_client.h"
#include "shell/ads/mediation_ads_controller.h"
#include "shell/ads/plenko_ads_controller.h"
#include "shell/panels/account_panels.h"

namespace lumidell::app {

platform::Status RegisterGame(App& app) {
  platform::World& world = app.world();
  auto* deviceClock = world.services().Get<platform::ICalendarClock>();
  auto* guids = world.services().Get<platform::IGuidSource>();
  if (!deviceClock || !guids) return platform::Error{"the game needs the device clock and the GUID source"};

  // The game's composition root: what the bundle manager runs on, and GameStart last, so it goes
  // first. The app keeps it until after the World (App::KeepGame).
  struct GameRoot {
    // Declared before `start`, which holds a pointer to it: members are destroyed in reverse
    // order, so the client is still there while GameStart goes.
    platform::CurlHttpClient http;
    std::unique_ptr<GameStart> start;
  };
  auto root = std::make_shared<GameRoot>();
  GameStartOptions options;
  // --server for this run, else the setting.
  options.serverAddress = app.options().server.value_or(app.preferences().GetString(kServerAddressKey));
  options.makeLoadingOverlay = [](platform::World& w) { return &shell::BuildLoadingOverlay(w); };
  options.tutorialsDone = app.options().tutorialsDone;
  root->start = std::make_unique<GameStart>(
      GameMachine{world, app.dataFolder().root(), app.assets(), app.preferences(), *deviceClock, *guids,
                  world.services().Get<platform::IDeviceInfo>(),
                  MakeBundlewickFactory(DefaultBundleSettings(app.resourcesFolder(), app.dataFolder().root()),
                                        app.preferences(), root->http, app.networkRandom()),
                  &root->http, &app.rulesRandom()},
      std::move(options));
  // A plain pointer for the quit handler below. It stays valid because the app keeps `root`.
  GameStart* game = root->start.get();
  // Handed over before the scenes are registered, since their builders point back into GameStart
  // and must not be left dangling if a later step fails.
  app.KeepGame(root);
  if (auto registered = game->RegisterScenes(); !registered) return registered;
  // The scenes are registered either way; only the first load is left out.
  if (!app.options().scene && !app.options().checkContent) {
    if (auto begun = game->Begin(); !begun) return begun;
  }
  app.atShutdown.push_back([game] { game->SaveOnQuit(); });
  app.onFocusChanged.push_back([world = &world](bool hasFocus) {
    // Managers are looked up at each event, because they do not exist until their scenes have been
    // built.
    if (GlobalTimer* timer = GlobalTimer::Instance(*world)) timer->OnApplicationFocus(hasFocus);
    if (GamePlayController* board = GamePlayController::Instance(*world)) board->OnApplicationFocus(hasFocus);
    // Back from the browser a campaign's link opened: its click is reported.
    if (shell::PlenkoAdsController* ads = shell::PlenkoAdsController::Instance(*world); ads && hasFocus)
      ads->OnResume();
  });
  app.onPauseChanged.push_back([world = &world](bool paused) {
    if (GlobalTimer* timer = GlobalTimer::Instance(*world)) timer->OnApplicationPause(paused);
    // Only the return from a pause counts as a resume here, while the mediation controller below
    // is told of both directions.
    if (shell::PlenkoAdsController* ads = shell::PlenkoAdsController::Instance(*world); ads && !paused) ads->OnResume();
    if (shell::MediationAdsController* ads = shell::MediationAdsController::Instance(*world))
      ads->OnApplicationPause(paused);
  });
  return platform::Status::Ok();
}

}  // namespace lumidell::app
