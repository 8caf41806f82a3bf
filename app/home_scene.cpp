/*
 * Builds the room view from the cloud service's texts, the packaged assets and the file storage,
 * after adding a world object that carries the room's toasts. The sharing panel comes last because
 * it needs the canvas of the finished view. Without cloud services nothing is built here; without
 * a data folder or a clock only the sharing panel is left out.
 */
#include "app/home_scene.h"

#include "core/services/cloud_service_controller.h"
#include "decoration/rooms/deco_controller.h"
#include "decoration/rooms/room_builder.h"
#include "platform/base/clock.h"
#include "platform/base/data_folder.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/ui/canvas.h"
#include "shell/panels/capture_screen_shot.h"
#include "shell/panels/in_game_notification.h"
#include "shell/panels/notice_builders.h"
#include "shell/panels/room_shell_panels.h"

namespace lumidell::app {

void BuildHomeRoom(platform::Scene& scene, const platform::IAssetSource& packaged, IFileStorage& storage) {
  CloudServiceController* cloud = CloudServiceController::Instance(scene.world());
  // Tested before any object is made, so this exit leaves no half-built shell in the world. The
  // function returns nothing, so the log line is the sign of it.
  if (!cloud) {
    platform::Log::Error("GamePlay: no cloud services for the decoration texts; the room view is left out");
    return;
  }
  // Until the home display plugs its own, the room's panels and toasts go through the shell here.
  platform::World& world = scene.world();
  auto& shellSide = world.CreateGameObject("RoomShell").AddComponent<shell::RoomShellPanels>();
  shellSide.notification = shell::BuildInGameNotification(platform::CreateCanvasRoot(world, "RoomNotices", 50));
  DecoController& view =
      BuildRoomView(scene, DecoControllerServices{.texts = *cloud, .packaged = &packaged, .storage = &storage});
  // The sharing panel of the room view writes its pictures into the data folder.
  const auto* folder = world.services().Get<platform::DataFolder>();
  const auto* clock = world.services().Get<platform::ICalendarClock>();
  // The call below dereferences all three pointers, so one null is enough to skip it.
  if (folder && clock && view.Canvas) {
    (void)shell::BuildCaptureScreenShot(platform::CreateCanvasRoot(world, "Sharing", shell::kSharingSortingOrder),
                                        *view.Canvas, {folder->root(), *clock, platform::EncodePng});
  }
}

}  // namespace lumidell::app
