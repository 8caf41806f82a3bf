/*
 * Builds the room view and the rooms on it as trees of game objects, in code. Small helpers place,
 * fill, label and animate single objects; BuildSlot puts them together into one slot and hands
 * each piece to the slot's controller through its fields, then adds the unlock card and the style
 * picker. BuildRoom lays the backdrop and calls BuildSlot for the slots from lowest to highest
 * order, so creation order is also draw order. Tap handlers hold the controllers by weak reference
 * and look them up at each tap, and optional pieces are switched off once they are bound.
 */
#include "decoration/rooms/room_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ui/theme.h"
#include "decoration/bundles/loaded_bundle.h"
#include "decoration/bundles/room_layout.h"
#include "decoration/mask_wipe.h"
#include "decoration/rooms/deco_room_controller.h"
#include "decoration/rooms/item_deco_controller.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

namespace colors = theme::colors;
using platform::AnimatorState;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Vec2;

// Where the style picker stands on the canvas (its centre, canvas units from the centre).
constexpr Vec2 kPickerAt{0.0, -700.0};
constexpr Vec2 kPickerSize{940.0, 470.0};
// Neighbouring cells stand 40 units apart, so their centres step by 290. Three of them span 830
// units and fit the picker's width of 940; a larger cell has to be checked against both numbers.
constexpr double kCell = 250.0;

const char* const kEmojiChange = "\xF0\x9F\x96\x8C\xEF\xB8\x8F";  // paintbrush
const char* const kEmojiLock = "\xF0\x9F\x94\x92";
const char* const kEmojiSparkle = "\xE2\x9C\xA8";
const char* const kEmojiCoin = "\xF0\x9F\xAA\x99";
const char* const kEmojiGem = "\xF0\x9F\x92\x8E";

// Only position and size are set; anchors and pivot stay as CreateChild made them. The position is
// relative to the parent, so moving a parent carries everything placed under it.
GameObject& Place(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchoredPosition(at);
  go.SetSizeDelta(size);
  return go;
}

// The anchors span the whole parent and the zero size delta adds nothing to it, so the child keeps
// the parent's size even when that changes later.
GameObject& Stretch(GameObject& parent, std::string name) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({1.0, 1.0});
  go.SetSizeDelta({0.0, 0.0});
  return go;
}

// Shapes ignore taps unless hits is passed as true, so shadows, rims and icons' plates do not
// block a button that lies behind them.
Image& Fill(GameObject& go, Color color, double radius = 0.0, bool hits = false) {
  Image& image = go.AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  image.SetRaycastTarget(hits);
  return image;
}

// The text is no raycast target, so a tap on the words reaches the button they are written on.
platform::Text& Label(GameObject& go, const std::string& text, double size, Color color) {
  auto& label = go.AddComponent<platform::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(platform::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

// A rounded card with a darker rim and a soft shadow; returns the surface.
GameObject& Card(GameObject& parent, std::string name, Vec2 at, Vec2 size, double radius) {
  // The outer object is what callers get, so children they add come after the surface and are
  // drawn over it. With a size of 940 by 470 and a radius of 48 the surface is 916 by 446 with a
  // radius of 38, which leaves 12 units of rim on each side.
  GameObject& card = Place(parent, std::move(name), at, size);
  GameObject& shadow = Place(card, "Shadow", {0.0, -14.0}, {size.x + 8.0, size.y + 8.0});
  Fill(shadow, colors::kShadow, radius + 4.0);
  GameObject& rim = Place(card, "Rim", {0.0, 0.0}, size);
  Fill(rim, colors::kFrame, radius);
  GameObject& surface = Place(card, "Surface", {0.0, 0.0}, {size.x - 24.0, size.y - 24.0});
  Fill(surface, colors::kPaper, radius - 10.0);
  return card;
}

// A round or pill button standing on its darker edge; the face takes the taps.
platform::Button& PillButton(GameObject& parent, std::string name, Vec2 at, Vec2 size, Color face, Color edge) {
  GameObject& button = Place(parent, std::move(name), at, size);
  GameObject& under = Place(button, "Edge", {0.0, -8.0}, size);
  Fill(under, edge, size.y / 2.0);
  // Half the height as radius rounds the ends fully: 300 by 104 gives a pill with radius 52, and
  // 96 by 96 a circle. This fill is the part that takes taps, while the edge does not.
  Fill(button, face, size.y / 2.0, true);
  auto& control = button.AddComponent<platform::Button>();
  control.SetTransition(platform::SelectableTransition::Scale);
  under.SetAsFirstSibling();
  return control;
}

void Scale(GameObject& go, double s) { go.SetLocalScale({s, s, 1.0}); }
// Does nothing on an object without a CanvasGroup. The clamp lets an animation pass values beyond
// 1, as the panel's opening does.
void Alpha(GameObject& go, double a) {
  if (auto* group = go.GetComponent<platform::CanvasGroup>())
    group->SetAlpha(static_cast<float>(std::clamp(a, 0.0, 1.0)));
}
// Runs from 0 at t = 0 to 1 at t = 1 but overshoots on the way: at t = 0.5 u is -0.5 and the
// result is about 1.09. Callers must therefore accept values above 1.
double OutBack(double t) {
  const double c = 1.70158, u = t - 1.0;
  return 1.0 + (c + 1.0) * u * u * u + c * u * u;
}

// A panel's opening and closing states: grows in, shrinks away.
platform::Animator& PanelAnimator(GameObject& panel, const char* on, const char* off, bool defaultOn) {
  // Without this group the fades below would have nothing to act on, because Alpha skips objects
  // that lack one. An existing group is kept.
  if (!panel.GetComponent<platform::CanvasGroup>()) panel.AddComponent<platform::CanvasGroup>();
  AnimatorState open{on, 0.25, false, {}, [](GameObject& go, double t) {
                       // The fade is done at t = 0.4, where 0.4 * 2.5 reaches 1, while the scale
                       // still grows. The panel starts at three quarters of its size, passes
                       // slightly over full size and settles at 1.
                       Alpha(go, t * 2.5);
                       Scale(go, 0.75 + 0.25 * OutBack(t));
                     }};
  AnimatorState close{off, 0.2, false, {}, [](GameObject& go, double t) {
                        Alpha(go, 1.0 - t);
                        Scale(go, 1.0 - 0.2 * t);
                      }};
  std::vector<AnimatorState> states;
  // defaultOn changes only which state stands first in the list; both states are present either
  // way.
  if (defaultOn) {
    states = {open, close};
  } else {
    states = {close, open};
  }
  return panel.AddComponent<platform::Animator>(std::move(states));
}

// One state is made for each name, in the order given, and the name alone picks the movement.
// Renaming a state can therefore change what it plays.
platform::Animator& BounceAnimator(GameObject& go, std::vector<const char*> names) {
  std::vector<AnimatorState> states;
  for (const char* name : names) {
    // The endings are matched by case. "BtnUnLockHide" shrinks from full size to nothing, while
    // "BtnUnLockShow", "Idle" and other names grow from 0.6 to 1 with the overshoot of OutBack.
    const bool off = std::string(name).ends_with("Off") || std::string(name).ends_with("Hide");
    states.push_back(
        {name, 0.25, false, {}, [off](GameObject& g, double t) { Scale(g, off ? 1.0 - t : 0.6 + 0.4 * OutBack(t)); }});
  }
  return go.AddComponent<platform::Animator>(std::move(states));
}

// A name the bundle does not have and an icon without a sprite both come back as an empty
// optional, so callers have one case to handle.
std::optional<platform::Sprite> SpriteOf(const LoadedBundle& bundle, const std::string& name) {
  auto icon = bundle.LoadSprite(name);
  return icon ? icon->sprite : std::nullopt;
}

// The slot's own position is subtracted so that the picker lands on the same spot for every slot.
// A slot at (200, 300) gets a local position of (-200, -1000), and the two add up to (0, -700).
// This holds while the room stands at the canvas centre with no scaling.
void BuildStylePicker(ItemDecoController& slot, GameObject& slotObject, const RoomSlotLayout& layout) {
  // The picker hangs under its slot but stands at the bottom of the screen, over everything.
  GameObject& picker =
      Card(slotObject, "goPanelSelectItem", {kPickerAt.x - layout.x, kPickerAt.y - layout.y}, kPickerSize, 48.0);
  // Sorting on its own keeps the picker above slots that are built after this one. As a plain
  // child it would be drawn at its slot's turn and later slots would cover it.
  auto& canvas = picker.AddComponent<platform::Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(9999);
  slot.goPanelSelectItem = picker;
  slot.aniPanelSelectItem = PanelAnimator(picker, "PanelSelectItem", "PanelSelectItemOff", true);

  GameObject& ribbon = Place(picker, "Title", {0.0, kPickerSize.y / 2.0 - 8.0}, {520.0, 96.0});
  Fill(ribbon, colors::kRibbon, 48.0);
  Label(Stretch(ribbon, "Label"), "", 44.0, colors::kInkOnColor);

  // k counts from 0 in the handler and in goSelectHL, while object names and number badges show k
  // + 1. The centres come out at x = -290, 0 and 290.
  for (int k = 0; k < 3; ++k) {
    const double x = (k - 1) * (kCell + 40.0);
    GameObject& cell = Place(picker, "Style" + std::to_string(k + 1), {x, 30.0}, {kCell, kCell});
    Fill(cell, colors::kPaperDeep, 36.0, true);
    // A green rim around the cell: the rim, and the cell's face again inside it.
    GameObject& hl = Place(cell, "goSelectHL", {0.0, 0.0}, {kCell + 24.0, kCell + 24.0});
    Fill(hl, colors::kPrimary, 46.0);
    // The rim object is 274 units wide and this face 242, so 16 units of green show on each side.
    // Icon and number are created afterwards and so stay visible above the face when the highlight
    // is on.
    Fill(Place(hl, "Face", {0.0, 0.0}, {kCell - 8.0, kCell - 8.0}), Color::FromRgb(0xEAF6E2), 32.0);
    hl.SetActive(false);
    slot.goSelectHL[static_cast<std::size_t>(k)] = hl;
    GameObject& icon = Place(cell, "Icon", {0.0, 9.0}, {205.0, 205.0});
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.SetPreserveAspect(true);
    iconImage.SetRaycastTarget(false);
    GameObject& number = Place(cell, "Number", {-kCell / 2.0 + 34.0, kCell / 2.0 - 34.0}, {52.0, 52.0});
    Fill(number, colors::kSecondary, 26.0);
    Label(number, std::to_string(k + 1), 32.0, colors::kInkOnColor);
    auto& button = cell.AddComponent<platform::Button>();
    button.SetTransition(platform::SelectableTransition::Scale);
    // The handler may still exist when the slot is gone; the weak reference then yields null and
    // the tap does nothing.
    platform::WeakRef<ItemDecoController> self(slot);
    button.onClick.Add([self, k] {
      if (ItemDecoController* s = self.get()) s->OnPSIItemCLick(k);
    });
  }
  // The ad cell of the template; no role reaches it.
  GameObject& ads = Place(picker, "AdsCell", {kCell + 40.0, 30.0}, {kCell, kCell});
  Fill(ads, colors::kPaperDeep, 36.0);
  GameObject& adsIcon = Place(ads, "Icon", {0.0, 9.0}, {205.0, 205.0});
  slot.iconItemAds = adsIcon.AddComponent<Image>();
  for (const char* n : {"goSelectHLItemAds", "goSelectHLItemAdsOn", "goBGItemAdsOn", "iconAds"}) {
    GameObject& part = Place(ads, n, {0.0, 0.0}, {kCell, kCell});
    part.SetActive(false);
    if (std::string(n) == "goSelectHLItemAds") slot.goSelectHLItemAds = part;
    if (std::string(n) == "goSelectHLItemAdsOn") slot.goSelectHLItemAdsOn = part;
    if (std::string(n) == "goBGItemAdsOn") slot.goBGItemAdsOn = part;
    if (std::string(n) == "iconAds") slot.iconAds = part;
  }
  ads.SetActive(false);

  platform::WeakRef<ItemDecoController> self(slot);
  auto& confirm =
      PillButton(picker, "BtnConfirm", {0.0, -162.0}, {300.0, 104.0}, colors::kPrimary, colors::kPrimaryEdge);
  GameObject& tick = Stretch(confirm.gameObject(), "Label");
  Label(tick, "\xE2\x9C\x93", 72.0, colors::kInkOnColor);
  confirm.onClick.Add([self] {
    if (ItemDecoController* s = self.get()) s->OnBtnConfirmClick();
  });
  slot.BtnConfirm = confirm.gameObject();
  // Neither name ends in Off or Hide, so both states play the growing movement.
  slot.aniBtnConfirm = BounceAnimator(confirm.gameObject(), {"ConfirmButtonNormal", "ConfirmButton"});
  GameObject& confirmAds = Place(picker, "BtnConfirmAds", {0.0, -162.0}, {300.0, 104.0});
  confirmAds.SetActive(false);
  slot.BtnConfirmAds = confirmAds;

  auto& close = PillButton(picker, "BtnClose", {kPickerSize.x / 2.0 - 30.0, kPickerSize.y / 2.0 - 30.0}, {96.0, 96.0},
                           colors::kDanger, colors::kDangerEdge);
  // Two bars with the same centre, turned 45 degrees either way, form the cross. The bars take no
  // taps, so the button below gets them.
  for (double turn : {45.0, -45.0}) {
    GameObject& bar = Place(close.gameObject(), "Cross", {0.0, 0.0}, {50.0, 12.0});
    Fill(bar, colors::kInkOnColor, 6.0);
    bar.SetLocalRotation(turn);
  }
  close.onClick.Add([self] {
    if (ItemDecoController* s = self.get()) s->OnCancelPanelSelectItemClick();
  });
  picker.SetActive(false);
}

void BuildUnlockCard(ItemDecoController& slot, GameObject& slotObject, const RoomSlotLayout& layout) {
  // The centre lies 110 units above the slot's top edge and the card is 190 high, which leaves a
  // gap of 15. For a slot 300 high the centre is at 260, the card's lower edge at 165 and the
  // slot's top at 150.
  GameObject& card = Card(slotObject, "goPanelUnlock", {0.0, layout.height / 2.0 + 110.0}, {420.0, 190.0}, 36.0);
  slot.goPanelUnlock = card;
  slot.aniPanelUnlock = PanelAnimator(card, "PanelUnlockOn", "PanelUnlockOff", true);
  GameObject& name = Place(card, "txtNmae", {0.0, 36.0}, {380.0, 60.0});
  slot.txtNmae = Label(name, "", 38.0, colors::kInk);
  GameObject& cost = Place(card, "Cost", {0.0, -40.0}, {300.0, 64.0});
  Fill(cost, colors::kPaperDeep, 32.0);
  // Coin and gem share one place left of the price, so only one of them should be switched on at a
  // time.
  GameObject& coin = Place(cost, "goCoin", {-90.0, 0.0}, {54.0, 54.0});
  theme::Emoji(coin, kEmojiCoin);
  GameObject& gem = Place(cost, "goGem", {-90.0, 0.0}, {54.0, 54.0});
  theme::Emoji(gem, kEmojiGem);
  slot.goCoin = coin;
  slot.goGem = gem;
  GameObject& price = Place(cost, "txtCost", {30.0, 0.0}, {180.0, 60.0});
  slot.txtCost = Label(price, "", 38.0, colors::kInk);
  auto& tap = card.AddComponent<platform::Button>();
  platform::WeakRef<ItemDecoController> self(slot);
  tap.onClick.Add([self] {
    if (ItemDecoController* s = self.get()) s->OnHide();
  });
  card.SetActive(false);
}

// The children are created from back to front: picture, wipe, select button, effects, lock badge,
// change buttons, unlock card, picker. Moving a step changes what covers what and which object
// gets a tap first.
void BuildSlot(GameObject& room, const RoomSlotLayout& layout, const LoadedBundle& bundle) {
  GameObject& object = Place(room, layout.ID, {layout.x, layout.y}, {layout.width, layout.height});
  auto& slot = object.AddComponent<ItemDecoController>();
  slot.ID = layout.ID;
  slot.HasDefaultImage = layout.HasDefaultImage;
  slot.HasTransactionEffect = layout.HasTransactionEffect;
  slot.isFirstUnlock = layout.isFirstUnlock;
  platform::WeakRef<ItemDecoController> self(slot);

  GameObject& picture = Stretch(object, "ImgItem");
  auto& image = picture.AddComponent<Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  slot.ImgItem = image;
  // The default picture is the slot's ID with "_0" added, so a slot "lamp" takes "lamp_0". Without
  // the flag the image gets no sprite here.
  if (layout.HasDefaultImage) image.SetSprite(SpriteOf(bundle, layout.ID + "_0"));
  slot.aniItem = BounceAnimator(picture, {"Idle", "RoomItemComplete1"});

  if (layout.HasTransactionEffect) {
    GameObject& wipe = Stretch(object, "mmte");
    auto& old = wipe.AddComponent<Image>();
    old.SetPreserveAspect(true);
    old.SetRaycastTarget(false);
    // The mask is pinned to the left edge with the full height and no width. Because its pivot is
    // on the left too, widening it uncovers the new picture from left to right.
    GameObject& mask = wipe.CreateChild("Mask");
    mask.SetAnchorMin({0.0, 0.0});
    mask.SetAnchorMax({0.0, 1.0});
    mask.SetPivot({0.0, 0.5});
    mask.SetSizeDelta({0.0, 0.0});
    // The mask clips by the shape of the white image added next, and that image itself is not
    // drawn.
    mask.AddComponent<platform::Mask>().SetShowMaskGraphic(false);
    Fill(mask, Color::White());
    // The new picture has a fixed size of its own instead of stretching with its parent, so it
    // stays in place at full width while the mask around it widens.
    GameObject& fresh = mask.CreateChild("NewImage");
    fresh.SetAnchorMin({0.0, 0.5});
    fresh.SetAnchorMax({0.0, 0.5});
    fresh.SetPivot({0.0, 0.5});
    fresh.SetSizeDelta({layout.width, layout.height});
    auto& freshImage = fresh.AddComponent<Image>();
    freshImage.SetPreserveAspect(true);
    freshImage.SetRaycastTarget(false);
    auto& effect = wipe.AddComponent<MovingMaskTransactionEffect>();
    effect.OldImage = old;
    effect.RectTransformMask = mask;
    // The end position is the slot's width, where the whole new picture is uncovered.
    effect.EndPos = static_cast<float>(layout.width);
    // The speed grows with the width so that wide slots do not take much longer, but never falls
    // below 20. A width of 540 gives 30; a width of 180 would give 10 and is raised to 20. The two
    // meet at 360.
    effect.Speed = static_cast<float>(std::max(20.0, layout.width / 18.0));
    slot.mmte = effect;
    wipe.SetActive(false);
  }

  // The slot's tap: the whole slot, so a locked slot still opens its price card; its select
  // button lies over it while the slot has a style.
  Fill(object, Color{1.0f, 1.0f, 1.0f, 0.0f}, 0.0, true);
  auto& tap = object.AddComponent<platform::Button>();
  // A scaling transition here would act on the whole slot, including the unlock card and picker
  // that hang under it.
  tap.SetTransition(platform::SelectableTransition::None);
  tap.onClick.Add([self] {
    if (ItemDecoController* s = self.get()) s->OnItemCLick();
  });
  // This calls the same handler as the slot's own tap, so switching the object on or off does not
  // change what a tap on the slot does.
  GameObject& select = Stretch(object, "BtnSelect");
  Fill(select, Color{1.0f, 1.0f, 1.0f, 0.0f}, 0.0, true);
  auto& selectButton = select.AddComponent<platform::Button>();
  selectButton.SetTransition(platform::SelectableTransition::None);
  selectButton.onClick.Add([self] {
    if (ItemDecoController* s = self.get()) s->OnItemCLick();
  });
  slot.BtnSelect = select;

  // The effects are sized from the shorter side to stay inside the slot: 400 by 300 gives 210.
  const double spark = std::min(layout.width, layout.height) * 0.7;
  GameObject& effect = Place(object, "UnlockSuccessEffect", {0.0, 0.0}, {spark, spark});
  theme::Emoji(effect, kEmojiSparkle);
  effect.SetActive(false);
  slot.UnlockSuccessEffect = effect;
  // This object and EnoughStar get no graphic here; they are only made, switched off and bound to
  // the slot.
  GameObject& click = Place(object, "UnlockSuccessClick", {0.0, 0.0}, {spark, spark});
  click.SetActive(false);
  slot.UnlockSuccessClick = click;
  GameObject& star = Place(object, "EnoughStar", {0.0, 0.0}, {10.0, 10.0});
  star.SetActive(false);
  slot.EnoughStar = star;

  GameObject& unlock = Place(object, "btnUnlock", {0.0, 0.0}, {86.0, 86.0});
  // The badge's fill takes no taps, so it does not keep them from the slot behind it.
  Fill(unlock, colors::kPaper, 43.0);
  theme::Emoji(Place(unlock, "Lock", {0.0, 0.0}, {52.0, 52.0}), kEmojiLock);
  slot.btnUnlock = unlock;
  slot.aniBtnUnlock = BounceAnimator(unlock, {"BtnUnLockShow", "BtnUnLockHide"});
  unlock.SetActive(false);

  // The change and lock buttons of change-furniture mode; the task chain's icons land here.
  GameObject& change = Place(object, "aniChangeFurnitureBtn", {0.0, 0.0}, {112.0, 112.0});
  // The animator sits on the holder, so one bounce carries the change, lock and ad buttons
  // together.
  slot.aniChangeFurnitureBtn =
      BounceAnimator(change, {"RoomItemDecoChangeFurnitureBtn", "RoomItemDecoChangeFurnitureBtnOff"});
  auto& changeButton =
      PillButton(change, "btnChange", {0.0, 0.0}, {112.0, 112.0}, colors::kSecondary, colors::kSecondaryEdge);
  theme::Emoji(Place(changeButton.gameObject(), "Icon", {0.0, 4.0}, {64.0, 64.0}), kEmojiChange);
  auto& lockButton = PillButton(change, "btnLock", {0.0, 0.0}, {112.0, 112.0}, colors::kPaperDeep, colors::kFrame);
  theme::Emoji(Place(lockButton.gameObject(), "Icon", {0.0, 4.0}, {60.0, 60.0}), kEmojiLock);
  // Both buttons call the same handler, which is not told which one was tapped.
  for (platform::Button* b : {&changeButton, &lockButton}) {
    b->onClick.Add([self] {
      if (ItemDecoController* s = self.get()) s->OnChangeItemChangeFurnitureUI();
    });
  }
  GameObject& changeAds = Place(change, "BtnChangeWithAds", {0.0, 0.0}, {112.0, 112.0});
  changeAds.SetActive(false);
  slot.btnChange = changeButton.gameObject();
  slot.btnLock = lockButton.gameObject();
  slot.BtnChangeWithAds = changeAds;
  // The buttons and their holder all start switched off, so the holder and one of the buttons must
  // be switched on before anything shows. Change and lock lie on the same spot, which leaves room
  // for one at a time.
  changeButton.gameObject().SetActive(false);
  lockButton.gameObject().SetActive(false);
  change.SetActive(false);

  BuildUnlockCard(slot, object, layout);
  BuildStylePicker(slot, object, layout);
}

}  // namespace

DecoRoomController& BuildRoom(GameObject& canvas, const std::string& objectName, const RoomLayout& layout,
                              const LoadedBundle& bundle) {
  GameObject& room = Place(canvas, objectName, {0.0, 0.0}, {layout.width, layout.height});
  auto& backdrop = room.AddComponent<Image>();
  backdrop.SetSprite(SpriteOf(bundle, layout.background));
  // White leaves the backdrop's own colours alone. If the bundle has no such picture, the plain
  // image is tinted instead of standing there as a white sheet.
  backdrop.SetColor(backdrop.sprite() ? Color::White() : colors::kPaperDeep);
  backdrop.SetRaycastTarget(false);
  auto& controller = room.AddComponent<DecoRoomController>();
  controller.RoomID = layout.RoomID;
  controller.ConpleteDefault = layout.ConpleteDefault;
  controller.CompleteOrderShowing = layout.CompleteOrderShowing;
  // The pointers refer into the caller's layout and are used only during this call; sorting them
  // leaves the layout itself untouched.
  std::vector<const RoomSlotLayout*> slots;
  for (const RoomSlotLayout& slot : layout.slots) slots.push_back(&slot);
  // A lower order is built earlier and so lies further back. The stable sort keeps slots of equal
  // order as the layout lists them: orders 2, 1, 2 build the second slot, then the first, then the
  // third.
  std::stable_sort(slots.begin(), slots.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
  for (const RoomSlotLayout* slot : slots) BuildSlot(room, *slot, bundle);
  return controller;
}

DecoController& BuildRoomView(platform::Scene& scene, DecoControllerServices services) {
  platform::World& world = scene.world();
  // The negative sorting order puts this canvas below those at 0 and above, and whatever has no
  // canvas of its own inside it is drawn at that level.
  GameObject& canvas = platform::CreateCanvasRoot(world, "Canvas", -10);
  // The wall colour runs on above and below the room on tall screens.
  Fill(canvas, Color::FromRgb(0xEBD9C3));
  GameObject& viewObject = world.CreateGameObject("DecoController");
  auto& view = viewObject.AddComponent<DecoController>(services);
  view.Canvas = canvas;
  // The flyers cross the room on their way to a slot or to a counter of the display: drawn as
  // a layer of their own over the display's (10), so they neither pass under nor land behind
  // its counters, and under its panels (20) and curtain.
  GameObject& flyers = Stretch(canvas, "FlyerLayer");
  auto& flyerLayer = flyers.AddComponent<platform::Canvas>();
  // Without the override the order set next would not count, and the flyers would be drawn at the
  // level of the canvas around them.
  flyerLayer.SetOverrideSorting(true);
  flyerLayer.SetSortingOrder(kFlyerSortingOrder);
  view.FlyerLayer = flyers;

  // The buttons below copy this weak reference, so a tap after the controller is gone is ignored.
  platform::WeakRef<DecoController> self(view);
  // Above the display's Tasks button in the bottom-left corner, where a tap reaches it.
  auto& enter = PillButton(canvas, "ChangeFuniture", {-420.0, -610.0}, {132.0, 132.0}, colors::kSecondary,
                           colors::kSecondaryEdge);
  theme::Emoji(Place(enter.gameObject(), "Icon", {0.0, 4.0}, {76.0, 76.0}), kEmojiChange);
  enter.onClick.Add([self] {
    if (DecoController* v = self.get()) v->ShowChangeFurniture(true);
  });

  GameObject& panel = Card(canvas, "goPanelChangeFurniture", {0.0, -820.0}, {640.0, 150.0}, 60.0);
  auto& done = PillButton(panel, "BtnClose", {200.0, 0.0}, {190.0, 96.0}, colors::kPrimary, colors::kPrimaryEdge);
  Label(Stretch(done.gameObject(), "Label"), "\xE2\x9C\x93", 56.0, colors::kInkOnColor);
  done.onClick.Add([self] {
    if (DecoController* v = self.get()) v->HideChangeFurniture();
  });
  theme::Emoji(Place(panel, "Icon", {-200.0, 0.0}, {84.0, 84.0}), kEmojiChange);
  // The panel starts hidden, and its button and the one above lead to opposite calls: one shows
  // change mode, the other hides it.
  panel.SetActive(false);
  view.goPanelChangeFurniture = panel;
  (void)scene;
  return view;
}

}  // namespace lumidell
