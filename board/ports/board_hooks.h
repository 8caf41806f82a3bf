#pragma once
// What board items ask of the task panel and the tutorial driver, which live in higher layers.
// Each part plugs its own implementation in when it exists; until then nothing happens.

#include <string>

#include "core/data/ingame_item_data.h"
#include "platform/engine/geometry.h"

namespace lumidell {

namespace platform {
class World;
}

class ITaskNotification {
 public:
  virtual ~ITaskNotification() = default;
  // The task panel shows its notification dots when some task can be finished.
  virtual void CheckNotification() = 0;
};

class IBoardTutorial {
 public:
  virtual ~IBoardTutorial() = default;
  // Hides the passive hint hand when it is shown.
  virtual void DeAcvitePassiveHand() = 0;
  // After a merge (with its result) or a producer tap (with none).
  virtual void ReCheckMergeTut(const ItemRef& iid) = 0;
  // The hints below are the tutorial's own business; a driver that has none keeps these.
  // An item was placed on the main board, or the merge-chain list opened: the first-merge
  // lesson looks again.
  virtual void CheckFirstMergeTutorial() {}
  // The passive hand over a producer that still has stock.
  virtual void AcvitePassiveHand(platform::Vec3 /*worldPosition*/, const std::string& /*instanceID*/) {}
  // A full board: a hand moves from an item's slot to the inventory button.
  virtual void DoPassiveInventoryTutorial(platform::Vec3 /*from*/, platform::Vec3 /*to*/) {}
};

class NoTaskNotification final : public ITaskNotification {
 public:
  void CheckNotification() override {}
};

class NoBoardTutorial final : public IBoardTutorial {
 public:
  void DeAcvitePassiveHand() override {}
  void ReCheckMergeTut(const ItemRef&) override {}
};

// What a board is built with when the tutorial driver comes and goes with its scene: every call
// goes to the driver plugged in the world's parts as IBoardTutorial, and does nothing while none
// is (the event scenes, a scene being torn down).
class PluggedBoardTutorial final : public IBoardTutorial {
 public:
  explicit PluggedBoardTutorial(const platform::World& world) : world_(world) {}
  void DeAcvitePassiveHand() override;
  void ReCheckMergeTut(const ItemRef& iid) override;
  void CheckFirstMergeTutorial() override;
  void AcvitePassiveHand(platform::Vec3 worldPosition, const std::string& instanceID) override;
  void DoPassiveInventoryTutorial(platform::Vec3 from, platform::Vec3 to) override;

 private:
  IBoardTutorial* Driver() const;
  const platform::World& world_;
};

}  // namespace lumidell
