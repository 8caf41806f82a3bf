/*
 * Adapts the shared item info bar to the event board. A policy answers the bar's lookups and
 * reports spending under event names, while a component on the bar's own object shows a recipe
 * container's slots or an oven's speed-up. Each fill first resets that component and then lets it
 * switch on what the selected item needs. One slot index ties together the frames, icons, effects,
 * take-out buttons and the record's slot IDs. The builder at the end creates the bar, the
 * component and the slot views.
 */
#include "events/board/event_info_detail.h"

#include "board/board_panels_look.h"
#include "board/ports/board_screen.h"
#include "board/ports/rewarded_ads.h"
#include "core/app/resource_helper.h"
#include "core/ports/game_analytics.h"
#include "core/time/tool_helper.h"
#include "core/ui/theme.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/base_event_data_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

// --- the policy ---------------------------------------------------------------------------------

EventInfoDetailPolicy::EventInfoDetailPolicy(GameplayEventController& board) : board_(board) {}

// Without a board or an event the name still gets a prefix: "coin_earn" becomes
// "game_event_0_coin_earn".
std::string EventInfoDetailPolicy::Track(const std::string& base) const {
  const GameplayEventController* b = board_.get();
  const BaseEventDataController* event = b ? b->Event() : nullptr;
  return event ? event->GetCloudTrackString(base) : "game_event_0_" + base;
}

// Looked up on each call, because the builder creates the policy together with the bar and adds
// this component only afterwards. Until then the result is null, so callers check it.
EventInfoDetailController* EventInfoDetailPolicy::Parts(InfoDetailController& bar) const {
  return bar.gameObject().GetComponent<EventInfoDetailController>();
}

// Switching the disabled info button off undoes what FillOwnTypes does for an oven; otherwise it
// would stay on for the next item. With no record the button keeps its state.
void EventInfoDetailPolicy::OnStartFill(InfoDetailController& bar, const ItemRef& record) {
  if (EventInfoDetailController* parts = Parts(bar)) parts->OnStartFill(record);
  if (record) {
    if (GameObject* off = bar.BtnInfoDetailDisable.get()) off->SetActive(false);
  }
}

// Scans the event's own definitions in order and returns the first with this ID, skipping null
// entries. The result is null without an event or a match.
std::shared_ptr<ItemDataBase> EventInfoDetailPolicy::GetItemDataBase(InfoDetailController&, const std::string& ID) {
  const GameplayEventController* b = board_.get();
  const BaseEventDataController* event = b ? b->Event() : nullptr;
  if (!event) return nullptr;
  for (const auto& definition : event->ItemDataBases) {
    if (definition && definition->ID == ID) return definition;
  }
  return nullptr;
}

bool EventInfoDetailPolicy::CanShowAds(InfoDetailController& bar, const std::string& adsName) {
  // The quota is the plain placement's, shared with the main board; the offer is reported as the
  // event's.
  return bar.ads().CanShowAds(adsName, false, true);
}

std::string EventInfoDetailPolicy::VideoPlacement(InfoDetailController&, const std::string& adsName) {
  return Track(adsName);
}

void EventInfoDetailPolicy::ShowGemShop(InfoDetailController& bar) {
  if (IBoardScreen* screen = bar.screen()) {
    screen->ShowShop(3);
  } else {
    Log::Info("InfoDetailController: too few gems; no display to open the event shop");
  }
}

void EventInfoDetailPolicy::ReportSpeedUpSpend(InfoDetailController& bar, int cost) {
  LogEventSpendVirtualCurrency(bar.analytics(), "gem", Track("gem_spend_item_recharge"), cost);
}

void EventInfoDetailPolicy::ReportUnlockSpend(InfoDetailController& bar, bool bubble, int price) {
  LogEventSpendVirtualCurrency(bar.analytics(), "gem",
                               Track(bubble ? "gem_spend_bubble_break" : "gem_spend_coweb_break"), price);
}

// Reports the sale and hides the slot panel, so a sold container's slots do not stay on show.
void EventInfoDetailPolicy::OnSold(InfoDetailController& bar, int price) {
  LogEventEarnVirtualCurrency(bar.analytics(), "coin", Track("coin_earn"), price);
  if (EventInfoDetailController* parts = Parts(bar)) {
    if (GameObject* panel = parts->Type8Info.get()) panel->SetActive(false);
  }
}

// The name is fixed and does not pass through Track, so it is the same for every event.
void EventInfoDetailPolicy::ReportUndoSpend(InfoDetailController& bar, int price) {
  LogEventSpendVirtualCurrency(bar.analytics(), "coin", "game_event_coin_spend_undo_sell", price);
}

void EventInfoDetailPolicy::FillOwnTypes(InfoDetailController& bar) {
  if (EventInfoDetailController* parts = Parts(bar)) parts->FillOwnTypes();
}

// --- the container panel ------------------------------------------------------------------------

EventInfoDetailController::EventInfoDetailController(InfoDetailController& bar, GameplayEventController& board)
    : bar_(bar), board_(board) {}

// Returns the panel to its plain state before each fill: description visible, slots hidden, no
// recipe configuration. An ordinary item selected after a container therefore shows nothing left
// over from it.
void EventInfoDetailController::OnStartFill(const ItemRef&) {
  if (GameObject* back = ObjBackground.get()) back->SetActive(true);
  if (GameObject* panel = Type8Info.get()) panel->SetActive(false);
  itemType8Config = nullptr;
}

// Runs after OnStartFill, since it only switches things away from that plain state. The bar must
// already hold both the record and its definition; kinds other than recipe containers and ovens
// are left as they are.
void EventInfoDetailController::FillOwnTypes() {
  InfoDetailController* bar = bar_.get();
  GameplayEventController* board = board_.get();
  if (!bar || !board || !bar->iid || !bar->idb) return;
  const ItemRef& record = bar->iid;
  const ItemDataBase& d = *bar->idb;
  const ItemKind kind = d.Kind();
  if (kind.IsRecipeContainer()) {
    if (GameObject* back = ObjBackground.get()) back->SetActive(false);
    if (GameObject* panel = Type8Info.get()) panel->SetActive(true);
    // Showing a container can change its record: a missing or empty slot array is replaced by one
    // with kSlots entries, so the loop below has slots to draw.
    if (!record->Type8SlotIDs || record->Type8SlotIDs->empty()) record->Type8SlotIDs = FixedArray<std::string>(kSlots);
    const BaseEventDataController* event = board->Event();
    // Set before the slots are drawn, because SetType8Slot picks each empty-slot icon from this
    // configuration.
    itemType8Config = event ? event->GetType8Config(record->ID.value_or("")) : nullptr;
    // Bounded by both sizes, so an array shorter or longer than kSlots never indexes outside the
    // record or the views.
    for (int slot = 0; slot < static_cast<int>(record->Type8SlotIDs->size()) && slot < kSlots; ++slot) {
      SetType8Slot(slot, (*record->Type8SlotIDs)[static_cast<std::size_t>(slot)]);
    }
    // Slot 0 always; slots 1 and 2 when the configuration lists them (present, even empty).
    if (GameObject* second = SlotFrames[1].get()) second->SetActive(itemType8Config && itemType8Config->Slot2);
    if (GameObject* third = SlotFrames[2].get()) third->SetActive(itemType8Config && itemType8Config->Slot3);
  } else if (kind.IsOven()) {
    if (GameObject* info = bar->BtnInfoDetail.get()) info->SetActive(false);
    if (GameObject* off = bar->BtnInfoDetailDisable.get()) off->SetActive(true);
    // Price and remaining time use the same reading of the clock. With a recharge of 600 s started
    // at 1000 and now 1150, 450 s are left; at 1700 the difference is -100 and the text shows 0.
    if (record->UnlockStart == 1) {
      if (GameObject* speedUp = bar->BtnSpeedUp.get()) speedUp->SetActive(true);
      const double now = bar->Now();
      bar->Cost = InfoDetailController::SpeedUpPrice(now, record->DropItemTimeStamp, d.StackRecharge, d.SpeedUpCost);
      if (platform::Text* cost = bar->txtSpeedUpCost.get()) cost->SetText(std::to_string(bar->Cost));
      if (platform::Text* title = bar->txtBtnSpeedUpTitle.get()) {
        const double left = d.StackRecharge - (now - record->DropItemTimeStamp);
        title->SetText(ToolHelper::GetTextTime(left > 0.0 ? left : 0.0, true));
      }
    }
    // An oven offers no sale from this bar, so both sell buttons are hidden.
    if (GameObject* sell = bar->BtnSell.get()) sell->SetActive(false);
    if (GameObject* sell = bar->BtnSell2.get()) sell->SetActive(false);
  }
}

// Prefers the icon the configuration names, then the one at the slot's own position. If Slot3Icon
// is "slot0", slot 2 shows the first icon; an unknown name falls through to Type8Slots[2].
IconSprite EventInfoDetailController::GetIconType8SlotDefault(int slot) const {
  std::optional<std::string> name;
  if (itemType8Config) {
    if (slot == 0) name = itemType8Config->Slot1Icon;
    if (slot == 1) name = itemType8Config->Slot2Icon;
    if (slot == 2) name = itemType8Config->Slot3Icon;
  }
  if (name && !name->empty()) {
    for (const IconSprite& sprite : Type8Slots) {
      if (sprite.name == *name) return sprite;
    }
  }
  // Slots other than 1 and 2 use the first icon, and a list too short for the index gives a blank
  // sprite instead of reading past its end.
  const std::size_t index = slot == 1 || slot == 2 ? static_cast<std::size_t>(slot) : 0;
  return index < Type8Slots.size() ? Type8Slots[index] : IconSprite{};
}

// Changes only the view, not the record. The empty-slot icon is drawn first and the item's icon
// over it, so a slot whose item cannot be drawn still shows the default. An empty ID stops after
// hiding the take-out button.
void EventInfoDetailController::SetType8Slot(int Slot, const std::string& ID) {
  if (Slot < 0 || Slot >= kSlots) return;
  platform::Image* icon = SlotsIcon[static_cast<std::size_t>(Slot)].get();
  if (icon) GetIconType8SlotDefault(Slot).ShowIn(*icon);
  GameObject* remove = BtnRemoveSlot[static_cast<std::size_t>(Slot)].get();
  if (ID.empty()) {
    if (remove) remove->SetActive(false);
    return;
  }
  if (remove) remove->SetActive(true);
  GameplayEventController* board = board_.get();
  const ResourceHelper* catalogue = board ? board->resources() : nullptr;
  if (!icon || !catalogue) return;
  const ItemDataBase* d = board->Event() ? board->Event()->GetItemDataBase(ID) : nullptr;
  // A definition's non-empty IconID wins; otherwise the item's own ID names the icon.
  const std::string shown = d && d->IconID && !d->IconID->empty() ? *d->IconID : ID;
  catalogue->GetIconSprite(shown).ShowIn(*icon);
}

// The model moves the piece first and the views follow, so a refusal leaves board and slot as they
// were.
void EventInfoDetailController::OnBtnRemoveSlotClick(int slot) {
  InfoDetailController* bar = bar_.get();
  GameplayEventController* board = board_.get();
  BoardModel* model = board ? board->MutableModel() : nullptr;
  if (!bar || !model || !bar->iid) return;
  // Holds its own reference, so a change of the bar's selection during the calls below cannot swap
  // the container.
  const ItemRef container = bar->iid;
  const BoardOutcome out = model->TakeOutOfContainer(container, slot);
  if (!out.ok()) return;
  // A queued piece has no cell to appear on, so only a result with a board point gets a view.
  if (!out.queued && out.result && out.result->Point) {
    if (IHolder* holder = board->GetItemHolder(*out.result->Point)) {
      platform::Vec3 from = holder->GetPosition();
      // The new view starts from the container's position when the container has a view, else from
      // the target cell itself.
      if (IItem* shown = board->GetItemController(container->InstanceID)) from = shown->GetTransform().position();
      board->SpawnItemController(out.result, *holder, from);
    }
  }
  // Also reached when the piece went to the queue, since it has left the slot either way.
  SetType8Slot(slot, "");
}

void EventInfoDetailController::OnBtnInfoSlotClick(int Slot) {
  InfoDetailController* bar = bar_.get();
  GameplayEventController* board = board_.get();
  if (!bar || !board || !bar->iid) return;
  board->ShowListSlotItremRequired(bar->iid->ID.value_or(""), Slot);
}

void EventInfoDetailController::SetAnimationSpawnType8(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  GameObject* effect = SpawnEffect[static_cast<std::size_t>(slot)].get();
  if (!effect) return;
  effect->SetActive(true);
  // The qualified call runs BoardController's own PlaySound, whatever a derived board declares.
  if (GameplayEventController* board = board_.get()) board->BoardController::PlaySound("sfx_spawn_manual");
  StartCoroutine(HideEffectLater(slot));
}

platform::Routine EventInfoDetailController::HideEffectLater(int slot) {
  co_await platform::WaitForSecondsRealtime{0.5};
  // The effect is fetched again after the wait, because it may have been destroyed in that half
  // second.
  if (GameObject* effect = SpawnEffect[static_cast<std::size_t>(slot)].get()) effect->SetActive(false);
}

// --- the look -----------------------------------------------------------------------------------

InfoDetailController& BuildEventInfoDetailView(GameObject& parent, GameplayEventController& board,
                                               InfoDetailServices services, platform::Vec2 centre) {
  // Built first because the slots and the component hang on the bar's root object, where the
  // policy looks for them.
  InfoDetailController& bar = board_panels_look::BuildInfoDetailView(parent, board, services, centre,
                                                                     std::make_unique<EventInfoDetailPolicy>(board));
  GameObject& root = bar.gameObject();
  auto& parts = root.AddComponent<EventInfoDetailController>(bar, board);
  // The description doubles as the background that a recipe container hides, as the slots take its
  // place.
  if (platform::Text* description = bar.txtInfoDes.get()) parts.ObjBackground = description->gameObject();

  // Three slot frames where the description stands, each with its icon, its fill effect, the
  // take-out button and the list of what it takes.
  GameObject& panel = theme::Place(root, "Type8Info", {-262.0, -50.0}, {476.0, 120.0});
  parts.Type8Info = panel;
  const char* emptySlot = "\xE2\x9E\x95";  // heavy plus
  for (int slot = 0; slot < EventInfoDetailController::kSlots; ++slot) {
    const std::string n = std::to_string(slot);
    // Centres fall at -156, 0 and 156. Frames 140 wide leave gaps of 16 and span 452 in all,
    // inside the panel's 476.
    GameObject& frame = theme::Place(panel, "Slot" + n, {-156.0 + 156.0 * slot, 0.0}, {140.0, 112.0});
    theme::Fill(frame, theme::colors::kPaperDeep, 22.0).SetRaycastTarget(false);
    parts.SlotFrames[static_cast<std::size_t>(slot)] = frame;
    GameObject& effect = theme::Place(frame, "SpawnEffect", {0.0, 0.0}, {140.0, 112.0});
    theme::Fill(effect, theme::colors::kSecondary.WithAlpha(0.55f), 22.0).SetRaycastTarget(false);
    effect.SetActive(false);
    parts.SpawnEffect[static_cast<std::size_t>(slot)] = effect;
    platform::Button& info =
        theme::MakeButton(frame, "BtnInfoSlot" + n, {-14.0, 0.0}, {96.0, 96.0}, "", theme::ButtonStyle::Secondary);
    auto& icon = theme::Place(info.gameObject(), "Icon", {0.0, 0.0}, {80.0, 80.0}).AddComponent<platform::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    parts.SlotsIcon[static_cast<std::size_t>(slot)] = icon;
    // The slot number is captured by value, since the loop variable moves on; the component is
    // captured by reference and also passed as the listener's owner.
    info.onClick.Add(parts, [&parts, slot] { parts.OnBtnInfoSlotClick(slot); });
    platform::Button& remove =
        theme::MakeButton(frame, "BtnRemoveSlot" + n, {50.0, 36.0}, {44.0, 44.0}, "x", theme::ButtonStyle::Danger);
    remove.onClick.Add(parts, [&parts, slot] { parts.OnBtnRemoveSlotClick(slot); });
    remove.gameObject().SetActive(false);
    parts.BtnRemoveSlot[static_cast<std::size_t>(slot)] = remove.gameObject();
    // Pushed in slot order, so the list position equals the slot number, which the fallback in
    // GetIconType8SlotDefault relies on. The names "slot0", "slot1" and so on are what the
    // configuration's icon names are compared with.
    parts.Type8Slots.push_back(IconSprite{"slot" + n, std::nullopt, emptySlot, platform::Color::White()});
  }
  // Hidden until FillOwnTypes meets a recipe container.
  panel.SetActive(false);
  board.EventInfoDetailController = bar;
  return bar;
}

}  // namespace lumidell
