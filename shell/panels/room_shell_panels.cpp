#include "shell/panels/room_shell_panels.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/in_game_notification.h"

namespace lumidell::shell {
namespace {

// The room's panels are not BasePanels (they live below the shell); each gets a stand-in on its
// object that the stack holds, and that goes with the panel.
BasePanel& StackEntry(platform::Component& panel) {
  platform::GameObject& object = panel.gameObject();
  if (auto* entry = object.GetComponent<BasePanel>()) return *entry;
  return object.AddComponent<BasePanel>();
}

}  // namespace

void RoomShellPanels::Awake() { plug_ = world().parts().Plug<IRoomShell>(*this); }

void RoomShellPanels::ShowPanel(platform::Component& panel, int kind) {
  StackEntry(panel).OnShow(static_cast<PanelType>(kind));
}

void RoomShellPanels::HidePanel(platform::Component& panel) { StackEntry(panel).OnHide(); }

void RoomShellPanels::ShowInGameNotification(const std::string& text) {
  if (InGameNotification* toast = notification.get()) toast->OnShow(text);
}

}  // namespace lumidell::shell
