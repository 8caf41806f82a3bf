#pragma once
// The heads-up display of the home scene as the "GamePlay" builder places it: the counters in a
// row of rounded pills along the top of the canvas (level with its EXP bar, energy with its
// refill countdown and buy button, coins, gems), the place of the board's queue button, and the
// full-screen input blocker above every panel.
//
//   UIMainController& hud = shell::BuildMainHud(canvas, {.data = data, .resources = catalogue, ...});
//
// Every widget carries the name of the display's field it fills. The display plugs itself into
// the world's parts when it starts and shows the record's values from then on.

#include "platform/engine/geometry.h"
#include "shell/hud/ui_main_controller.h"

namespace lumidell::platform {
class Button;
class GameObject;
}  // namespace lumidell::platform

namespace lumidell::shell {

// The widgets of a display, before a controller takes them.
struct HudWidgets {
  platform::GameObject* root = nullptr;  // stretched over the canvas, its own drawing layer
  platform::Text* txtEnergy = nullptr;
  platform::Text* txtEnergyCountTime = nullptr;
  platform::Text* txtLevel = nullptr;
  platform::Text* txtEXP = nullptr;
  platform::Text* txtGold = nullptr;
  platform::Text* txtGem = nullptr;
  platform::GameObject* goExp = nullptr;
  platform::GameObject* goEnergy = nullptr;
  platform::GameObject* goCoin = nullptr;
  platform::GameObject* goGem = nullptr;
  platform::GameObject* effCanLevelUp = nullptr;
  platform::GameObject* tfInQueue = nullptr;
  platform::Image* imgProgressBar = nullptr;
  platform::GameObject* BlockUI = nullptr;
  platform::Button* btnBuyEnergy = nullptr;
};

// The drawing order of the display among the scene's layers: above the room and the board,
// below the panels; the blocker above everything.
inline constexpr int kHudSortingOrder = 10;
inline constexpr int kBlockSortingOrder = 90;

// Builds the widgets under `canvas` (1080 x 1920 units). The icons take the catalogue's
// currency pictures.
HudWidgets BuildHudWidgets(platform::GameObject& canvas, const ResourceHelper& resources);
// Hands the widgets to a display and wires its buttons.
void BindHud(UIMainController& display, const HudWidgets& widgets);
// Both, with the base display on the root.
UIMainController& BuildMainHud(platform::GameObject& canvas, HudServices services,
                               UIMainController::Slot slot = UIMainController::Slot::Main);

}  // namespace lumidell::shell
