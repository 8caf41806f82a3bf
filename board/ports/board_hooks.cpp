/*
 * Passes each tutorial call on to the driver registered in the world's parts at that moment. The
 * lookup is repeated for every call and its result is not kept, so a driver can appear or go
 * between two calls.
 */
#include "board/ports/board_hooks.h"

#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"

namespace lumidell {

IBoardTutorial* PluggedBoardTutorial::Driver() const {
  IBoardTutorial* driver = world_.parts().Get<IBoardTutorial>();
  // This object is an IBoardTutorial too. Were it the registered one, forwarding to it would
  // recurse without end, so it counts as none.
  return driver == this ? nullptr : driver;
}

void PluggedBoardTutorial::DeAcvitePassiveHand() {
  if (IBoardTutorial* d = Driver()) d->DeAcvitePassiveHand();
}

void PluggedBoardTutorial::ReCheckMergeTut(const ItemRef& iid) {
  if (IBoardTutorial* d = Driver()) d->ReCheckMergeTut(iid);
}

void PluggedBoardTutorial::CheckFirstMergeTutorial() {
  if (IBoardTutorial* d = Driver()) d->CheckFirstMergeTutorial();
}

void PluggedBoardTutorial::AcvitePassiveHand(platform::Vec3 worldPosition, const std::string& instanceID) {
  if (IBoardTutorial* d = Driver()) d->AcvitePassiveHand(worldPosition, instanceID);
}

void PluggedBoardTutorial::DoPassiveInventoryTutorial(platform::Vec3 from, platform::Vec3 to) {
  if (IBoardTutorial* d = Driver()) d->DoPassiveInventoryTutorial(from, to);
}

}  // namespace lumidell
