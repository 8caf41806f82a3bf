#pragma once
// The title scene "Login" with its play button, and the home scene "GamePlay": the main board
// behind the home display (ui_controller.h), with the room view added beside them.

#include <string>

#include "platform/engine/component.h"

namespace lumidell {

namespace platform {
class GameObject;
class IGuidSource;
class IRandom;
class Scene;
}  // namespace platform

class IBoardTutorial;
class IRewardedAds;
class IFileStorage;
class IGameClock;
class ResourceHelper;

namespace platform {
class ICalendarClock;
class IDeviceInfo;
class IUrlOpener;
}  // namespace platform

namespace shell {

class IAdsService;
class IPurchaseService;
class ShopRules;

// The title scene's play button.
class LoginController final : public platform::Component {
 public:
  void OnBtnPlayClick();
};

// What the home scene needs beyond the run's kept managers.
struct HomeSceneServices {
  platform::IRandom& random;
  platform::IGuidSource& guids;
  IBoardTutorial& tutorial;
  IRewardedAds& ads;
  // Where the house selection asks for a room's download address first; none: the fixed folder.
  IFileStorage* fileStorage = nullptr;
  // The shop: its daily rules, the ads it offers, the store it buys packs from and the device's
  // calendar. Without all of them the scene has no shop.
  ShopRules* shopRules = nullptr;
  IAdsService* shopAds = nullptr;
  IPurchaseService* purchases = nullptr;
  const platform::ICalendarClock* deviceClock = nullptr;
  // The settings' links and mail: the desktop's opener and what the feedback mail names.
  platform::IUrlOpener* urlOpener = nullptr;
  const platform::IDeviceInfo* device = nullptr;
};

// The shop window, its buttons on the display and the board, the test store's confirmation and
// the background granter, in the home scene being built.
class UIController;
void BuildHomeShop(platform::GameObject& canvas, platform::GameObject& boardView, UIController& hud,
                   ResourceHelper& catalogue, const HomeSceneServices& services);

void BuildLoginScene(platform::Scene& scene);
void BuildGamePlayScene(platform::Scene& scene, const HomeSceneServices& services);

}  // namespace shell
}  // namespace lumidell
