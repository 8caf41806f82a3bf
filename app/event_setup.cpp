/*
 * Brings up the event data manager in a World that has none yet. It gathers the player data, the
 * game clock and the cloud services from the World, and gives up with a log line if one is
 * missing. Repeated calls are harmless, since an existing manager ends the call at once.
 */
#include "app/event_setup.h"

#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "events/event_data/cloud_event_texts.h"
#include "events/event_data/event_data_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::app {

EventDataParts::EventDataParts() = default;
// Defined here because the header only declares CloudEventTexts, and unique_ptr needs the complete
// type to delete it.
EventDataParts::~EventDataParts() = default;

void KeepEventData(platform::World& world, EventDataParts& parts, ITaskTracking& tracking, platform::IRandom& random,
                   platform::IGuidSource& guids, const ITranslations& translations) {
  if (EventDataManager::Instance(world)) return;
  DataController* data = DataController::Instance(world);
  GlobalTimer* clock = GlobalTimer::Instance(world);
  CloudServiceController* cloud = CloudServiceController::Instance(world);
  if (!data || !data->HasLoadedData() || !clock || !cloud) {
    platform::Log::Error("The event data has no player, game clock or cloud services; the event stays closed");
    return;
  }
  // Kept in `parts` and not in a local, since the manager works with this object after the call
  // returns.
  if (!parts.texts) parts.texts = std::make_unique<CloudEventTexts>(*cloud);
  world.CreateGameObject("EventDataManager")
      .AddComponent<EventDataManager>(
          EventDataServices{data->GetGameData(), *data, *parts.texts, *clock, *cloud, tracking, random, guids},
          translations);
}

}  // namespace lumidell::app
