#pragma once
// The settings of the home scene: the panel, its download-all panel, and the gear buttons that
// open it from the home screen and from above the board.

#include "shell/panels/settings_panel.h"

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::shell {

class HomePanels;
class UIController;

// Null when the scene has no preference store.
SettingPanelController* BuildHomeSettings(platform::GameObject& canvas, platform::GameObject& boardView,
                                          UIController& hud, HomePanels& panels, SettingServices services);

}  // namespace lumidell::shell
