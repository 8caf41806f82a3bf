#pragma once
// The limited-time event's panel on the home screen, opened by the event button when no run is
// under way. One of three views shows, as the run's state gives it:
// - select: the event to play, with a confirm pop-up that starts the run and enters its scene;
// - cool-down: the time left before the next run and the gem price of skipping it (the price
//   falls with the time left; the view ticks on the game clock while shown);
// - reward: the level reached and the rewards it pays, claimed once (or Ok at level 1, which
//   pays nothing and starts no cool-down).
// The claim and Ok act once per showing however often they are pressed while the panel closes,
// and the event data pays once whatever the panel does. Hiding or leaving the scene leaves
// nothing on the game clock.

#include "core/data/player_level_data.h"
#include "core/time/timer.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace platform

class GameEventDataController;
class UIMainController;

class PanelEventController final : public platform::Component, public ITimer {
 public:
  static constexpr double kTutorialDelay = 0.4;  // real time
  static constexpr const char* kEventScene = "GamePlayEvent";

  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<platform::Animator> animatorConfirm;  // its object is the confirm pop-up
  platform::WeakRef<platform::GameObject> SelectEvent, EventCooldown, EventReward;
  platform::WeakRef<platform::Text> txtPanelConfirmDes;
  // The select view's title and description of event 1 ("txt_ev1_title", "txt_ev1_des").
  platform::WeakRef<platform::Text> txtEventName, txtEventDes;
  int CurrentSelectEventID = 0;
  platform::WeakRef<platform::Text> txtEventCoolDown;
  platform::WeakRef<platform::Text> txtGemSkipCost;
  int GemSkipCost = 0;
  platform::WeakRef<platform::Text> txtLevelEvent;
  platform::WeakRef<platform::GameObject> goNoReward;
  TemplateRef pfReward;
  platform::WeakRef<platform::GameObject> RewardContain;
  platform::WeakRef<platform::GameObject> BtnClaim, BtnOk;
  PlayerLevelData RewardData;
  // The home display that flies the claimed rewards and shows the event's countdown.
  platform::WeakRef<UIMainController> display;

  void OnShow();
  void SetUpData();
  void OnTick() override;
  void OnAddTime(int) override {}
  void OnBtnGoCLick(int EventID);
  void OnBtnConfirmYesClick();
  void OnBtnConfirmNoClick();
  void OnBtnSkipCooldownClick();
  void OnBtnClaimClick();
  void OnBtnOkClick();
  void OnHide();

 protected:
  void OnDisable() override;

 private:
  GameEventDataController* Event() const;
  void Subscribe(bool on);
  void ClearCountdown();
  bool acted_ = false;  // the claim or Ok of this showing has run
};

// The panel, hidden, on its own layer of `canvas`.
PanelEventController& BuildPanelEvent(platform::GameObject& canvas);

}  // namespace lumidell
