#pragma once
// The event scene's display as its builder places it: the counters of the home display, the
// event level counter (which opens the event level panel), the back button home, and the fixed
// curtain of the scene's start, with the event level panel and the event task panel (opened by
// "BtnTaskEvent") placed beside it.
//
//   UIEventController& hud = events::BuildEventHud(canvas, HudServices{...});
//
// Every widget carries the name of the display's field it fills ("goBtnBack", "txtEventLevel",
// the level counter's button "BtnLevelEvent").

#include "shell/hud/ui_main_controller.h"

namespace lumidell {
class UIEventController;
}

namespace lumidell::events {

UIEventController& BuildEventHud(platform::GameObject& canvas, HudServices services);

}  // namespace lumidell::events
