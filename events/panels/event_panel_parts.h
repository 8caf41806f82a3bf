#pragma once
// What the event panels share: the current event, its clock and the reward cells.

#include <string>
#include <string_view>

#include "core/tools/template.h"

namespace lumidell {

namespace platform {
class GameObject;
class World;
}  // namespace platform

class BaseEventDataController;
class GlobalTimer;

namespace event_panels {

// The event manager's current event, else the limited-time event; null without a manager.
BaseEventDataController* CurrentEvent(const platform::World& world);
// "71:59:59": total hours (not capped at 24), minutes and seconds.
std::string TimeText(double remaining);
// A reward cell under `parent` with the id's icon and `label`, greyed when asked.
platform::GameObject* AddRewardCell(platform::World& world, const TemplateRef& cell, platform::GameObject& parent,
                                    const std::string& id, const std::string& label, bool grey);
// Changes to the event scene: the clock's ordinary list is cleared (the limited-time event's
// countdown stays on it) and the game is saved first.
void EnterEventScene(platform::World& world);
// Subscribes or unsubscribes `timer` on the world's game clock, if there is one.
template <class Timer>
void Subscribe(const platform::World& world, Timer& timer, bool on);

}  // namespace event_panels
}  // namespace lumidell

#include "core/time/global_timer.h"

template <class Timer>
void lumidell::event_panels::Subscribe(const platform::World& world, Timer& timer, bool on) {
  GlobalTimer* clock = GlobalTimer::Instance(world);
  if (!clock) return;
  if (on) {
    clock->SubcribeITimer(timer);
  } else {
    clock->UnSubcribeITimer(timer);
  }
}
