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

namespace shell {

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
};

void BuildLoginScene(platform::Scene& scene);
void BuildGamePlayScene(platform::Scene& scene, const HomeSceneServices& services);

}  // namespace shell
}  // namespace lumidell
