#pragma once
// The shell's side of the room view until the home display takes it over: the room's panels go
// on the stack of open panels, and its toasts show on the scene's notification. The curtain, the
// menus, the input blocker and the interstitial belong to the home display; here they do
// nothing, so the room shows at once. The home display plugs its own IRoomShell over this one.

#include "decoration/ports/room_shell.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::shell {

class InGameNotification;

class RoomShellPanels final : public platform::Component, public IRoomShell {
 public:
  platform::WeakRef<InGameNotification> notification;

  void ShowPanel(platform::Component& panel, int kind) override;
  void HidePanel(platform::Component& panel) override;
  void ShowRideau(bool) override {}
  void HideRideau() override {}
  void HideAllMainMenuUI(bool) override {}
  void ShowAllMainMenuUI(bool) override {}
  void ShowInGameNotification(const std::string& text) override;
  void ReleaseInputBlocker() override {}
  void ShowInterstitial(int) override {}

 protected:
  void Awake() override;

 private:
  platform::PartPlug plug_;
};

}  // namespace lumidell::shell
