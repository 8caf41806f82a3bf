#pragma once
// The home display as the "GamePlay" builder places it: the counters of the base display along
// the top, the play button at the bottom right, the task button at the bottom left, the event
// buttons at the sides, each group on its own sliding menu, and the curtain with its loading
// text over everything but the input blocker.
//
//   UIController& hud = shell::BuildHomeHud(canvas, {.data = data, .resources = catalogue, ...});

#include "shell/hud/ui_main_controller.h"

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::shell {

class UIController;

// Above the display and the panels, below the input blocker.
inline constexpr int kCurtainSortingOrder = 80;

UIController& BuildHomeHud(platform::GameObject& canvas, HudServices services);

}  // namespace lumidell::shell
