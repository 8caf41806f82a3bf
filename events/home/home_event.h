#pragma once
// The limited-time event on the home screen: the event button of the home display enters the
// running event or opens the event panel, and the button's countdown follows the run on the
// game clock ("71:59:59", the translation of "txt_finish" once it is over, hidden without a
// run). The locked twin of the button stays as the home display made it.
//
//   PanelEventController& panel = events::PlaceHomeEvent(scene.world(), display);
//

#include "core/time/timer.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class PanelEventController;
namespace platform {
class World;
}
namespace shell {
class UIController;
}

namespace events {

class HomeEventButton final : public platform::Component, public ITimer {
 public:
  platform::WeakRef<shell::UIController> display;
  platform::WeakRef<PanelEventController> panel;

  void OnBtnPlayEventClick();
  void OnTick() override;
  void OnAddTime(int) override {}

 protected:
  void Start() override;
  void OnDisable() override;
};

// The event panel on a layer of its own and the button's handler and countdown.
PanelEventController& PlaceHomeEvent(platform::World& world, shell::UIController& display);

}  // namespace events
}  // namespace lumidell
