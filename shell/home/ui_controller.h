#pragma once
// The heads-up display of the home scene "GamePlay": the counters of the base display, the seven
// animated menus around the screen, the curtain that covers every change of room and every
// switch between room and board (and runs the room view's pending step once it opens), the play
// button into the board and the way back, the event buttons, and the task-finish chain.
//
// The finish chain flies one icon per required item from the play button to the furniture's
// change button. It starts only for a task the player's data scores finishable, keeps the input
// blocked (so the items stay on the board) from the first icon to the last landing, and hands
// the task in when the last icon lands: the style and the rewards follow only when the data
// accepts the task. Whatever happens to the icons, the chain ends and the blocker is released;
// a second finish while one runs is ignored.
//
// One display serves the data's currency refreshes, the board's payments and countdown, and the
// room view's curtain and menus: it plugs itself as IMainDisplay, IBoardDisplay and IRoomShell.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ports/board_display.h"
#include "board/ports/board_screen.h"
#include "core/data/game_task.h"
#include "core/data/key_value.h"
#include "core/ports/account_screens.h"
#include "decoration/ports/room_shell.h"
#include "platform/engine/routine.h"
#include "shell/hud/ui_main_controller.h"

namespace lumidell {

namespace platform {
class Animator;
class Button;
class SkeletonAnimation;
class Text;
}  // namespace platform

class DecoController;
class GamePlayController;
class ItemDecoController;

namespace shell {

class BuyEnergyController;
class FreeRubyVideoRewards;
class InGameNotification;
class PanelInfomationController;
class ShopController;

// What the finish chain asks of the task panel and the room pop-ups, which come with the task
// panel. Without one plugged, nothing is refreshed or shown.
class ITaskFinishPanels {
 public:
  virtual ~ITaskFinishPanels() = default;
  // The task rows are built again after every finish.
  virtual void SetUpData() = 0;
  virtual void ShowNewRoom(const std::string& roomID) = 0;
  virtual void ShowNewApartment(int house) = 0;
};

class UIController final : public UIMainController,
                           public IBoardDisplay,
                           public IRoomShell,
                           public IBoardScreen,
                           public IGameNotice {
 public:
  static constexpr double kCurtainTextDelay = 0.65;    // real time
  static constexpr double kCurtainOpenWait = 0.65;     // scaled time
  static constexpr double kCurtainOffWait = 1.0;       // scaled time
  static constexpr double kSwitchDelay = 0.7;          // real time
  static constexpr double kSameRoomFinishDelay = 0.2;  // real time
  static constexpr int kScoreFinishable = 999;
  // The display fills itself this long after it starts, once the room has loaded.
  static constexpr double kStartWait = 0.1;  // scaled time

  explicit UIController(HudServices services);
  ~UIController() override;

  // --- placed in the scene ---------------------------------------------------------------------
  platform::WeakRef<platform::Animator> AniTopLeft, AniLeft, AniRight, AniButtonRight, AniBotLeft, AniBotRight,
      AniTopRight;
  platform::WeakRef<platform::SkeletonAnimation> sgRideau;
  platform::WeakRef<platform::GameObject> goTextLoading;
  platform::WeakRef<platform::GameObject> BackgroundLoading;  // may be absent
  platform::WeakRef<platform::GameObject> goBtnNotepad;
  platform::WeakRef<platform::GameObject> goBtnPlay;
  platform::WeakRef<platform::GameObject> goBtnTask;
  platform::WeakRef<platform::GameObject> goBtnEvent, goBtnEventDisable;
  platform::WeakRef<platform::GameObject> goBtnEventSS, goBtnEventSSDisable;
  platform::WeakRef<platform::GameObject> goSSESaleBtn;
  platform::WeakRef<platform::Text> txtEventTimer;
  platform::WeakRef<platform::Text> txtCountDownEndSSEvent, txtCountDownSaleEvent;
  platform::WeakRef<GamePlayController> board;
  // The level counter as a whole opens the level panel; the house button the house selection.
  platform::WeakRef<platform::Button> btnLevel;
  platform::WeakRef<platform::Button> btnHouse;
  // The toast and the information pop-up of the scene.
  platform::WeakRef<InGameNotification> inGameNotification;
  platform::WeakRef<PanelInfomationController> panelInformation;
  platform::WeakRef<BuyEnergyController> buyEnergy;
  platform::WeakRef<FreeRubyVideoRewards> relaxCorner;
  // The shop window of the scene; none: the pages asked for are only logged.
  platform::WeakRef<ShopController> shopController;

  // The task whose finish chain runs; none outside a chain.
  std::optional<GameTask> DoneTask;
  int DoneTaskFinishFlyCount = 0;
  int DoneTaskFinishFlyMax = 0;
  bool IsShowStarterPack = false;

  void SetUpUI();
  void SetUpBtnEvent();
  void UpdateEventTextTime(const std::string& text);
  // The locked event and season buttons explain what unlocks them.
  void OnBtnEventDisableClick();
  void OnBtnPlayHalloweenDisable();

  // --- menus -----------------------------------------------------------------------------------
  void ShowTopMenu();
  void ShowLeft();
  void ShowRight();
  void ShowButtonRight();
  void ShowBottomLeft();
  void ShowBottomRight();
  void ShowTopRight();
  void HideTopMenu();
  void HideLeft();
  void HideRight();
  void HideButtonRight();
  void HideBottomLeft();
  void HideBottomRight();
  void HideTopRight();

  // --- rewards of the rooms and the shop ----------------------------------------------------------
  // The reward panel with the list, paid at once when `immediatelyClaimed`, else when claimed.
  // Nothing when the scene has no reward panel.
  void ShowReward(std::vector<KeyValue> rewards, bool immediatelyClaimed);
  // One board item into the reward queue (its button is refreshed when the icon lands), flown
  // from `spawnPosition` to the queue on the board or to the play button over the rooms. An id
  // that is not a known item is refused with a log line.
  platform::Status SpawnItemReward(const std::string& rewardID, const platform::GameObject& spawnPosition,
                                   bool ajustSpawnPos);

  // --- room and board --------------------------------------------------------------------------
  void OnBtnPlayClick();
  void OnBtnBack2DecorClick();

  // --- the finish chain ------------------------------------------------------------------------
  // Refused (logged, nothing changed) while a chain runs and for a task the data does not score
  // finishable.
  platform::Status OnFinishTask(const GameTask& gameTask);
  void DoFinishTask();

  // --- UIMainController ------------------------------------------------------------------------
  void SpawnTaskReward(const GameTask& gameTask) override;
  platform::WeakRef<platform::GameObject> GetFlyAnimationTarget(int TypeItemID) override;
  // The energy panel (buyEnergy).
  void ShowBuyEnergy() override;

  // --- IBoardDisplay: the board's payments go through the base display's bursts ----------------
  void SpawnRewardCoin(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardGem(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardEnergy(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  void SpawnRewardEXP(int value, platform::GameObject& from, bool ajustSpawnPos) override;
  using UIMainController::SpawnRewardCoin;
  using UIMainController::SpawnRewardEnergy;
  using UIMainController::SpawnRewardEXP;
  using UIMainController::SpawnRewardGem;
  void UpdateTextEnergyCountTime(bool active, const std::string& text) override {
    UIMainController::UpdateTextEnergyCountTime(active, text);
  }
  void CheckShopNotification() override;
  platform::GameObject* QueueAnchor() override { return tfInQueue.get(); }

  // --- IRoomShell --------------------------------------------------------------------------------
  void ShowPanel(platform::Component& panel, int kind) override;
  void HidePanel(platform::Component& panel) override;
  void ShowRideau(bool showBackgroundLoading) override;
  void HideRideau() override;
  void HideAllMainMenuUI(bool ignoreTopMenu) override;
  void ShowAllMainMenuUI(bool ignoreTopMenu) override;
  // The toast, for the room, the board's panels and the accounts alike.
  void ShowInGameNotification(const std::string& text) override;
  void ReleaseInputBlocker() override;
  // Handed to the advertising rules of the run, when there are any.
  void ShowInterstitial(int trigger) override;

  // --- IBoardScreen, IGameNotice -------------------------------------------------------------------
  // The shop on that page, once it is unlocked; nothing before.
  void ShowShop(int PanelIndex) override;
  // The starter offer when the curtain first opens on a display whose shop is unlocked.
  void ShowStarterPackOnce();
  void ShowNotification(const std::string& text) override { ShowInGameNotification(text); }

 protected:
  void Start() override;

 private:
  struct Chain;

  platform::Routine OpenCurtain();
  platform::Routine WaitForRoomThenSetUp();
  void ShowLoginRewardOnce();
  void RunCallbackAction();
  void ChangeRoom(int house, int room);
  void OnDoneTaskFinishFly(std::shared_ptr<Chain> chain);
  // Ends the running chain: nothing more is granted, the blocker goes down.
  void EndChain(const std::string& why);
  ItemDecoController* FindDoneTaskSlot() const;
  DecoController* deco() const;
  ITaskFinishPanels* panels() const;
  void Play(const platform::WeakRef<platform::Animator>& animator, const char* state);

  std::shared_ptr<Chain> chain_;
  platform::WeakRef<platform::GameObject> loginReward_;
  // Panels opened over the room by the room view; the stack of the panel convention takes them
  // over once the home scene's panels come.
  platform::PartPlug boardPlug_;
  platform::PartPlug shellPlug_;
  platform::PartPlug screenPlug_;
  platform::PartPlug noticePlug_;
};

}  // namespace shell
}  // namespace lumidell
