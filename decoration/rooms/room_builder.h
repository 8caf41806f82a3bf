#pragma once
// Builds the room view and its rooms from our own formats. A room comes from the layout a room
// bundle carries (backdrop, slots with their places, sizes and draw order, the flags of each
// slot) and the bundle's pictures; everything a slot needs on screen (its picture, wipe, change
// and lock buttons, unlock card and style picker) is made here and bound to the slot's handlers
// by role: the slot's tap, its change button, the picker's three style cells, its confirm and its
// close. A layout names no handler, so a bundle can never reach one the game does not offer.

#include <string>

#include "decoration/rooms/deco_controller.h"

namespace lumidell {

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

class DecoRoomController;
class LoadedBundle;
struct RoomLayout;

// The reward flyers' layer of the room view, "FlyerLayer" on its canvas: over the home display's
// layer and under its panels.
inline constexpr int kFlyerSortingOrder = 15;

// The room of `layout` under `canvas`, with every slot set up for DecoRoomController::SetUpData.
DecoRoomController& BuildRoom(platform::GameObject& canvas, const std::string& objectName, const RoomLayout& layout,
                              const LoadedBundle& bundle);

// The room view of the home scene: its canvas "Canvas" (drawn under the board and the display),
// the flyers' layer "FlyerLayer", the change-furniture control "ChangeFuniture" and panel
// "goPanelChangeFurniture", and the controller on "DecoController", which shows the saved room
// when it starts.
DecoController& BuildRoomView(platform::Scene& scene, DecoControllerServices services);

}  // namespace lumidell
