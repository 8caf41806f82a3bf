#pragma once
// The season pass on the season board: its button on the event display with the red dot, the
// pass panel (fifty levels side by side in the snap scroller, each with a free and a VIP reward),
// and the VIP panel that sells the VIP track through the store.
//
// The rules (what can be claimed, what a claim pays, the level display's values) are the pass
// model's (BattlePassDataController); these screens show them, ask for claims and fly what a claim
// paid through the event display. A claim the model refuses changes nothing; a VIP reward while
// the VIP track is locked opens the VIP panel in place of the pass panel.
//
// Names a script taps: "BattlePassButton" (the display's pass button), in the pass panel
// "goBuyBtn", "BtnLastSeason" and each level's "goFree<n>" and "goVIP<n>" (n = 1..50), in the VIP panel
// "BtnBuyVIP"; "Close" closes either panel.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/data/battle_pass_data.h"
#include "core/data/shop_pack_ids.h"
#include "events/event_data/battle_pass_data_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace platform
namespace shell {
class IPurchaseService;
class ScrollSnapController;
}  // namespace shell

class GameSeasonEventDataController;
class UIEventController;

class BattlePassPanelController;
class BattlePassBuyPanelController;

// The season being played (its pass and clock), and the store that sells the VIP track.
struct BattlePassScreenServices {
  std::function<GameSeasonEventDataController*()> season;
  shell::IPurchaseService* store = nullptr;
};

// The pass button of the season display.
class BattlePassController final : public platform::Component {
 public:
  static constexpr double kFirstCheck = 0.2;  // scaled time

  explicit BattlePassController(BattlePassScreenServices services) : services_(std::move(services)) {}

  platform::WeakRef<platform::GameObject> canvas;  // where the panels are made
  platform::WeakRef<platform::GameObject> BPNoti;
  platform::WeakRef<UIEventController> uec;

  // The red dot shows exactly when something can be claimed, this season or the last.
  void CheckBPNoti();
  // Opens the pass panel (one at a time).
  void OnClickBPBtn();
  // Opens the VIP panel.
  void OpenBuyPanel();

  // The pass of the season entered (or of the finished season, while its rewards can still be
  // claimed); none without one.
  std::optional<BattlePassDataController> Pass(bool previousSeason = false) const;
  // Seconds to the season's end on the season's clock; 0 without a season.
  std::int64_t SecondsToEnd() const;
  const BattlePassScreenServices& services() const { return services_; }
  BattlePassPanelController* Panel() const { return panel_.get(); }
  BattlePassBuyPanelController* BuyPanel() const { return buyPanel_.get(); }

 protected:
  void Start() override;

 private:
  platform::Routine FirstCheck();

  BattlePassScreenServices services_;
  platform::WeakRef<BattlePassPanelController> panel_;
  platform::WeakRef<BattlePassBuyPanelController> buyPanel_;
};

// One level of the pass panel.
class BattlePassElementController final : public platform::Component {
 public:
  platform::WeakRef<platform::GameObject> goLine;
  platform::WeakRef<platform::Text> txtLevel;
  platform::WeakRef<platform::GameObject> goLevelLight, goLevelGray;
  platform::WeakRef<platform::Button> goVIP;
  platform::WeakRef<platform::GameObject> imgVIPReward;
  platform::WeakRef<platform::Text> txtVIPReward;
  platform::WeakRef<platform::GameObject> goVIPTick, goVIPLock;
  platform::WeakRef<platform::Button> goFree;
  platform::WeakRef<platform::GameObject> imgFreeReward;
  platform::WeakRef<platform::Text> txtFreeReward;
  platform::WeakRef<platform::GameObject> goFreeTick;
  BattlePassElementData bped;
  platform::WeakRef<BattlePassPanelController> panel;

  void SetUpData(const BattlePassElementData& row);
  // 0 the free reward, 1 the VIP reward.
  void OnClickClaim(int bPType);
};

class BattlePassPanelController final : public platform::Component {
 public:
  static constexpr int MAX_BPLEVEL = BattlePassDataController::MAX_BPLEVEL;
  static constexpr double kLayoutWait = 0.1;       // real time, before the scroller is measured
  static constexpr double kCountdownEvery = 30.0;  // scaled time
  static constexpr double kBarWidth = 478.0;
  static constexpr double kBarHeight = 44.0;

  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<platform::Text> txtLevel, txtLevelProgress, txtCountDown;
  platform::WeakRef<platform::GameObject> imgProgressLevel;
  platform::WeakRef<platform::GameObject> Content;
  platform::WeakRef<platform::GameObject> goBuyBtn;
  platform::WeakRef<shell::ScrollSnapController> ssc;
  platform::WeakRef<platform::ScrollRect> scroll;
  platform::WeakRef<BattlePassController> button;
  // "BtnLastSeason": the finished season's pass while its rewards can be claimed, and back.
  platform::WeakRef<platform::GameObject> goSeasonSwitch;
  platform::WeakRef<platform::Text> txtTitle, txtSeasonSwitch;

  // The pass the panel shows: this season's, or the finished one's.
  std::optional<BattlePassDataController> Pass() const;
  bool ShowsLastSeason() const { return previousSeason_; }
  // Shows the other season's pass in place.
  void OnBtnSeasonSwitchClick();

  void UpdateDisplayExp();
  void OnClickBuyBP();
  void OnHide();
  // Claims the first level's free reward (the season tutorial's drill).
  void FreeBPTutorial();
  // "BtnInfo": the season tutorial's core-loop picture, when the scene has the tutorial.
  void OnBtnInfoClick();
  // The season's remaining time, every 30 s.
  platform::Routine CountDownBP();
  BattlePassElementController* Row(int level) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Routine BuildRows();
  void ShowSeasonTexts();
  bool closing_ = false;
  bool previousSeason_ = false;
  platform::RoutineHandle building_;
};

// The VIP panel: the store's purchase unlocks the VIP track once; the pass panel opens again.
class BattlePassBuyPanelController final : public platform::Component {
 public:
  static constexpr const char* kVipPackId = shop_packs::kSeasonPassVip;

  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<platform::Text> txtPrice;
  platform::WeakRef<BattlePassController> button;

  // Asks the store for the VIP track; nothing while a purchase is open or the track is unlocked.
  void OnBtnBuyClick();
  // The VIP track unlocked: saved with upload, this panel closes and the pass panel opens again.
  void OnFinishBuyBP();
  void OnHide();

 protected:
  void Start() override;

 private:
  bool buying_ = false;
  bool closing_ = false;
};

// The pass button in the display's row, with its red dot.
BattlePassController& BuildBattlePassButton(platform::GameObject& display, platform::GameObject& canvas,
                                            BattlePassScreenServices services);

}  // namespace lumidell
