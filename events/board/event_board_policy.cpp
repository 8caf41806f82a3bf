/*
 * Answers the event board's rule questions from the event's record and lists, using an empty
 * bubble table when the main game supplies none.
 */
#include "events/board/event_board_policy.h"

#include "events/event_data/base_event_data_controller.h"

namespace lumidell {

bool EventBoardPolicy::MergeMayDropBubble() const { return event_.GetIsTaskComplete(kBubbleGateTask); }

// Takes the drop out of the record's list, so asking twice differs: with {a, b} the calls give a,
// then b, then "".
std::string EventBoardPolicy::NextFirstDrop(const std::string& root) {
  GameDataEvent* record = event_.Record();
  if (!record) return "";
  for (InitItemIDs& entry : record->ListInitItemIDs) {
    if (entry.ItemIDRoots != root) continue;
    if (entry.DropIDs.empty()) return "";
    std::string id = entry.DropIDs.front();
    entry.DropIDs.erase(entry.DropIDs.begin());
    return id;
  }
  return "";
}

const DoubleBubbleConfig& EventBoardPolicy::BubbleConfig() const {
  static const DoubleBubbleConfig kNone;
  return main_.bubbles ? *main_.bubbles : kNone;
}

const ItemType8Config* EventBoardPolicy::RecipeConfig(const std::string& id) const { return event_.GetType8Config(id); }

bool EventBoardPolicy::AddToQueue(const ItemRef& record) {
  event_.AddItemInQueue(record, true);
  return true;
}

}  // namespace lumidell
