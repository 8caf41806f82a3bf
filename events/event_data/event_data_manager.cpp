/*
 * Starts the event data once per world and routes the two event buttons. Construction only wires
 * the controllers to their services. Start claims the kept slot, attaches the clock, lets both
 * controllers set up, and subscribes them to the ticks last. A button press is answered by the
 * matching controller, which is also recorded as the current event.
 */
#include "events/event_data/event_data_manager.h"

#include "core/time/global_timer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

EventDataManager::EventDataManager(EventDataServices services, const ITranslations& translations)
    : gameEvent_(std::make_unique<GameEventDataController>(services, translations)),
      seasonEvent_(std::make_unique<GameSeasonEventDataController>(services, ownClock_)) {}

EventDataManager::EventDataManager(EventDataServices services, const ITranslations& translations,
                                   ISeasonClock& seasonClock)
    : ownsClock_(false),
      gameEvent_(std::make_unique<GameEventDataController>(services, translations)),
      seasonEvent_(std::make_unique<GameSeasonEventDataController>(services, seasonClock)) {}

EventDataManager* EventDataManager::Instance(const platform::World& world) {
  return platform::KeptInstance<EventDataManager, platform::KeepRule::FirstWins>::Of(world);
}

void EventDataManager::Start() {
  if (!instance_.Claim(*this)) {
    // A copy brought by "GamePlay" loaded again: it binds nothing and goes with its object.
    world().Destroy(gameObject());
    return;
  }
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
  GlobalTimer* clock = GlobalTimer::Instance(world());
  // Comes before the set-up below, because the season's set-up asks this clock for the server time
  // at once.
  if (ownsClock_) ownClock_.Attach(clock);
  gameEvent_->SetUpData();
  seasonEvent_->SetUpData();
  // The home display's countdown runs on the game clock.
  if (clock) {
    clock->SubcribeITimer(*gameEvent_);
    clock->SubcribeITimer(*seasonEvent_);
  }
}

SeasonButtonAction EventDataManager::OnBtnPlaySeasonEventClick() {
  const SeasonButtonAction action = seasonEvent_->OnBtnPlaySeasonEventClick();
  // Only a real entry changes the current event; NoSeason leaves the earlier one in place.
  if (action == SeasonButtonAction::EnterSeasonScene) current_ = seasonEvent_.get();
  return action;
}

EventButtonAction EventDataManager::OnBtnPlayEventClick() {
  current_ = gameEvent_.get();
  return gameEvent_->OnBtnPlayEventClick();
}

}  // namespace lumidell
