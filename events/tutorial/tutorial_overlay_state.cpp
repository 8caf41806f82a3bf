/*
 * Lends board slots to an overlay by reparenting them, and returns them later using the parent and
 * sibling index noted at the lift. A separate scan of the world names the step on screen: it
 * counts live simple tutorials and stories before it looks at the caller's overlay, so two of them
 * give "several" even when that overlay is null.
 */
#include "events/tutorial/tutorial_overlay_state.h"

#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "platform/engine/world.h"

namespace lumidell::events {

using platform::GameObject;

void DrillSlots::Lift(GameObject& slot, GameObject& overlay) {
  GameObject* home = slot.parent();
  if (!home) return;
  // The index is read before the move, because reparenting gives the slot a new one.
  lifted_.push_back({slot, *home, slot.GetSiblingIndex()});
  (void)slot.SetParent(&overlay, true);
}

void DrillSlots::PutBack() {
  for (const Lifted& lifted : lifted_) {
    GameObject* slot = lifted.slot.get();
    GameObject* home = lifted.home.get();
    if (!slot || !home) continue;
    (void)slot->SetParent(home, true);
    slot->SetSiblingIndex(lifted.index);
  }
  lifted_.clear();
}

std::string ShownTutorialStep(const platform::World& world, const GameObject* overlay, const std::string& step) {
  int live = 0;
  for (const SimpleTutorial* simple : world.FindObjectsOfType<SimpleTutorial>()) {
    if (!simple->isBeingDestroyed()) ++live;
  }
  for (const ConversationStoryController* story : world.FindObjectsOfType<ConversationStoryController>()) {
    if (!story->isBeingDestroyed() && !story->ended()) ++live;
  }
  if (live > 1) return "several";
  if (!overlay) return "none";
  // A core-loop picture carries neither component, so it is not counted above and both tests here
  // let it through to `step`.
  const auto* simple = overlay->GetComponent<SimpleTutorial>();
  const auto* story = overlay->GetComponent<ConversationStoryController>();
  if ((simple && simple->isBeingDestroyed()) || (story && (story->isBeingDestroyed() || story->ended()))) {
    return "none";
  }
  return step;
}

}  // namespace lumidell::events
