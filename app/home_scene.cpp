#include "app/home_scene.h"

#include "core/services/cloud_service_controller.h"
#include "decoration/rooms/room_builder.h"
#include "platform/base/log.h"
#include "platform/engine/scene.h"

namespace lumidell::app {

void BuildHomeRoom(platform::Scene& scene, const platform::IAssetSource& packaged, IFileStorage& storage) {
  CloudServiceController* cloud = CloudServiceController::Instance(scene.world());
  if (!cloud) {
    platform::Log::Error("GamePlay: no cloud services for the decoration texts; the room view is left out");
    return;
  }
  (void)BuildRoomView(scene, DecoControllerServices{.texts = *cloud, .packaged = &packaged, .storage = &storage});
}

}  // namespace lumidell::app
