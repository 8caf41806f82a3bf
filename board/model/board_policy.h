#pragma once
// Where the main board and an event board play by different rules, the board model asks its
// policy. The main board's policy is the default; an event board brings its own (its task
// line for the bubble gate and the task marks, its first-drop lists, the sealed-to-free items,
// the ovens that produce once baked).

#include <functional>
#include <string>
#include <vector>

#include "core/data/double_bubble_config.h"
#include "core/data/ingame_item_data.h"
#include "core/data/init_item_ids.h"
#include "core/data/item_kind.h"
#include "core/data/item_status.h"
#include "core/data/item_type8_config.h"

namespace lumidell {

class BoardPolicy {
 public:
  virtual ~BoardPolicy() = default;

  // A merge may drop a bubbled copy of its result.
  virtual bool MergeMayDropBubble() const = 0;
  // A current task asks for this id (the bubble chance and the task marks depend on it).
  virtual bool TaskWants(const std::string& id) const = 0;
  // The first producer task is done: a step producer made from ordinary items starts with a
  // full stack instead of two drops.
  virtual bool FirstProducerTaskDone() const = 0;
  // The next scripted first drop for a producer root ("chain_type"), taken off its list; ""
  // when there is none.
  virtual std::string NextFirstDrop(const std::string& root) = 0;
  virtual const DoubleBubbleConfig& BubbleConfig() const = 0;
  // The inventory's size.
  virtual int InventorySlots() const = 0;

  // A dropped item may push an occupant of this status away.
  virtual bool CanSwap(ITEM_STATUS status) const {
    return status != ITEM_STATUS::COBWEBBED && status != ITEM_STATUS::SEAL_CARTON;
  }
  // An item of this status may be merged onto.
  virtual bool CanMergeOnto(ITEM_STATUS status) const {
    return status == ITEM_STATUS::NONE || status == ITEM_STATUS::COBWEBBED;
  }
  // A merge next to a sealed-to-free item frees it (event boards).
  virtual bool OpensSealToNone() const { return false; }
  // A tap on the selected, opened item produces.
  virtual bool ProducesOnceOpen(ItemKind kind) const { return kind.IsChest(); }
  // Opens one at a time, named by the save's opening record.
  virtual bool OpensOneAtATime(ItemKind kind) const { return kind.IsChest(); }
  // The recipe configuration of a container id; null when the board has none (the main board).
  virtual const ItemType8Config* RecipeConfig(const std::string& /*id*/) const { return nullptr; }
  // Puts a record in this board's reward queue itself (and shows it there); false leaves the
  // queue to the model.
  virtual bool AddToQueue(const ItemRef&) { return false; }
  // Writes the opening record ("" for none) itself, so whoever shows the chests hears of it;
  // false leaves the write to the model.
  virtual bool SetOpeningChest(const std::string&) { return false; }
};

// The main board: the game's task line, bubble flag and first-drop lists, handed in as
// questions so the model needs nothing of the data controller.
class MainBoardPolicy : public BoardPolicy {
 public:
  struct Facts {
    std::function<bool()> canDropBubble;
    std::function<bool(const std::string&)> taskWants;
    std::function<bool(const std::string&)> isDoneTask;
    std::function<int()> inventorySlots;
    // Puts a record in the reward queue and refreshes its button; without it the model adds
    // it to the save's queue itself.
    std::function<void(const ItemRef&)> addToQueue;
    // Names the opening chest ("" for none) where the game keeps it; without it the model
    // writes the save's record itself.
    std::function<void(const std::string&)> setOpeningChest;
    // The board's own answer for first drops; without it, the lists below are used.
    std::function<std::string(const std::string&)> nextFirstDrop;
    const DoubleBubbleConfig* bubbles = nullptr;
    // The save's first-drop lists; null when there are none.
    std::vector<InitItemIDs>* initItemIDs = nullptr;
  };
  static constexpr const char* kFirstProducerTask = "0_1_3";

  explicit MainBoardPolicy(Facts facts) : facts_(std::move(facts)) {}

  bool MergeMayDropBubble() const override { return facts_.canDropBubble && facts_.canDropBubble(); }
  bool TaskWants(const std::string& id) const override { return facts_.taskWants && facts_.taskWants(id); }
  bool FirstProducerTaskDone() const override { return facts_.isDoneTask && facts_.isDoneTask(kFirstProducerTask); }
  std::string NextFirstDrop(const std::string& root) override;
  const DoubleBubbleConfig& BubbleConfig() const override;
  bool AddToQueue(const ItemRef& record) override {
    if (!facts_.addToQueue) return false;
    facts_.addToQueue(record);
    return true;
  }
  bool SetOpeningChest(const std::string& id) override {
    if (!facts_.setOpeningChest) return false;
    facts_.setOpeningChest(id);
    return true;
  }
  int InventorySlots() const override { return facts_.inventorySlots ? facts_.inventorySlots() : 0; }

 private:
  Facts facts_;
};

}  // namespace lumidell
