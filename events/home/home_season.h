#pragma once
// The season event on the home screen: the season button of the home display with the season's
// remaining time ("1d 2h 5m", also on the sale button), its locked twin, the intro pop-up shown on
// the first tap, and the toast when the server time cannot be had.
//
// Before task "0_4_1" is done the locked twin shows (its tap explains what unlocks it); after it
// the season button shows while the season's end lies ahead, and the sale button with it. Both
// hide once the season is over. The first tap opens the intro pop-up; its Play remembers
// ("is_played_ssevent") and enters the season, every later tap enters at once.
//
//   events::PlaceHomeSeason(scene.world(), display);

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Text;
class World;
}  // namespace platform
namespace shell {
class UIController;
}

class GameSeasonEventDataController;

namespace events {

// The season controller of the world's event manager; null without a manager.
GameSeasonEventDataController* SeasonEvent(const platform::World& world);
// Enters the season scene: the season becomes the current event, its record is made on the
// first entry, and the scene "GamePlaySeasonEvent100" loads after a save.
void EnterSeasonScene(platform::World& world);

// The intro pop-up, made on demand under the home display; it always opens on its start view.
class HalloweenPanelController final : public platform::Component {
 public:
  static constexpr double kCountdownEvery = 30.0;  // scaled time

  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<platform::GameObject> goPrepare;
  platform::WeakRef<platform::GameObject> goStart;
  platform::WeakRef<platform::Text> txtCountDown;

  // Remembers the intro and enters the season; the pop-up goes with the scene.
  void OnClickPlayBtn();
  void OnHide();
  // The prepare view's countdown to the season's start, every 30 s.
  platform::Routine CountDownBP();

 protected:
  void Start() override;

 private:
  bool played_ = false;
};

class HomeSeasonButton final : public platform::Component {
 public:
  static constexpr double kCountdownEvery = 30.0;  // scaled time

  platform::WeakRef<shell::UIController> display;
  // Where the intro pop-up is made.
  platform::WeakRef<platform::GameObject> popupLayer;

  // The season button: the unlock message before task "0_4_1", the intro on the first tap,
  // else the season.
  void OnBtnPlayHalloween();
  // Which of the season button and its locked twin shows, and the remaining time on the season
  // and sale buttons; both hide once the season is over.
  platform::Routine CountDownSSEvent();
  // Starts the countdown again (after a task that unlocks the season, say).
  void CountDownEndSSEvent();
  // The intro pop-up on screen; null when none is.
  HalloweenPanelController* Intro() const { return intro_.get(); }

 protected:
  void Start() override;

 private:
  void ShowButtons(bool unlocked, bool running);

  platform::WeakRef<HalloweenPanelController> intro_;
  platform::RoutineHandle countdown_;
};

// The season button's handler, its countdown and the intro pop-up's layer.
HomeSeasonButton& PlaceHomeSeason(platform::World& world, shell::UIController& display);

}  // namespace events
}  // namespace lumidell
