#pragma once
// The panels of the home scene and what they ask of the display: the task panel, the level and
// reward panels, the house selection, and the pop-ups of a new room or house. This part answers
// each of the decoration panels' hook ports (decoration/ports/home_hooks.h) with the display, the
// room view, the board and the account screens, and the display's finish chain
// (ITaskFinishPanels) with the task panel and the pop-up templates. All are plugged while the
// scene is loaded; the display reaches the panels only through them, so a scene without panels
// still runs its chain.

#include <array>
#include <optional>
#include <string>

#include "decoration/ports/home_hooks.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/weak_ref.h"
#include "shell/home/ui_controller.h"

namespace lumidell {

class IBoardTutorial;
class PanelLevelController;
class RewardPanelController;
class SelectHouseController;
class TaskPanelController;

namespace shell {

class HomePanels final : public platform::Component,
                         public IFinishChainHooks,
                         public IRewardHooks,
                         public IRoomSwitchHooks,
                         public ITutorialHooks,
                         public IAccountHooks,
                         public IAdsHooks,
                         public ITaskFinishPanels {
 public:
  explicit HomePanels(IBoardTutorial& tutorial) : tutorial_(tutorial) {}

  platform::WeakRef<UIController> display;
  platform::WeakRef<TaskPanelController> taskPanel;
  platform::WeakRef<PanelLevelController> levelPanel;
  platform::WeakRef<RewardPanelController> rewardPanel;
  platform::WeakRef<SelectHouseController> selectHouse;

  // The buttons of the display and of the board.
  void OnBtnTaskClick();
  void OnBtnLevelCLick();
  void OnBtnHouseClick();

  // --- ITaskFinishPanels ------------------------------------------------------------------------
  void SetUpData() override;
  void ShowNewRoom(const std::string& roomID) override;
  void ShowNewApartment(int house) override;

  // --- the decoration panels' hooks -------------------------------------------------------------
  void OnFinishTask(const GameTask& gameTask) override;
  void OnBtnPlayClick() override;
  void FlyReward(const std::string& rewardID, platform::GameObject& from, bool scatter) override;
  void SetTextLevel() override;
  void ShowAllMainMenuUI() override;
  void HideAllMainMenuUI() override;
  void ShowAnimationChangeRoom(bool showBackgroundLoading) override;
  void InitRoom(int house, int room) override;
  std::optional<bool> IsRoomOnScreen() const override;
  bool IsInGamePlay() const override;
  // The main tutorial driver of the scene (IMainTutorial in the world's parts) answers these;
  // without one no step starts and the hint hand stays hidden.
  bool CheckFirstMergeTutorial() override;
  void CheckLevelUpTutorial() override;
  // At the task button on screen: the board's while the board is shown, else the display's.
  void AcvitePassiveHand() override;
  void DeAcvitePassiveHand() override;
  // The board's producer hint, after the task panel closed.
  void DoPassvieTutorial() override;
  // The settings of the scene ask for a rating, unless the player has given one.
  void OnOpenRateUs() override;
  bool OpenLoginPrompt(platform::GameObject& parent) override;
  void LogOutSocial() override;
  void ShowInterstitial(int trigger) override;

 protected:
  // Plugged on waking, before any display's start asks for the task rows.
  void Awake() override;

 private:
  IBoardTutorial& tutorial_;
  // One plug per hook port.
  std::array<platform::PartPlug, 6> hookPlugs_;
  platform::PartPlug panelsPlug_;
};

}  // namespace shell
}  // namespace lumidell
