#pragma once
// What the main and the event tutorials keep of the overlay on screen: the board slots a drill
// lifts above the dim (put back under the board, in their old order, whatever ends the overlay)
// and the step a script or the bot reads off the screen.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::events {

class DrillSlots {
 public:
  // Moves `slot` under `overlay`, remembering where it came from.
  void Lift(platform::GameObject& slot, platform::GameObject& overlay);
  // Every lifted slot back under its old parent at its old place; slots already gone are skipped.
  void PutBack();
  std::size_t size() const { return lifted_.size(); }

 private:
  struct Lifted {
    platform::WeakRef<platform::GameObject> slot;
    platform::WeakRef<platform::GameObject> home;
    int index = 0;
  };
  std::vector<Lifted> lifted_;
};

// The id of the step on screen: `step` while `overlay` is alive and not ended, "none" without
// one, "several" when more than one overlay is up (a fault a test should see).
std::string ShownTutorialStep(const platform::World& world, const platform::GameObject* overlay,
                              const std::string& step);

}  // namespace lumidell::events
