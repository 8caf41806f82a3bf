#pragma once
// The heads-up display of an event scene: the counters of the base display, the event level
// counter, the event's own rewards, the battle-pass rewards, and the way back home.
//
// It starts behind a fixed curtain: closed at once, opened a second later, switched off a second
// after that, when the scene's tutorial check runs. Rewards follow the base display with the
// event's differences: 1023 and 1123 are event EXP and fly to the event level counter, and board
// items go to the event's reward queue. A battle-pass reward pays coins and gems by its value,
// only 1123 as event EXP, and sends every other id (1023 too) to the home board's queue, flying
// to the back button. As on the home display, a reward is granted before the call returns.
//
// The current event is the one the event manager names (EventDataManager), else the
// limited-time event.

#include <functional>
#include <memory>
#include <string>

#include "board/ports/board_display.h"
#include "core/data/key_value.h"
#include "events/event_data/event_ports.h"
#include "platform/engine/routine.h"
#include "shell/hud/ui_main_controller.h"
#include "shell/shop/event_shop.h"

namespace lumidell {

namespace platform {
class SkeletonAnimation;
}

class BaseEventDataController;
class BattlePassController;
enum class BPRewardKind;
class PanelLevelEventController;
namespace shell {
class BuyEnergyController;
}
class TaskEventPanelController;

// It is also the event board's IBoardDisplay: the board's bursts, energy countdown and queue
// button anchor.
class UIEventController final : public UIMainController, public IBoardDisplay {
 public:
  static constexpr int kEventExpChain = 1023;
  static constexpr int kEventExpChainBP = 1123;
  static constexpr double kCurtainTextDelay = 0.65;  // real time
  static constexpr double kCurtainWait = 1.0;        // scaled time, twice
  static constexpr const char* kHomeScene = "GamePlay";

  explicit UIEventController(HudServices services);
  ~UIEventController() override;

  // The display of the current event scene; null while none is started.
  static UIEventController* Instance(const platform::World& world);

  // --- placed in the scene ---------------------------------------------------------------------
  platform::WeakRef<platform::Text> txtEventLevel;
  platform::WeakRef<PanelLevelEventController> PanelLevelEvent;
  platform::WeakRef<TaskEventPanelController> TaskEventPanel;
  platform::WeakRef<platform::SkeletonAnimation> sgRideau;
  platform::WeakRef<platform::GameObject> goTextLoading;
  platform::WeakRef<platform::GameObject> BackgroundLoading;  // may be absent
  platform::WeakRef<platform::GameObject> goBtnBack;
  // The energy panel, in its event form (the video is the event's placement).
  platform::WeakRef<shell::BuyEnergyController> buyEnergy;
  // The season pass's button, in the season scene only: its red dot follows the level text.
  platform::WeakRef<BattlePassController> battlePass;
  // The scene's event tutorial check, run once the curtain is off; nothing until it is set.
  std::function<void()> CheckEventTutorial;

  // The event the display shows: the event manager's current one, else the limited-time event;
  // null without an event manager.
  BaseEventDataController* Event() const;

  void SetUpUI();
  void SetTextLevelEvent() override;
  void ShowRideau(bool showBackgroundLoading);
  void HideRideau();

  // --- rewards -------------------------------------------------------------------------------
  // The flights of a finished task's rewards, paid by the event data before its save; the gems
  // and the energy are reported as earned by the event. Nothing for task types 4 and 5.
  void SpawnTaskReward(const GameTask& gameTask) override;
  void ShowTaskReward(const GameTask& task) override { SpawnTaskReward(task); }
  platform::Status SpawnReward(const std::string& rewardID, const platform::GameObject& spawnPosition,
                               bool ajustSpawnPos) override;
  // The event board shows its queue.
  void SpawnRewardInQueue() override;
  // One battle-pass reward, one icon. Refused (logged, nothing granted) for an id that is not
  // three numbers, a value that is not a whole number, or a level its table does not cover.
  platform::Status SpawnBPReward(const KeyValue& kv, const platform::GameObject* spawnPosition, bool ajustSpawnPos);
  // The icon of a battle-pass reward already paid (by the pass, or by SpawnBPReward): to the
  // counter it went to, to the event level for event EXP, to the season board's queue for a
  // season item, to the back button for an item that waits on the home board.
  void FlyBPReward(const std::string& rewardID, BPRewardKind kind, const platform::GameObject* spawnPosition,
                   bool ajustSpawnPos);

  // --- IBoardDisplay ---------------------------------------------------------------------------
  void SpawnRewardCoin(int value, platform::GameObject& from, bool ajustSpawnPos) override {
    UIMainController::SpawnRewardCoin(value, from, ajustSpawnPos);
  }
  void SpawnRewardGem(int value, platform::GameObject& from, bool ajustSpawnPos) override {
    UIMainController::SpawnRewardGem(value, from, ajustSpawnPos);
  }
  void SpawnRewardEnergy(int value, platform::GameObject& from, bool ajustSpawnPos) override {
    UIMainController::SpawnRewardEnergy(value, from, ajustSpawnPos);
  }
  void SpawnRewardEXP(int value, platform::GameObject& from, bool ajustSpawnPos) override {
    UIMainController::SpawnRewardEXP(value, from, ajustSpawnPos);
  }
  using UIMainController::SpawnRewardCoin;
  using UIMainController::SpawnRewardEnergy;
  using UIMainController::SpawnRewardEXP;
  using UIMainController::SpawnRewardGem;
  // The energy counter's "+" and a producer with the energy bar empty.
  void ShowBuyEnergy() override;
  // The event shop on that page ("1" items and packs, "2" coins, "3" gems), when the scene has one.
  // The panels shared with the home screen (the energy panel) ask for the home shop's coin and gem
  // pages, 5 and 6: they are the event shop's 2 and 3.
  void ShowShop(int panel) override {
    if (shell::UIShop* window = shop.get()) window->OnShow(panel == 5 ? 2 : panel == 6 ? 3 : panel);
  }
  platform::WeakRef<shell::UIShop> shop;
  void UpdateTextEnergyCountTime(bool active, const std::string& text) override {
    UIMainController::UpdateTextEnergyCountTime(active, text);
  }
  void CheckShopNotification() override {}
  platform::GameObject* QueueAnchor() override { return tfInQueue.get(); }

  // --- buttons -------------------------------------------------------------------------------
  void OnBtnLevelEventClick();
  void OnBtnTaskEventClick();
  // Back to "GamePlay" without a save of its own; the limited-time event's countdown is put on
  // the clock again and the board's flying drops go back to the pool.
  void OnBtnBackEventClick();

 protected:
  void Start() override;

 private:
  platform::Routine StartSequence();
  // The flight of a reward already granted.
  void FlyGranted(const std::string& rewardID, const platform::GameObject& spawnPosition, bool ajustSpawnPos);

  platform::PartPlug boardPlug_;
};

// The display's half of the event scene, put on the event board's object: what the event data
// tells the board for the display (the level counter, a finished task's icons) reaches the
// display while it lives; the board's own operations are not answered here.
class EventDisplayLink final : public platform::Component, public IEventScene {
 public:
  explicit EventDisplayLink(UIEventController& display) : display_(display) {}
  bool IsBoardBuilt() const override { return false; }
  void DestroyItem(const ItemRef&) override {}
  void CheckItemOnBoardTaskSoon() override {}
  void InitInQueueItem() override {}
  void PlaySound(std::string_view) override {}
  void SetTextLevelEvent() override {
    if (UIEventController* d = display_.get()) d->SetTextLevelEvent();
  }
  void ShowTaskReward(const GameTask& task) override {
    if (UIEventController* d = display_.get()) d->ShowTaskReward(task);
  }

 private:
  platform::WeakRef<UIEventController> display_;
};

}  // namespace lumidell
