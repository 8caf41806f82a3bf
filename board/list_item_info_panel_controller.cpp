/*
 * Fills the panel that explains an item: its merge chain, the sources it comes from and, for kinds
 * that list drops, what it gives. OnShow opens it for one item and ShowListSlotItremRequired for
 * the items a recipe slot accepts; both rebuild the chain cells and end up in SetSource. The cells
 * live under the content objects, and the two controller lists remember them so that the next
 * opening can destroy them.
 */
#include "board/list_item_info_panel_controller.h"

#include "board/board_controller.h"
#include "board/display_item.h"
#include "board/inventory.h"
#include "board/ports/board_hooks.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/item_id.h"
#include "core/ports/translations.h"
#include "core/ui/panel_protocol.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

namespace {

constexpr double kTutorialCheckDelay = 0.4;

// Cuts at each comma and keeps empty parts: "a,,b" gives three parts, the middle one empty.
// Missing text gives no parts, while text without a comma gives exactly one.
std::vector<std::string> SplitList(const std::optional<std::string>& text) {
  std::vector<std::string> parts;
  if (!text) return parts;
  std::size_t start = 0;
  for (;;) {
    const auto sep = text->find(',', start);
    parts.push_back(text->substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return parts;
    start = sep + 1;
  }
}

ResourceHelper* Catalogue(const platform::Component& c) { return ResourceHelper::Instance(c.world()); }

}  // namespace

void ListItemInfoItemController::SetUpData(const std::string& iid, const std::string& index, bool ShowNext) {
  if (auto* display = gameObject().GetComponent<DisplayItem>()) {
    ResourceHelper* catalogue = Catalogue(*this);
    display->SetUpData(catalogue ? catalogue->GetIconSprite(iid) : IconSprite{}, index, true);
  }
  if (GameObject* next = goNext.get()) next->SetActive(ShowNext);
}

ListItemInfoPanelController::ListItemInfoPanelController(BoardController& board) : board_(board) {}

ListItemInfoPanelController::~ListItemInfoPanelController() = default;

void ListItemInfoPanelController::ShowDropsPart(bool on) {
  GameObject* drops = TaskContentType6.get();
  // The list's parent is switched, not the list itself, so whatever else sits under that parent
  // appears and disappears with it.
  if (GameObject* part = drops ? drops->parent() : nullptr) part->SetActive(on);
}

void ListItemInfoPanelController::OnShow(const std::string& ID) {
  Log::Info("ListItemInfoPanelController: " + ID);
  if (BoardController* b = board()) b->PlaySound("base_button");
  // The drops part is hidden first because SetUpData only ever switches it on. Without this line,
  // an item with no drops would open with the part of the item shown before.
  ShowDropsPart(false);
  gameObject().SetActive(true);
  SetUpData(ID);
  // The callback runs later, when the board may be gone. It therefore holds a weak reference and
  // looks the board up again instead of keeping a raw pointer.
  platform::WeakRef<BoardController> b(board());
  world().Invoke(
      *this, kTutorialCheckDelay,
      [b] {
        if (BoardController* live = b.get()) live->tutorial().CheckFirstMergeTutorial();
      },
      true);
  GameObject* cells = TaskContent.get();
  // Puts the scrolled object back to its origin, so a new item does not open at the scroll
  // position left by the last one.
  if (GameObject* scrolled = cells ? cells->parent() : nullptr) scrolled->SetAnchoredPosition({0.0, 0.0});
}

void ListItemInfoPanelController::OnHide() { ui::ClosePanel(gameObject(), ui::panel_close::kChainList); }

void ListItemInfoPanelController::RemoveAllItemInfoItemControllers() {
  for (const auto& cell : itemInfoItemControllers) {
    // A cell may already have been destroyed elsewhere, which leaves its reference empty; such
    // entries are skipped and the list is cleared in either case.
    if (ListItemInfoItemController* c = cell.get()) world().Destroy(c->gameObject());
  }
  itemInfoItemControllers.clear();
}

void ListItemInfoPanelController::RemoveDropCells() {
  for (const auto& cell : itemInventoryItemControllers) {
    if (InventoryItemController* c = cell.get()) world().Destroy(c->gameObject());
  }
  itemInventoryItemControllers.clear();
}

// An ID that cannot be parsed counts as chain 0 and type 0. A missing chain row leaves the chain
// cells empty but does not stop the drops below from being listed.
void ListItemInfoPanelController::SetUpData(const std::string& IDItem) {
  const std::optional<ItemIdParts> parts = ParseItemId(IDItem);
  const int chain = parts ? parts->chain : 0;
  const int type = parts ? parts->type : 0;
  if (platform::Text* name = txtItemName.get()) name->SetText(GameText(world(), "name_" + IDItem));
  RemoveAllItemInfoItemControllers();

  BoardController* b = board();
  DataController* data = b ? b->data() : nullptr;
  const KeyValueMaxLevel* row = data ? data->GetInfoMaxLevel(chain) : nullptr;
  const int reached = b ? b->GetCurrentUnlockItemLevel(chain) : 0;
  SetSource(row);
  if (!row) {
    Log::Warning("ListItemInfoPanelController: no chain row for " + IDItem + "; the chain part stays empty");
  } else if (GameObject* content = TaskContent.get(); content && pfInfoItem) {
    const std::vector<std::string> chainIds = SplitList(row->Value);
    for (std::size_t i = 0; i < chainIds.size(); ++i) {
      const int level = static_cast<int>(i) + 1;
      GameObject& go = pfInfoItem->Instantiate(world(), content, "Level" + std::to_string(level));
      auto* cell = go.GetComponent<ListItemInfoItemController>();
      if (!cell) continue;
      itemInfoItemControllers.emplace_back(*cell);
      // The item asked about is shown openly even above the level reached; other levels beyond it
      // get the question mask. With level 3 reached and the level 5 item open in a chain of 6,
      // levels 1, 2, 3 and 5 are plain, 4 and 6 masked.
      const bool plain = chainIds[i] == IDItem || level <= reached;
      // The arrow points to the next cell, so it is left out at the end of a row and after the
      // last level. If a row held 4 cells, a chain of 9 would have no arrow after 4, 8 and 9.
      const bool arrow = level % kCellsPerRow != 0 && i + 1 < chainIds.size();
      cell->SetUpData(plain ? chainIds[i] : kQuestionMask, ShowIDS ? chainIds[i] : std::to_string(level), arrow);
    }
  }

  if (ItemKind(type).ListsDrops()) {
    // Drop cells are cleared only on this path. After an item without drops, the earlier cells
    // remain under the hidden part until the next item that lists drops.
    RemoveDropCells();
    ShowDropsPart(true);
    std::shared_ptr<ItemDataBase> definition = GetItemDataBase(IDItem);
    GameObject* drops = TaskContentType6.get();
    if (definition && definition->DropItem && drops && pfInfoItem1) {
      for (const KeyValue& drop : *definition->DropItem) {
        if (!drop.Key) continue;
        GameObject& go = pfInfoItem1->Instantiate(world(), drops, *drop.Key);
        auto* cell = go.GetComponent<InventoryItemController>();
        if (!cell) continue;
        cell->SetUpData(*drop.Key, ItemKind(type).DropsCobwebbed());
        itemInventoryItemControllers.emplace_back(*cell);
      }
    }
  }
}

void ListItemInfoPanelController::SetSource(const KeyValueMaxLevel* kv) {
  const std::vector<std::string> sources = kv ? SplitList(kv->Source) : std::vector<std::string>{};
  // The extra object is hidden for exactly one source. It shows for several sources and also for
  // none, as when there is no chain row.
  if (GameObject* extra = goExtraSource.get()) extra->SetActive(sources.size() != 1);
  ResourceHelper* catalogue = Catalogue(*this);
  // A source needs both an icon and a name field, so the shorter list sets the room. With 2 icons,
  // 3 names and 3 sources, two are shown and the third is only logged.
  const std::size_t slots = std::min(SourceIcons.size(), txtSourceNames.size());
  if (sources.size() > slots) {
    Log::Warning("ListItemInfoPanelController: " + std::to_string(sources.size()) + " sources, room for " +
                 std::to_string(slots) + "; the rest are not shown");
  }
  // The loop runs over the longer list so that spare icons or names are switched off and keep
  // nothing from the item shown before.
  for (std::size_t i = 0; i < std::max(SourceIcons.size(), txtSourceNames.size()); ++i) {
    const bool shown = i < sources.size() && i < slots;
    platform::Image* icon = i < SourceIcons.size() ? SourceIcons[i].get() : nullptr;
    platform::Text* name = i < txtSourceNames.size() ? txtSourceNames[i].get() : nullptr;
    if (icon) {
      icon->gameObject().SetActive(shown);
      if (shown && catalogue) catalogue->GetIconSprite(sources[i]).ShowIn(*icon);
    }
    if (name) {
      name->gameObject().SetActive(shown);
      if (shown) name->SetText(GameText(world(), "name_" + sources[i]));
    }
  }
}

std::shared_ptr<ItemDataBase> ListItemInfoPanelController::GetItemDataBase(const std::string& ID) {
  BoardController* b = board();
  DataController* data = b ? b->data() : nullptr;
  return data ? data->GetItemDataBase(ID) : nullptr;
}

// Gives no IDs here, so ShowListSlotItremRequired opens with an empty chain part and passes
// SetSource a null row.
std::vector<std::string> ListItemInfoPanelController::SlotItemIDs(const std::string& IDItem, int) {
  Log::Warning("ListItemInfoPanelController: " + IDItem + " has no recipe slots on this board");
  return {};
}

void ListItemInfoPanelController::ShowListSlotItremRequired(const std::string& IDItem, int slot) {
  RemoveAllItemInfoItemControllers();
  if (BoardController* b = board()) b->PlaySound("base_button");
  ShowDropsPart(false);
  gameObject().SetActive(true);
  const std::vector<std::string> ids = SlotItemIDs(IDItem, slot);
  GameObject* content = TaskContent.get();
  for (const std::string& id : ids) {
    if (!content || !pfInfoItem) break;
    GameObject& go = pfInfoItem->Instantiate(world(), content, id);
    if (auto* cell = go.GetComponent<ListItemInfoItemController>()) {
      itemInfoItemControllers.emplace_back(*cell);
      // These cells are alternatives for one slot, not steps of a chain, so they carry neither a
      // level number nor an arrow.
      cell->SetUpData(id, "", false);
    }
  }
  // A slot that accepts nothing has no chain to name sources from.
  BoardController* b = board();
  DataController* data = b ? b->data() : nullptr;
  // The first accepted item stands for the whole list: its chain supplies the sources. The empty
  // test guards front(), which must not be called on an empty vector.
  const std::optional<ItemIdParts> first = ids.empty() ? std::nullopt : ParseItemId(ids.front());
  SetSource(first && data ? data->GetInfoMaxLevel(first->chain) : nullptr);
}

}  // namespace lumidell
