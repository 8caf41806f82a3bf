/*
 * Gives the event panels shared lookups and one scene change, built on per-world services that may
 * be absent: a missing one leads to a null result or a skipped step, not a failure. The scene
 * change checks its target first, then resets the clock, then loads.
 */
#include "events/panels/event_panel_parts.h"

#include "board/display_item.h"
#include "core/app/resource_helper.h"
#include "core/app/scene_controller.h"
#include "core/time/tool_helper.h"
#include "decoration/panel_parts.h"
#include "events/event_data/event_data_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::event_panels {

namespace {
constexpr const char* kEventScene = "GamePlayEvent";
}

BaseEventDataController* CurrentEvent(const platform::World& world) {
  EventDataManager* manager = EventDataManager::Instance(world);
  if (!manager) return nullptr;
  if (BaseEventDataController* current = manager->CurrentEventDataController()) return current;
  return &manager->GameEvent();
}

std::string TimeText(double remaining) { return ToolHelper::GetTextTimeLarge(remaining, false); }

platform::GameObject* AddRewardCell(platform::World& world, const TemplateRef& cell, platform::GameObject& parent,
                                    const std::string& id, const std::string& label, bool grey) {
  if (!cell) return nullptr;
  platform::GameObject& made = cell->Instantiate(world, &parent, "Reward");
  if (auto* item = made.GetComponent<DisplayItem>()) {
    const ResourceHelper* catalogue = ResourceHelper::Instance(world);
    // Without a catalogue the cell is still made and labelled, with a default-constructed icon.
    item->SetUpData(catalogue ? catalogue->GetIconSprite(id) : IconSprite{}, label, deco_panels::kFitIcons);
    if (grey) item->SetMaterial(platform::UiMaterial::Grey);
  }
  return &made;
}

void EnterEventScene(platform::World& world) {
  // Tested before anything is touched, so an unregistered scene leaves the clock's timers as they
  // were.
  if (!world.scenes().IsRegistered(kEventScene)) {
    platform::Log::Error(std::string("There is no scene ") + kEventScene + " to enter; the home screen stays");
    return;
  }
  GlobalTimer* clock = GlobalTimer::Instance(world);
  if (clock) clock->ClearTimers();
  // Has to come after ClearTimers, which would otherwise take the event's countdown off again.
  // This puts the limited-time event back, whichever event is current.
  if (EventDataManager* manager = EventDataManager::Instance(world); manager && clock) {
    clock->SubcribeITimer(manager->GameEvent());
  }
  if (SceneController* scenes = SceneController::Instance(world)) scenes->LoadScene(kEventScene, true);
}

}  // namespace lumidell::event_panels
