#include "events/event_data/event_data_manager.h"

#include "core/time/global_timer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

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
  gameEvent_->SetUpData();
  // The home display's countdown runs on the game clock.
  if (GlobalTimer* clock = GlobalTimer::Instance(world())) clock->SubcribeITimer(*gameEvent_);
}

EventButtonAction EventDataManager::OnBtnPlayEventClick() {
  current_ = gameEvent_.get();
  return gameEvent_->OnBtnPlayEventClick();
}

}  // namespace lumidell
