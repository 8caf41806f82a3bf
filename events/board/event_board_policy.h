#pragma once
// The rules the event board plays by where they part from the main board's: bubbles drop only
// once the run's bubble task is done (read from the record, so it holds across a restart), the
// first drops come from the run's own lists, rewards wait in the run's queue, sealed-to-free
// items open next to a merge and stay put, and ovens produce once baked. Energy, the bubble
// table and the main task line (the bubble chance, the first producer's stock) stay the main
// game's.

#include <functional>
#include <string>

#include "board/model/board_policy.h"

namespace lumidell {

class BaseEventDataController;

class EventBoardPolicy final : public BoardPolicy {
 public:
  // The main game's answers the event board shares.
  struct MainFacts {
    std::function<bool(const std::string&)> taskWants;
    std::function<bool(const std::string&)> isDoneTask;
    const DoubleBubbleConfig* bubbles = nullptr;
  };
  static constexpr const char* kBubbleGateTask = "1_6_3";

  // `event` must outlive the policy.
  EventBoardPolicy(BaseEventDataController& event, MainFacts main) : event_(event), main_(std::move(main)) {}

  bool MergeMayDropBubble() const override;
  bool TaskWants(const std::string& id) const override { return main_.taskWants && main_.taskWants(id); }
  bool FirstProducerTaskDone() const override {
    return main_.isDoneTask && main_.isDoneTask(MainBoardPolicy::kFirstProducerTask);
  }
  std::string NextFirstDrop(const std::string& root) override;
  const DoubleBubbleConfig& BubbleConfig() const override;
  // The event board has no inventory.
  int InventorySlots() const override { return 0; }

  bool CanSwap(ITEM_STATUS status) const override {
    return status != ITEM_STATUS::SEAL_TO_NONE && BoardPolicy::CanSwap(status);
  }
  bool CanMergeOnto(ITEM_STATUS status) const override {
    return status != ITEM_STATUS::SEAL_TO_NONE && BoardPolicy::CanMergeOnto(status);
  }
  bool OpensSealToNone() const override { return true; }
  bool ProducesOnceOpen(ItemKind kind) const override { return kind.IsChest() || kind.IsOven(); }
  bool OpensOneAtATime(ItemKind kind) const override { return kind.IsChest(); }
  bool AddToQueue(const ItemRef& record) override;
  const ItemType8Config* RecipeConfig(const std::string& id) const override;

 private:
  BaseEventDataController& event_;
  MainFacts main_;
};

}  // namespace lumidell
