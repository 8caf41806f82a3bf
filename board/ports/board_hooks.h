#pragma once
// What board items ask of the task panel and the tutorial driver, which live in higher layers.
// Each part plugs its own implementation in when it exists; until then nothing happens.

#include "core/data/ingame_item_data.h"

namespace lumidell {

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
  // The merge-chain list has just opened; one tutorial step explains it.
  virtual void CheckFirstMergeTutorial() {}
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

}  // namespace lumidell
