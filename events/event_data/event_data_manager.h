#pragma once
// The keeper of the event data for the whole run: the first manager (brought by the scene
// "GamePlay") is kept across scene changes; a later copy destroys its own object and touches
// nothing. It owns the limited-time event's controller and the season event's, and names the
// event the player entered last, through which the event scenes, panels and shop reach the
// current event. The controllers are plain models owned by the manager (they live as long as
// the manager); on start they bind their saved records and subscribe to the game clock, and the
// season's asks for the server time.

#include <memory>

#include "events/event_data/game_event_data_controller.h"
#include "events/event_data/game_season_event_data_controller.h"
#include "events/event_data/global_season_clock.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

class EventDataManager final : public platform::Component {
 public:
  // The services must outlive the manager.
  // The season's clock is the world's game clock, found when the manager starts.
  EventDataManager(EventDataServices services, const ITranslations& translations);
  // The season's clock is `seasonClock`, which must outlive the manager.
  EventDataManager(EventDataServices services, const ITranslations& translations, ISeasonClock& seasonClock);

  // The kept manager of `world`; nullptr before one starts and once it is being destroyed.
  static EventDataManager* Instance(const platform::World& world);

  void Start() override;

  GameEventDataController& GameEvent() { return *gameEvent_; }
  GameSeasonEventDataController& SeasonEvent() { return *seasonEvent_; }
  // The event the player entered last; null until one is entered.
  BaseEventDataController* CurrentEventDataController() const { return current_; }
  void SetCurrentEventDataController(BaseEventDataController* bedc) { current_ = bedc; }

  // The event button of the home display: the limited-time event becomes the current one.
  EventButtonAction OnBtnPlayEventClick();
  // The season button, once it leads into the season: the season event becomes the current one.
  SeasonButtonAction OnBtnPlaySeasonEventClick();

 private:
  GlobalSeasonClock ownClock_;
  bool ownsClock_ = true;
  std::unique_ptr<GameEventDataController> gameEvent_;
  std::unique_ptr<GameSeasonEventDataController> seasonEvent_;
  BaseEventDataController* current_ = nullptr;
  platform::KeptInstance<EventDataManager, platform::KeepRule::FirstWins> instance_;
};

}  // namespace lumidell
