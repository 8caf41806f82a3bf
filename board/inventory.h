#pragma once
// The inventory keeps board items off the main board: the player drags an item onto the
// inventory button to store it, taps the button to open the panel, taps a cell to take the item
// back out, and buys further slots with coins. The stored records are the save's inventory list
// and the slot count its `InventorySlot`; both belong to the data controller.
//
// While an item is stored its recharge clocks stand still: taking it out moves its stamps on
// by the time it spent stored.

#include <string>
#include <vector>

#include "core/data/ingame_item_data.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/event_handlers.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Text;
}  // namespace platform

class BoardController;
class IGameAnalytics;
class InventoryPanelController;

// A cell of the panel (and a drop cell of the merge-chain list): an item icon with an optional
// cobweb over it.
class InventoryItemController : public platform::Component {
 public:
  ItemRef iid;
  platform::WeakRef<platform::GameObject> Cobweeb;  // may be absent
  // The panel whose cell this is; absent for the chain list's drop cells.
  platform::WeakRef<InventoryPanelController> panel;

  virtual void SetUpData(const std::string& IDItem);
  void SetUpData(const std::string& IDItem, bool showCobweeb);
  void SetUpData(const ItemRef& record);
  virtual void OnItemClick();
  void OnBtnInfoClick();
};

// The last cell: the price of the next slot.
class InventoryItemBuySlotController final : public InventoryItemController {
 public:
  platform::WeakRef<platform::Text> txtCost;

  // Here the text is the price, not an item id.
  void SetUpData(const std::string& Cost) override;
  void OnItemClick() override;
};

class InventoryPanelController final : public platform::Component {
 public:
  static constexpr int kMaxSlots = 32;

  InventoryPanelController(BoardController& board, IGameAnalytics& analytics);
  ~InventoryPanelController() override;

  platform::WeakRef<platform::GameObject> BtnInventory;
  TemplateRef pfItemInventory;
  TemplateRef pfItemInventoryEmpty;
  TemplateRef pfItemInventoryBuySlot;
  platform::WeakRef<platform::GameObject> TaskContent;
  std::vector<platform::WeakRef<InventoryItemController>> inventoryItemControllers;
  int BuySlotCost = 0;
  platform::WeakRef<platform::Animator> animator;

  void OnShow();
  void SetUpData();
  // True when the item went back onto the board.
  bool OnItemClick(const ItemRef& iid);
  void OnBuySlot();
  void OnHide();

  BoardController* board() const { return board_.get(); }

 private:
  InventoryItemController* AddCell(const TemplateRef& prefab, const std::string& name);

  platform::WeakRef<BoardController> board_;
  IGameAnalytics& analytics_;
};

// The inventory button: a drop zone for dragged board items and the panel's opener.
class InventoryHolder final : public platform::Component,
                              public platform::IDropHandler,
                              public platform::IPointerClickHandler {
 public:
  static constexpr double kEffectSeconds = 0.5;

  explicit InventoryHolder(BoardController& board);

  platform::WeakRef<InventoryPanelController> ipc;
  platform::WeakRef<platform::GameObject> effect;

  void OnDrop(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  BoardController* board() const { return BoardController_.get(); }

 private:
  platform::WeakRef<BoardController> BoardController_;
};

}  // namespace lumidell
