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
#include "shell/panels/account_panels.h"

namespace lumidell::app {

platform::Status RegisterGame(App& app) {
  platform::World& world = app.world();
  auto* deviceClock = world.services().Get<platform::ICalendarClock>();
  auto* guids = world.services().Get<platform::IGuidSource>();
  if (!deviceClock || !guids) return platform::Error{"the game needs the device clock and the GUID source"};

  // What the bundle manager runs on; kept alive with the game below.
  struct Net {
    platform::CurlHttpClient http;
  };
  auto net = std::make_shared<Net>();
  GameStartOptions options;
  // --server for this run, else the setting.
  options.serverAddress = app.options().server.value_or(app.preferences().GetString(kServerAddressKey));
  options.makeLoadingOverlay = [](platform::World& w) { return &shell::BuildLoadingOverlay(w); };
  auto game = std::make_shared<GameStart>(
      GameMachine{world, app.dataFolder().root(), app.assets(), app.preferences(), *deviceClock, *guids,
                  world.services().Get<platform::IDeviceInfo>(),
                  MakeBundlewickFactory(DefaultBundleSettings(app.resourcesFolder(), app.dataFolder().root()),
                                        app.preferences(), net->http, app.networkRandom()),
                  &net->http, &app.rulesRandom()},
      std::move(options));
  if (auto registered = game->RegisterScenes(); !registered) return registered;
  if (!app.options().scene && !app.options().checkContent) {
    if (auto begun = game->Begin(); !begun) return begun;
  }
  // The hook also keeps the game's services alive: the app drops its hooks only after the world.
  app.atShutdown.push_back([game, net] {
    game->SaveOnQuit();
    (void)net;
  });
  app.onFocusChanged.push_back([world = &world](bool hasFocus) {
    if (GlobalTimer* timer = GlobalTimer::Instance(*world)) timer->OnApplicationFocus(hasFocus);
    if (GamePlayController* board = GamePlayController::Instance(*world)) board->OnApplicationFocus(hasFocus);
  });
  app.onPauseChanged.push_back([world = &world](bool paused) {
    if (GlobalTimer* timer = GlobalTimer::Instance(*world)) timer->OnApplicationPause(paused);
  });
  return platform::Status::Ok();
}

}  // namespace lumidell::app
