#pragma once
// The two feedback widgets in the game's look, for the heads-up displays to place on their
// canvases. Both start switched off.

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::shell {

class InGameNotification;
class PanelInfomationController;

// The toast, a cocoa pill in the upper part of the screen; its object is named "Notification".
InGameNotification& BuildInGameNotification(platform::GameObject& canvas);

// The information pop-up, a framed card over a shade; its object is named "PanelInformation"
// and its close button closes it.
PanelInfomationController& BuildPanelInformation(platform::GameObject& canvas);

}  // namespace lumidell::shell
