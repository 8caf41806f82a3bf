/*
 * Ties the home screen's event button to the limited-time event. A tap lets the event manager
 * choose between entering the event scene and showing the panel, while each clock tick advances
 * the event and rewrites the countdown. The component holds the display and panel by weak
 * reference and checks them before use.
 */
#include "events/home/home_event.h"

#include "events/event_data/event_data_manager.h"
#include "events/panels/event_panel_parts.h"
#include "events/panels/panel_event_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "shell/home/ui_controller.h"

namespace lumidell::events {

namespace {
constexpr int kEventPanelSortingOrder = 24;
}

void HomeEventButton::Start() {
  event_panels::Subscribe(world(), *this, true);
  // Ticks once by hand, so the countdown text is filled at once instead of at the clock's next
  // tick.
  OnTick();
}

void HomeEventButton::OnDisable() { event_panels::Subscribe(world(), *this, false); }

void HomeEventButton::OnTick() {
  EventDataManager* manager = EventDataManager::Instance(world());
  shell::UIController* home = display.get();
  if (!manager || !home) return;
  GameEventDataController& event = manager->GameEvent();
  // Ticked before its text is read, so the display gets the state after this tick.
  event.OnTick();
  home->UpdateEventTextTime(event.CountdownText());
}

void HomeEventButton::OnBtnPlayEventClick() {
  EventDataManager* manager = EventDataManager::Instance(world());
  if (!manager) return;
  if (manager->OnBtnPlayEventClick() == EventButtonAction::EnterEventScene) {
    event_panels::EnterEventScene(world());
    return;
  }
  // Every answer other than EnterEventScene ends here, with the panel.
  if (PanelEventController* shown = panel.get()) shown->OnShow();
}

PanelEventController& PlaceHomeEvent(platform::World& world, shell::UIController& display) {
  platform::GameObject& layer = platform::CreateCanvasRoot(world, "EventPanel", kEventPanelSortingOrder);
  PanelEventController& panel = BuildPanelEvent(layer);
  panel.display = display;
  auto& button = layer.AddComponent<HomeEventButton>();
  button.display = display;
  button.panel = panel;
  if (platform::GameObject* go = display.goBtnEvent.get()) {
    if (auto* press = go->GetComponent<platform::Button>()) {
      press->onClick.Add(button, [&button] { button.OnBtnPlayEventClick(); });
    }
  }
  return panel;
}

}  // namespace lumidell::events
