#pragma once
// The keeper of the event data for the whole run: the first manager (brought by the scene
// "GamePlay") is kept across scene changes; a later copy destroys its own object and touches
// nothing. It owns the limited-time event's controller and names the event the player entered
// last, through which the event scenes, panels and shop reach the current event. The
// controller is a plain model owned by the manager (it lives as long as the manager); on start
// it binds the saved run and subscribes to the game clock.

#include <memory>

#include "events/event_data/game_event_data_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

class EventDataManager final : public platform::Component {
 public:
  // The services must outlive the manager.
  EventDataManager(EventDataServices services, const ITranslations& translations)
      : gameEvent_(std::make_unique<GameEventDataController>(services, translations)) {}

  // The kept manager of `world`; nullptr before one starts and once it is being destroyed.
  static EventDataManager* Instance(const platform::World& world);

  void Start() override;

  GameEventDataController& GameEvent() { return *gameEvent_; }
  // The event the player entered last; null until one is entered.
  BaseEventDataController* CurrentEventDataController() const { return current_; }
  void SetCurrentEventDataController(BaseEventDataController* bedc) { current_ = bedc; }

  // The event button of the home display: the limited-time event becomes the current one.
  EventButtonAction OnBtnPlayEventClick();

 private:
  std::unique_ptr<GameEventDataController> gameEvent_;
  BaseEventDataController* current_ = nullptr;
  platform::KeptInstance<EventDataManager, platform::KeepRule::FirstWins> instance_;
};

}  // namespace lumidell
