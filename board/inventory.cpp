/*
 * Moves items between the board and the inventory and sells further slots. A drop on the inventory
 * button checks for room and marks the dragged item; a click on the button opens the panel, which
 * rebuilds its cells from the saved records. A click on a cell goes through the panel, which takes
 * the record out of the model and spawns the item on the board, while a purchase raises the slot
 * count, charges coins and rebuilds. Objects are reached through weak references, so each handler
 * checks what it needs first and does nothing when it is gone.
 */
#include "board/inventory.h"

#include "board/board_controller.h"
#include "board/display_item.h"
#include "board/ports/board_screen.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/ports/game_analytics.h"
#include "core/ports/translations.h"
#include "core/ui/panel_protocol.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

namespace {

constexpr const char* kSpawnSound = "sfx_spawn_manual";

// Null when no display is plugged in, so callers test the result and log instead.
IBoardScreen* Screen(const platform::Component& c) { return c.world().parts().Get<IBoardScreen>(); }

}  // namespace

// --- cells ------------------------------------------------------------------------------------

void InventoryItemController::SetUpData(const std::string& IDItem) {
  auto* display = gameObject().GetComponent<DisplayItem>();
  if (!display) return;
  // Without a catalogue the cell gets an empty icon instead of keeping its previous one.
  ResourceHelper* catalogue = ResourceHelper::Instance(world());
  // The cell sets the picture's size: the pictures are drawn at any size the layout asks.
  display->SetUpData(catalogue ? catalogue->GetIconSprite(IDItem) : IconSprite{}, "", false);
}

void InventoryItemController::SetUpData(const std::string& IDItem, bool showCobweeb) {
  // The qualified name bypasses virtual dispatch: the buy-slot cell's override would treat the id
  // as a price text.
  InventoryItemController::SetUpData(IDItem);
  GameObject* cobweb = Cobweeb.get();
  if (!cobweb) return;
  cobweb->SetActive(showCobweeb);
  if (auto* display = gameObject().GetComponent<DisplayItem>()) {
    ResourceHelper* catalogue = ResourceHelper::Instance(world());
    // The default material is set explicitly when there is no cobweb, so a cell that was gray
    // before turns normal again.
    display->SetMaterial(showCobweeb && catalogue ? catalogue->GrayMaterial : platform::UiMaterial::Default);
  }
}

void InventoryItemController::SetUpData(const ItemRef& record) {
  // The record is kept even when it is null or has no ID; only the picture is then left as it was.
  iid = record;
  if (record && record->ID) InventoryItemController::SetUpData(*record->ID);
}

void InventoryItemController::OnItemClick() {
  InventoryPanelController* owner = panel.get();
  // Empty cells never receive a record, so a click on one ends here.
  if (!owner || !iid) return;
  // The cell goes only after the panel reports success; by then the panel has already tried to add
  // an empty cell in its place.
  if (owner->OnItemClick(iid)) world().Destroy(gameObject());
}

void InventoryItemController::OnBtnInfoClick() {
  ResourceHelper* catalogue = ResourceHelper::Instance(world());
  // The board is found through the catalogue and not through the panel, so this also works for
  // cells that have no panel.
  auto* board = catalogue ? dynamic_cast<BoardController*>(catalogue->BoardController.get()) : nullptr;
  if (board && iid && iid->ID) board->ShowLisItemByItemTypeID(*iid->ID);
}

void InventoryItemBuySlotController::SetUpData(const std::string& Cost) {
  if (platform::Text* text = txtCost.get()) text->SetText(Cost);
}

void InventoryItemBuySlotController::OnItemClick() {
  if (InventoryPanelController* owner = panel.get()) owner->OnBuySlot();
}

// --- the panel --------------------------------------------------------------------------------

InventoryPanelController::InventoryPanelController(BoardController& board, IGameAnalytics& analytics)
    : board_(board), analytics_(analytics) {}

InventoryPanelController::~InventoryPanelController() = default;

void InventoryPanelController::OnShow() {
  gameObject().SetActive(true);
  // Rebuilding on each opening picks up whatever was stored while the panel was closed.
  SetUpData();
}

void InventoryPanelController::OnHide() { ui::ClosePanel(gameObject(), ui::panel_close::kInventory); }

// Null when the content object or the template is missing. Otherwise the new cell is linked to
// this panel and tracked, which the slot count in SetUpData relies on.
InventoryItemController* InventoryPanelController::AddCell(const TemplateRef& prefab, const std::string& name) {
  GameObject* content = TaskContent.get();
  if (!content || !prefab) return nullptr;
  GameObject& go = prefab->Instantiate(world(), content, name);
  auto* cell = go.GetComponent<InventoryItemController>();
  if (!cell) cell = &go.AddComponent<InventoryItemController>();
  cell->panel = *this;
  inventoryItemControllers.emplace_back(*cell);
  return cell;
}

void InventoryPanelController::SetUpData() {
  for (const auto& cell : inventoryItemControllers) {
    if (InventoryItemController* c = cell.get()) world().Destroy(c->gameObject());
  }
  // Must be emptied before refilling, because its size is the number of slots drawn so far.
  inventoryItemControllers.clear();
  BoardController* b = board();
  DataController* data = b ? b->data() : nullptr;
  if (!data) return;
  GameData& game = data->GetGameData();
  for (const ItemRef& record : game.IIDInInventory) {
    if (InventoryItemController* cell = AddCell(pfItemInventory, "ItemInventory")) cell->SetUpData(record);
  }
  // Pads with empty cells up to the slot count: 3 records and 5 slots give 2 empty cells. Records
  // beyond the slot count still get their cells. The break prevents an endless loop when no cell
  // can be made.
  while (static_cast<int>(inventoryItemControllers.size()) < game.InventorySlot) {
    if (!AddCell(pfItemInventoryEmpty, "ItemInventoryEmpty")) break;
  }
  if (game.InventorySlot >= kMaxSlots) return;
  // The count of owned slots is also the zero-based index of the next price: with 5 slots, entry 5
  // prices the sixth.
  const auto index = static_cast<std::size_t>(std::max(game.InventorySlot, 0));
  if (index >= data->BuySlotInventory.size()) {
    Log::Warning("InventoryPanelController: no slot price for slot " + std::to_string(game.InventorySlot + 1) +
                 "; no slot is offered");
    return;
  }
  BuySlotCost = data->BuySlotInventory[index];
  if (InventoryItemController* cell = AddCell(pfItemInventoryBuySlot, "ItemInventoryBuySlot"))
    cell->SetUpData(std::to_string(BuySlotCost));
}

bool InventoryPanelController::OnItemClick(const ItemRef& iid) {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!iid || !model) return false;
  // A refused take returns false, so the clicked cell stays.
  if (!model->TakeFromInventory(iid).ok()) return false;
  IHolder* slot = iid->Point ? b->GetItemHolder(*iid->Point) : nullptr;
  if (!slot) return false;
  GameObject* from = BtnInventory.get();
  // The item starts from the inventory button, or directly at its board cell when there is no
  // button.
  b->SpawnItemController(iid, *slot, from ? from->position() : slot->GetPosition());
  if (InventoryItemController* cell = AddCell(pfItemInventoryEmpty, "ItemInventoryEmpty")) {
    // Before the buy-slot cell, which is the last one until every slot is bought; then last.
    const DataController* data = b->data();
    const bool buyCell = !data || data->GetGameData().InventorySlot < kMaxSlots;
    if (GameObject* content = TaskContent.get()) {
      // The clicked cell is still a child here. With 8 slots and the buy cell, the new cell makes
      // 10 children and goes to index 8, just before the buy cell at 9. With all 32 slots bought
      // there are 33 children, and it goes to 32, the end.
      cell->gameObject().SetSiblingIndex(std::max(content->childCount() - (buyCell ? 2 : 1), 0));
    }
  }
  b->PlaySound(kSpawnSound);
  return true;
}

void InventoryPanelController::OnBuySlot() {
  BoardController* b = board();
  DataController* data = b ? b->data() : nullptr;
  if (!data) return;
  GameData& game = data->GetGameData();
  if (game.InventorySlot >= kMaxSlots) return;
  // BuySlotCost is the price SetUpData last put on the buy cell, so the player is charged what was
  // shown.
  if (data->Gold() < BuySlotCost) {
    if (IBoardScreen* screen = Screen(*this)) {
      screen->ShowShop(5);
    } else {
      Log::Info("InventoryPanelController: too few coins; no display to open the shop");
    }
    return;
  }
  ++game.InventorySlot;
  data->AddGold(-BuySlotCost, true);
  LogEventSpendVirtualCurrency(analytics_, "coin", "coin_spend_inventory", BuySlotCost);
  // Comes after the charge and the report, since rebuilding replaces BuySlotCost with the price of
  // the following slot.
  SetUpData();
}

// --- the button -------------------------------------------------------------------------------

InventoryHolder::InventoryHolder(BoardController& board) : BoardController_(board) {}

void InventoryHolder::OnDrop(platform::PointerEventData& eventData) {
  BoardController* b = board();
  GameObject* dropped = eventData.pointerDrag.get();
  IItem* item = dropped ? dropped->GetComponent<IItem>() : nullptr;
  if (!b || !b->CurrentMoveItem || !item) return;
  DataController* data = b->data();
  if (!data) return;
  // Room is checked before the item's status, so a full inventory shows its message for any
  // dropped item.
  if (!data->CanPutItemInInventory()) {
    const std::string text = GameText(world(), "txt_inventory_no_slot");
    if (IBoardScreen* screen = Screen(*this)) {
      screen->ShowInGameNotification(text);
    } else {
      Log::Info("InventoryHolder: " + text);
    }
    // Refused: the item goes back to its own cell, not to the one last under the pointer.
    item->SetPlaceHolderParent(nullptr);
    return;
  }
  ItemRef record = item->GetIngameItemData();
  // Items in any other status are ignored without a message.
  if (!record || record->ITEM_STATUS != ITEM_STATUS::NONE) return;
  b->PlaySound(kSpawnSound);
  // Only the mark is set here; this handler does not touch the inventory list itself.
  item->SetIsDropInventory(true);
  if (GameObject* shown = effect.get()) {
    shown->SetActive(true);
    // The delayed call holds a weak reference, so an effect destroyed within the half second is
    // simply skipped.
    platform::WeakRef<GameObject> handle(*shown);
    world().Invoke(
        *this, kEffectSeconds,
        [handle] {
          if (GameObject* go = handle.get()) go->SetActive(false);
        },
        true);
  }
}

void InventoryHolder::OnPointerClick(platform::PointerEventData&) {
  if (InventoryPanelController* panel = ipc.get()) panel->OnShow();
}

}  // namespace lumidell
