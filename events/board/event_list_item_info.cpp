/*
 * Switches the chain list pop-up between the plain list and a recipe view that share one card.
 * Opening an id asks the running event for the recipes that make it and keeps the answer in
 * `receipt`: an empty answer hands over to the base class, otherwise the ingredient wells and the
 * result are filled from it. The event is reached through the board on each call, so without one
 * the lookups fall back to the main definitions or to empty lists. The builder at the end finds
 * the plain parts by name and fills the widget fields that the recipe view draws into.
 */
#include "events/board/event_list_item_info.h"

#include "board/board_panels_look.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/ports/translations.h"
#include "core/ui/theme.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/base_event_data_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;

EventListItemInfoPanelController::EventListItemInfoPanelController(GameplayEventController& board)
    : ListItemInfoPanelController(board), eventBoard_(board) {}

// The main definitions are tried first, so an id known to both resolves to the main one. The
// event's list is then scanned in order, skipping null entries, and the first match is returned.
std::shared_ptr<ItemDataBase> EventListItemInfoPanelController::GetItemDataBase(const std::string& ID) {
  if (auto main = ListItemInfoPanelController::GetItemDataBase(ID)) return main;
  const GameplayEventController* b = eventBoard_.get();
  const BaseEventDataController* event = b ? b->Event() : nullptr;
  if (!event) return nullptr;
  for (const auto& definition : event->ItemDataBases) {
    if (definition && definition->ID == ID) return definition;
  }
  return nullptr;
}

std::vector<std::string> EventListItemInfoPanelController::SlotItemIDs(const std::string& IDItem, int slot) {
  const GameplayEventController* b = eventBoard_.get();
  const BaseEventDataController* event = b ? b->Event() : nullptr;
  return event ? event->ListSlotItremType8Required(IDItem, slot) : std::vector<std::string>{};
}

// The two views are kept exclusive here: the plain parts get `on` and the recipe view its
// opposite. Parts that no longer exist are passed over.
void EventListItemInfoPanelController::ShowNormal(bool on) {
  for (const auto& part : Normal) {
    if (GameObject* go = part.get()) go->SetActive(on);
  }
  if (GameObject* view = Receipts.get()) view->SetActive(!on);
}

void EventListItemInfoPanelController::OnShow(const std::string& ID) {
  const GameplayEventController* b = eventBoard_.get();
  const BaseEventDataController* event = b ? b->Event() : nullptr;
  receipt = event ? event->GetReceipts(ID) : std::vector<ItemType8Receipt>{};
  // No recipe makes this item, so the plain view is restored first, since an earlier opening may
  // have left the recipe view showing.
  if (receipt.empty()) {
    ShowNormal(true);
    ListItemInfoPanelController::OnShow(ID);
    return;
  }
  platform::Log::Info("ListItemInfoPanelController: recipe of " + ID);
  // The base OnShow is not called on this path, so the click sound, the activation and the title
  // have to be done here.
  if (BoardController* board = this->board()) board->PlaySound("base_button");
  gameObject().SetActive(true);
  ShowNormal(false);
  if (platform::Text* name = txtItemName.get()) name->SetText(GameText(world(), "name_" + ID));
  OnSelectReceipt();
}

// A slot's list is shown in the plain view even if the item opened before it had a recipe.
void EventListItemInfoPanelController::ShowListSlotItremRequired(const std::string& IDItem, int slot) {
  ShowNormal(true);
  ListItemInfoPanelController::ShowListSlotItremRequired(IDItem, slot);
}

void EventListItemInfoPanelController::OnSelectReceipt() {
  std::vector<std::string> ingredients;
  // Sources are joined in recipe order and repeats are kept: recipes with 3 and 2 sources give
  // five entries, for wells 0 to 4.
  for (const ItemType8Receipt& r : receipt) ingredients.insert(ingredients.end(), r.Source.begin(), r.Source.end());
  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  // The wells set the limit, so ingredients beyond the last one are not drawn.
  for (std::size_t j = 0; j < Slots.size(); ++j) {
    platform::Image* icon = Slots[j].get();
    GameObject* cell = icon ? icon->gameObject().parent() : nullptr;
    const bool shown = j < ingredients.size();
    if (cell) cell->SetActive(shown);
    if (!shown) continue;
    if (icon && catalogue) catalogue->GetIconSprite(ingredients[j]).ShowIn(*icon);
    if (j < txtIngredientName.size()) {
      if (platform::Text* name = txtIngredientName[j].get()) name->SetText(GameText(world(), "name_" + ingredients[j]));
    }
  }
  // The result comes from the first recipe alone. The emptiness check must come before front(),
  // and a recipe without a Final gives an empty id.
  const std::string result = receipt.empty() ? std::string() : receipt.front().Final.value_or("");
  if (platform::Text* cake = txtCakeName.get()) cake->SetText(GameText(world(), "name_" + result));
  if (platform::Image* icon = Final.get(); icon && catalogue) catalogue->GetIconSprite(result).ShowIn(*icon);
}

EventListItemInfoPanelController& BuildEventListItemInfoPanel(GameObject& canvas, GameplayEventController& board) {
  // The downcast relies on the callback below, which adds the panel as an
  // EventListItemInfoPanelController.
  auto& panel = static_cast<EventListItemInfoPanelController&>(board_panels_look::BuildListItemInfoPanel(
      canvas, board, [&board](GameObject& root) -> ListItemInfoPanelController& {
        return root.AddComponent<EventListItemInfoPanelController>(board);
      }));
  // The card is found by climbing three parents from TaskContent, so a change in the nesting of
  // the base layout must be matched here.
  GameObject* content = panel.TaskContent ? panel.TaskContent->parent() : nullptr;  // the chain's scroller
  GameObject* chain = content ? content->parent() : nullptr;
  GameObject* card = chain ? chain->parent() : nullptr;
  if (!card) return panel;
  for (const char* part : {"Chain", "Sources"}) {
    // These are the parts that ShowNormal hides. A name the card lacks is skipped.
    if (GameObject* go = card->Find(part)) panel.Normal.emplace_back(*go);
  }

  // The recipe view: the ingredients in a row of wells, an arrow, and the result with its name.
  const double w = card->sizeDelta().x;
  const double h = card->sizeDelta().y;
  GameObject& view = theme::Place(*card, "Receipts", {0.0, h / 2.0 - 320.0}, {w, 600.0});
  theme::Fill(view, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  constexpr int kShownIngredients = 6;
  for (int j = 0; j < kShownIngredients; ++j) {
    // Three columns by two rows, with integer division picking the row: j = 4 is column 1, row 1,
    // so x = -w/2 + 240 and y = -50.
    const double x = -w / 2.0 + 90.0 + (j % 3) * 150.0;
    const double y = 150.0 - (j / 3) * 200.0;
    GameObject& cell = theme::Place(view, "Ingredient" + std::to_string(j), {x, y}, {130.0, 180.0});
    GameObject& well = theme::Place(cell, "Well", {0.0, 20.0}, {124.0, 124.0});
    theme::Fill(well, theme::colors::kPaper, 24.0).SetRaycastTarget(false);
    auto& icon = theme::Place(well, "Icon", {0.0, 0.0}, {100.0, 100.0}).AddComponent<platform::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // Icons and names are appended once per pass, so one index addresses the same ingredient in
    // both lists.
    panel.Slots.emplace_back(icon);
    GameObject& label = theme::Place(cell, "Name", {0.0, -68.0}, {140.0, 40.0});
    platform::Text& name = theme::AddText(label, "", theme::TextStyle::Caption);
    name.SetFontSize(22.0);
    panel.txtIngredientName.emplace_back(name);
  }
  GameObject& arrow = theme::Place(view, "Arrow", {w / 2.0 - 300.0, 50.0}, {90.0, 90.0});
  auto& arrowImage = arrow.AddComponent<platform::Image>();
  arrowImage.SetEmoji("\xE2\x9E\xA1\xEF\xB8\x8F");  // right arrow
  arrowImage.SetRaycastTarget(false);
  GameObject& result = theme::Place(view, "Final", {w / 2.0 - 150.0, 70.0}, {170.0, 170.0});
  theme::Fill(result, theme::colors::kPaper, 30.0).SetRaycastTarget(false);
  auto& finalIcon = theme::Place(result, "Icon", {0.0, 0.0}, {140.0, 140.0}).AddComponent<platform::Image>();
  finalIcon.SetPreserveAspect(true);
  finalIcon.SetRaycastTarget(false);
  panel.Final = finalIcon;
  GameObject& cakeLabel = theme::Place(view, "txtCakeName", {w / 2.0 - 150.0, -60.0}, {260.0, 60.0});
  panel.txtCakeName = theme::AddText(cakeLabel, "", theme::TextStyle::Heading);
  view.SetActive(false);
  panel.Receipts = view;
  // The board opens the list through this field.
  board.ListItemInfoPanelController = panel;
  return panel;
}

}  // namespace lumidell
