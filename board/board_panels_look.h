#pragma once
// How the board's side panels look, in the game's panel theme: the information bar under the
// board, the merge-chain list pop-up, the inventory button and panel with their cell templates,
// and the test-device cheat panel. Each builder makes the objects under the field names its
// controller knows, sets the controller's fields and binds the buttons to its handlers.

#include <functional>
#include <memory>

#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class BoardController;
class CheatController;
class DataController;
class IGameAnalytics;
class InfoDetailController;
class InfoDetailPolicy;
class ResourceHelper;
struct InfoDetailServices;
class InventoryHolder;
class InventoryPanelController;
class ListItemInfoPanelController;

namespace board_panels_look {

inline constexpr platform::Vec2 kBarSize{1040.0, 230.0};

// Lays its active children out in a grid, left to right and top down from its top-left corner
// (`rightToLeft`: one row, packed against its right edge instead), each child keeping its size.
class CellGrid final : public platform::Component {
 public:
  int columns = 4;
  platform::Vec2 cell{150.0, 150.0};
  platform::Vec2 spacing{12.0, 12.0};
  bool rightToLeft = false;

  void Arrange();

 protected:
  void Start() override { Arrange(); }
  void Update() override { Arrange(); }
};

// Each builder makes its controller on the panel's root object and answers it. Positions are
// canvas units from the bottom-left corner of `parent`.

// The bar of the main board, centred at `centre`.
InfoDetailController& BuildInfoDetailView(platform::GameObject& parent, BoardController& board,
                                          InfoDetailServices services, platform::Vec2 centre);
// The same bar with another board's policy (an event board's).
InfoDetailController& BuildInfoDetailView(platform::GameObject& parent, BoardController& board,
                                          InfoDetailServices services, platform::Vec2 centre,
                                          std::unique_ptr<InfoDetailPolicy> policy);
// The chain list pop-up over the whole canvas, hidden until opened.
ListItemInfoPanelController& BuildListItemInfoPanel(platform::GameObject& canvas, BoardController& board);
// The same pop-up with another board's panel component (an event board's), added by `addPanel`
// to the panel's root.
ListItemInfoPanelController& BuildListItemInfoPanel(
    platform::GameObject& canvas, BoardController& board,
    const std::function<ListItemInfoPanelController&(platform::GameObject&)>& addPanel);
// The inventory panel over the whole canvas, hidden until opened, with its cell templates.
InventoryPanelController& BuildInventoryPanel(platform::GameObject& canvas, BoardController& board,
                                              IGameAnalytics& analytics);
// The inventory button at `centre`; it opens `panel` and takes dropped items.
InventoryHolder& BuildInventoryButton(platform::GameObject& parent, BoardController& board,
                                      InventoryPanelController& panel, platform::Vec2 centre);
// The cheat section at `centre`; it shows itself only on test devices.
CheatController& BuildCheatPanel(platform::GameObject& parent, DataController& data, ResourceHelper& catalogue,
                                 platform::Vec2 centre);

// The cell templates, also used by the chain list's drop cells.
// `infoButton`: the inventory's cells have one; the chain list's drop cells do not.
TemplateRef InventoryCellTemplate(bool infoButton);
TemplateRef EmptyCellTemplate();
TemplateRef BuySlotCellTemplate();
TemplateRef ChainCellTemplate();

}  // namespace board_panels_look
}  // namespace lumidell
