#pragma once
// The title scene "Login" and the home scene "GamePlay" until the full heads-up display and the
// room view exist: a title with its play button, and a home screen with the counters (energy,
// coins, gems, level) and a play button that opens the main board.

#include <string>

#include "board/ports/board_display.h"
#include "core/ports/hud_displays.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class IGuidSource;
class IRandom;
class Image;
class Scene;
class Text;
}  // namespace platform

class GamePlayController;
class IBoardTutorial;
class IRewardedAds;
class ITaskNotification;

namespace shell {

// The title scene's play button.
class LoginController final : public platform::Component {
 public:
  void OnBtnPlayClick();
};

// The home screen's display: its counters, the play button into the board and the board's
// button back to the rooms. It answers the currency refreshes of the player's data and the
// board's rewards, energy offer and countdown, plugged into the world's parts while it lives.
class HomeScreenController final : public platform::Component, public IMainDisplay, public IBoardDisplay {
 public:
  platform::WeakRef<platform::Text> txtEnergy;
  platform::WeakRef<platform::Text> txtEnergyCountTime;
  platform::WeakRef<platform::Text> txtLevel;
  platform::WeakRef<platform::Text> txtGold;
  platform::WeakRef<platform::Text> txtGem;
  platform::WeakRef<platform::GameObject> goExp;
  platform::WeakRef<platform::GameObject> goEnergy;
  platform::WeakRef<platform::GameObject> goCoin;
  platform::WeakRef<platform::GameObject> goGem;
  platform::WeakRef<platform::GameObject> tfInQueue;
  platform::WeakRef<platform::Image> imgProgressBar;
  platform::WeakRef<platform::GameObject> goBtnPlay;
  // The home menu, hidden while the board shows (the room view hides itself).
  platform::WeakRef<platform::GameObject> mainMenu;
  // Where the flying reward icons travel, above the board.
  platform::WeakRef<platform::GameObject> flyLayer;
  platform::WeakRef<GamePlayController> board;
  double progressBarWidth = 0.0;

  void OnBtnPlayClick();
  void OnBtnBack2DecorClick();

  // IMainDisplay
  void SetTextEnergy() override;
  void SetTextGold() override;
  void SetTextGem() override;
  void UpdateEXP(bool playSound) override;
  platform::Status SpawnReward(const std::string& rewardID, const platform::GameObject& spawnPosition,
                               bool ajustSpawnPos) override;
  void SpawnRewardCoin(int value, const platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardGem(int value, const platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardEnergy(int value, const platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardEXP(int value, const platform::GameObject& from, bool ajustSpawnPos) override;
  platform::WeakRef<platform::GameObject> InQueueHolder() const override { return tfInQueue; }

  // IBoardDisplay
  void SpawnRewardCoin(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardGem(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardEnergy(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardEXP(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void ShowBuyEnergy() override {}
  void UpdateTextEnergyCountTime(bool active, const std::string& text) override;
  void CheckShopNotification() override {}
  platform::GameObject* QueueAnchor() override { return tfInQueue.get(); }

 protected:
  void Start() override;

 private:
  enum class Counter { Gold, Gem, Energy, Exp };
  void Fly(Counter counter, int value, platform::GameObject& from, bool ajustSpawnPos);
  void Refresh(Counter counter);
  void Pulse(platform::GameObject* counterIcon);

  platform::PartPlug mainPlug_;
  platform::PartPlug boardPlug_;
};

// What the home scene needs beyond the run's kept managers.
struct HomeSceneServices {
  platform::IRandom& random;
  platform::IGuidSource& guids;
  ITaskNotification& taskPanel;
  IBoardTutorial& tutorial;
  IRewardedAds& ads;
};

void BuildLoginScene(platform::Scene& scene);
void BuildGamePlayScene(platform::Scene& scene, const HomeSceneServices& services);

}  // namespace shell
}  // namespace lumidell
