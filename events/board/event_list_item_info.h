#pragma once
// The merge-chain list of the event board: the main list, with the running event's definitions
// for event items and the ids a recipe container's slot takes; an item that recipes make shows
// the recipe view instead: the ingredients of all its recipes and the result of the first.

#include <string>
#include <vector>

#include "board/list_item_info_panel_controller.h"
#include "core/data/item_type8_config.h"

namespace lumidell {

class GameplayEventController;

class EventListItemInfoPanelController final : public ListItemInfoPanelController {
 public:
  explicit EventListItemInfoPanelController(GameplayEventController& board);

  // The parts of the plain list, hidden while the recipe view shows.
  std::vector<platform::WeakRef<platform::GameObject>> Normal;
  platform::WeakRef<platform::GameObject> Receipts;
  std::vector<platform::WeakRef<platform::Image>> Slots;
  platform::WeakRef<platform::Image> Final;
  platform::WeakRef<platform::Text> txtCakeName;
  std::vector<platform::WeakRef<platform::Text>> txtIngredientName;
  std::vector<ItemType8Receipt> receipt;

  void OnShow(const std::string& ID) override;
  void ShowListSlotItremRequired(const std::string& IDItem, int slot) override;
  void OnSelectReceipt();

 protected:
  std::shared_ptr<ItemDataBase> GetItemDataBase(const std::string& ID) override;
  std::vector<std::string> SlotItemIDs(const std::string& IDItem, int slot) override;

 private:
  void ShowNormal(bool on);
  platform::WeakRef<GameplayEventController> eventBoard_;
};

// The list pop-up over the whole canvas with its recipe view, hidden until opened; the board's
// field ListItemInfoPanelController gets it.
EventListItemInfoPanelController& BuildEventListItemInfoPanel(platform::GameObject& canvas,
                                                              GameplayEventController& board);

}  // namespace lumidell
