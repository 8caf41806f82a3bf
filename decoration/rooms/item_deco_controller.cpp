/*
 * Runs one furniture slot from the status that the room view stores under its ID. SetUpData turns
 * that status into the locked or owned look, and almost every flow ends by calling it again. A tap
 * opens either the name card of a locked slot or the style picker of an owned one; picking a cell
 * saves at once, and closing or confirming leads through OnHide and Finish to ReturnStep. The
 * view's IsSelect1 flag is shared by the slots: OnItemCLick takes it and ReturnStep gives it back,
 * so each picker path has to reach ReturnStep or further taps are ignored.
 */
#include "decoration/rooms/item_deco_controller.h"

#include <algorithm>
#include <utility>

#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/ports/translations.h"
#include "decoration/bundles/loaded_bundle.h"
#include "decoration/mask_wipe.h"
#include "decoration/ports/room_shell.h"
#include "decoration/rooms/deco_controller.h"
#include "decoration/rooms/deco_room_controller.h"
#include "platform/anim/animator.h"
#include "platform/base/check.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::WeakRef;

// These are seconds of real time handed to After. A closing animation state is started first and
// its object is deactivated this much later. On a confirm the picker wait runs twice, once before
// OnHide and once inside it, so the picker object goes at about 0.6 s.
constexpr double kPickerClose = 0.3;
constexpr double kUnlockPanelClose = 0.2;
// Both effect times count from the same call, so the hide time has to stay the larger: shown at
// 0.4 and hidden at 0.8 leaves 0.4 s on screen.
constexpr double kEffectShow = 0.4;
constexpr double kEffectHide = 0.8;
constexpr double kButtonsOff = 0.3;
constexpr double kLockBadgeOff = 0.25;

// An empty or expired reference is skipped, so a layout may leave a role unset without the callers
// checking.
void Show(const WeakRef<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

// Changes only whether the control reacts; the object stays as visible as it was. Objects without
// a Selectable are left alone.
void Enable(const WeakRef<GameObject>& object, bool interactable) {
  if (GameObject* o = object.get()) {
    if (auto* control = o->GetComponent<platform::Selectable>()) control->SetInteractable(interactable);
  }
}

// Accepts plain digits only: "1" and "01" both match 1, while a sign, a space, empty text or no
// text match nothing. A cost key that fails here therefore shows neither the coin nor the gem.
bool ParsesTo(const std::optional<std::string>& text, int value) {
  if (!text || text->empty()) return false;
  int parsed = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return false;
    parsed = parsed * 10 + (c - '0');
    if (parsed > 1000000000) return false;
  }
  return parsed == value;
}

std::string CostText(const std::optional<std::string>& value) {
  // The price is shown as an integer; anything else in the text shows as 0.
  if (!value) return "0";
  // Reading stops at the first character that is not a digit, so "12a" gives 12, "-5" gives -5,
  // and "abc" or a lone "-" gives 0.
  long long amount = 0;
  std::size_t at = 0;
  const std::string& v = *value;
  const bool negative = !v.empty() && v[0] == '-';
  if (negative) at = 1;
  for (; at < v.size() && v[at] >= '0' && v[at] <= '9'; ++at) {
    // Clamping after every digit keeps the next multiplication small however long the text is:
    // "3000000000" reaches 2147483647 at its last digit and stays there.
    amount = std::min<long long>(amount * 10 + (v[at] - '0'), 2147483647LL);
  }
  return std::to_string(negative ? -amount : amount);
}

}  // namespace

DecoController* ItemDecoController::decoController() const { return DecoController::Instance(world()); }

DecoRoomController* ItemDecoController::room() const {
  return gameObject().GetComponentInParent<DecoRoomController>(true);
}

std::optional<platform::Sprite> ItemDecoController::CurrentSprite() const {
  const platform::Image* image = ImgItem.get();
  return image ? image->sprite() : std::nullopt;
}

void ItemDecoController::After(double seconds, std::function<void()> step) {
  (void)StartCoroutine(Delay(seconds, std::move(step)));
}

// Both parameters are taken by value because the coroutine resumes after the caller has returned;
// its frame must own the step until then.
platform::Routine ItemDecoController::Delay(double seconds, std::function<void()> step) {
  co_await platform::WaitForSecondsRealtime{seconds};
  step();
}

void ItemDecoController::PlaySfx(const std::string& clip) const {
  if (AudioController* audio = AudioController::Instance(world())) audio->PlaySfx(clip);
}

void ItemDecoController::PlayState(const WeakRef<platform::Animator>& animator, const char* state) const {
  if (platform::Animator* a = animator.get()) a->Play(state);
}

// The bundle of the current room wins. The shared catalogue is asked only when hotFix is set and
// the bundle has no usable picture, and the result is empty when both fail. The picker icons are
// what use the fallback; the slot's own pictures come from the bundle alone.
std::optional<platform::Sprite> ItemDecoController::BundleSprite(const std::string& name, bool hotFix) const {
  if (DecoController* view = decoController()) {
    if (const LoadedBundle* bundle = view->currentRoomAb()) {
      if (auto sprite = bundle->LoadSprite(name); sprite && sprite->sprite) return sprite->sprite;
    }
  }
  if (hotFix) {
    if (const ResourceHelper* catalogue = ResourceHelper::Instance(world())) {
      if (auto sprite = catalogue->GetHotFixSprite(name); sprite && sprite->sprite) return sprite->sprite;
    }
  }
  return std::nullopt;
}

std::optional<platform::Sprite> ItemDecoController::StyleSprite(int status) const {
  // Statuses count from 0 and picture names from 1: status 0 gives ID_1 and status 2 gives ID_3.
  // The ad style, 9999, borrows ID_3 instead of asking for ID_10000.
  const int number = status == kAdStyle ? 3 : status + 1;
  return BundleSprite(ID + "_" + std::to_string(number), false);
}

// Can run at any time and over any earlier state, because it first clears the highlights, the
// effect and idcState and then rebuilds from the stored status. It leaves the picker and the name
// card open or closed as they are; OnHide and HideAll deal with those.
void ItemDecoController::SetUpData(std::shared_ptr<const FurnitureItem> item) {
  Show(UnlockSuccessEffect, false);
  hasAds = false;
  idcState = ItemDecoControllerState::ignore;
  if (iconItemAds) Show(WeakRef<GameObject>(iconItemAds->gameObject().parent()), false);
  if (GameObject* picker = goPanelSelectItem.get()) {
    if (auto* canvas = picker->GetComponent<platform::Canvas>()) canvas->SetSortingOrder(9999);
  }
  for (const auto& hl : goSelectHL) Show(hl, false);
  Show(goSelectHLItemAds, false);
  Show(goSelectHLItemAdsOn, false);

  furnitureItem = std::move(item);
  DecoController* view = decoController();
  // Without a room view the slot counts as locked and gets a fresh record of its own, so the rest
  // of the set-up has something to work on.
  const int status = view ? view->GetFurnitureStatus(ID) : FurnitureData::kLocked;
  furnitureData = view ? view->GetFurnitureData(ID) : std::make_shared<FurnitureData>(ID);
  isUnlock = status != FurnitureData::kLocked;

  if (!isUnlock) {
    idcState = ItemDecoControllerState::llock;
    Show(BtnSelect, false);
    Show(btnUnlock, false);
    if (platform::Image* image = ImgItem.get()) {
      image->gameObject().SetActive(HasDefaultImage);
      if (HasDefaultImage) image->SetSprite(BundleSprite(ID + "_0", false));
    }
    // The condition is the ID of another slot that must be unlocked first. While that one is
    // locked, this slot goes to ignore and its select button stops reacting. An empty condition or
    // "None" means no requirement, and the button's interactable flag is then left as it was.
    const std::optional<std::string> condition = furnitureItem ? furnitureItem->UnlockCondition : std::nullopt;
    if (condition && !condition->empty() && *condition != "None") {
      if (view && view->GetFurnitureStatus(*condition) == FurnitureData::kLocked) {
        idcState = ItemDecoControllerState::ignore;
        Enable(BtnSelect, false);
      } else {
        Enable(BtnSelect, true);
      }
    }
    gameObject().SetActive(true);
    if (platform::Text* name = txtNmae.get()) name->SetText(GameText(world(), "NAME_" + ID));
    const KeyValue cost = furnitureItem ? furnitureItem->UnlockCost : KeyValue{};
    Show(goCoin, ParsesTo(cost.Key, 0));
    Show(goGem, ParsesTo(cost.Key, 1));
    if (platform::Text* price = txtCost.get()) price->SetText(CostText(cost.Value));
    Show(EnoughStar, false);
    ShowAnimBtnUnlock(true);
  } else {
    Show(BtnSelect, true);
    Enable(BtnSelect, true);
    Show(btnUnlock, false);
    if (platform::Image* image = ImgItem.get()) {
      image->gameObject().SetActive(true);
      image->SetSprite(StyleSprite(status));
    }
    if (status == kAdStyle) {
      Show(goSelectHLItemAds, true);
      Show(BtnConfirm, false);
    } else {
      // The range check guards the three-element highlight array: a status of 3 or above has no
      // cell here and highlights nothing.
      if (status >= 0 && status < 3) Show(goSelectHL[static_cast<std::size_t>(status)], true);
      Show(BtnConfirm, status < 4);
    }
    Show(BtnConfirmAds, status == kAdStyle && hasAds);
  }
  // The ad cell stays hidden and the third style cell shown while the slot has no ad style.
  if (iconItemAds) Show(WeakRef<GameObject>(iconItemAds->gameObject().parent()), hasAds);
  if (GameObject* third = goSelectHL[2].get()) Show(WeakRef<GameObject>(third->parent()), !hasAds);
  Show(btnUnlock, false);
}

// Tints the picture to grey and back, half a second each way, until StopPulse kills the tween. An
// earlier tween on the picture is killed first so that two loops never fight over its colour. The
// flag is set even when there is no picture or tween manager.
void ItemDecoController::StartPulse() {
  platform::Image* image = ImgItem.get();
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  pulsing_ = true;
  if (!image || !tweens) return;
  tweens->Kill(*image);
  tweens->DOColor(*image, platform::Color{0.78f, 0.78f, 0.78f, 1.0f}, 0.5)
      .SetLoops(-1, platform::LoopType::Yoyo)
      .SetUpdate(true);
}

void ItemDecoController::StopPulse() {
  pulsing_ = false;
  platform::Image* image = ImgItem.get();
  if (!LUMIDELL_CHECK(image != nullptr, "a furniture slot's builder gives it its picture")) return;
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) tweens->Kill(*image);
  // The tween can be killed halfway through its tint, so the colour is put back by hand.
  image->SetColor(platform::Color::White());
}

// For an owned slot IsSelect1 stays set until ReturnStep, which blocks taps on other slots while
// the picker is open. A locked slot only toggles its name card, so the pulse and the flag are
// undone within the same call.
void ItemDecoController::OnItemCLick() {
  DecoController* view = decoController();
  if (!view || view->IsSelect1) return;
  view->IsSelect1 = true;
  PlaySfx("sfx_item_select");
  StartPulse();
  if (isUnlock) {
    if (IRoomShell* shell = view->shell()) shell->HideAllMainMenuUI(false);
    ShowPanelSelectItem();
    // Kept before any cell can be tapped, because Finish and ShowChangeItemEffect compare against
    // it to tell whether the picture changed.
    OldSprite = CurrentSprite();
    if (DecoRoomController* r = room()) r->ShowAllAnimBtnUnlock(false);
  } else {
    StopPulse();
    OnBtnUnlockClick();
    view->IsSelect1 = false;
  }
}

// The change button's way into the same picker. It starts no pulse and does not take IsSelect1;
// instead it raises IsOnChangeItemChangeFurnitureUI, which makes ReturnStep go back to change mode
// rather than to the normal room.
void ItemDecoController::OnChangeItemChangeFurnitureUI() {
  DecoController* view = decoController();
  if (!LUMIDELL_CHECK(view != nullptr, "a furniture slot belongs to a room view")) return;
  if (isUnlock) {
    if (IRoomShell* shell = view->shell()) shell->HideAllMainMenuUI(false);
    ShowPanelSelectItem();
    OldSprite = CurrentSprite();
    DecoRoomController* r = room();
    if (r) r->ShowAllAnimBtnUnlock(false);
    IsOnChangeItemChangeFurnitureUI = true;
    if (r) r->HideChangeFurnitureItem2(ID);
    PlayState(aniChangeFurnitureBtn, "RoomItemDecoChangeFurnitureBtnOff");
    After(kButtonsOff, [this] { ActiveaniChangeFurnitureBtn(false); });
  } else {
    StopPulse();
    OnBtnUnlockClick();
    view->IsSelect1 = false;
  }
}

// Works as a toggle: a tap while the card is active closes it through OnHide.
void ItemDecoController::OnBtnUnlockClick() {
  if (goPanelUnlock && goPanelUnlock->activeSelf()) {
    OnHide();
    return;
  }
  // One name card at a time.
  for (ItemDecoController* other : world().FindObjectsOfType<ItemDecoController>()) {
    // A card that is already leaving is still active, but its state was restored by OnHide, so the
    // state test keeps it from being closed twice.
    if (other != this && other->idcState == ItemDecoControllerState::unlockPanel && other->goPanelUnlock &&
        other->goPanelUnlock->activeSelf()) {
      other->OnHide();
    }
  }
  Show(goPanelUnlock, true);
  KeepCardClearOfTheMenus();
  if (DecoController* view = decoController()) {
    if (IRoomShell* shell = view->shell()) shell->ShowPanel(*this, room_panel::kItemDeco);
  }
  // Saved only when coming from another state. Storing unlockPanel here would make OnHide restore
  // the card's own state, and the slot would still count as having an open card.
  if (idcState != ItemDecoControllerState::unlockPanel) stateBeforeCard_ = idcState;
  idcState = ItemDecoControllerState::unlockPanel;
  PlayState(aniPanelUnlock, "PanelUnlockOn");
  if (platform::Text* name = txtNmae.get()) name->SetText(GameText(world(), "NAME_" + ID));
}

void ItemDecoController::ShowPanelSelectItem() {
  if (!iconsCollected) {
    iconsCollected = true;
    for (std::size_t k = 0; k < 3; ++k) {
      // The highlight is used as the way into its cell: its parent is the cell, and the cell's
      // second child is the icon. The ad cell has its icon looked up by name instead.
      GameObject* hl = goSelectHL[k].get();
      GameObject* cell = hl ? hl->parent() : nullptr;
      GameObject* second = cell ? cell->GetChild(1) : nullptr;
      imgSelectIcon[k] = second ? second->GetComponent<platform::Image>() : nullptr;
    }
    if (iconItemAds) {
      GameObject* cell = iconItemAds->gameObject().parent();
      GameObject* icon = cell ? cell->Find("Icon") : nullptr;
      imgSelectIcon[3] = icon ? icon->GetComponent<platform::Image>() : nullptr;
    }
  }
  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  for (std::size_t k = 0; k < imgSelectIcon.size(); ++k) {
    platform::Image* icon = imgSelectIcon[k].get();
    if (!icon) continue;
    // The first three cells use numbers 1 to 3 and styles 0 to 2. The fourth, the ad cell, reuses
    // number 3 for its picture but asks the record about style 9999.
    const int number = k == 3 ? 3 : static_cast<int>(k) + 1;
    icon->SetSprite(BundleSprite(ID + "_" + std::to_string(number) + "_ICON", true));
    const int style = k == 3 ? kAdStyle : static_cast<int>(k);
    const bool unlocked = furnitureData && furnitureData->IsUnlockStyle(style);
    const platform::UiMaterial material = unlocked
                                              ? (catalogue ? catalogue->DefaultMaterial : platform::UiMaterial::Default)
                                              : (catalogue ? catalogue->GrayMaterial : platform::UiMaterial::Grey);
    // Icon and cell share the material, so a style not yet unlocked is greyed as a whole; the icon
    // is also darkened to a translucent black.
    icon->SetMaterial(material);
    if (GameObject* cell = icon->gameObject().parent()) {
      if (auto* cellImage = cell->GetComponent<platform::Image>()) cellImage->SetMaterial(material);
    }
    icon->SetColor(unlocked ? platform::Color::White() : platform::Color{0.0f, 0.0f, 0.0f, 0.46f});
    GameObject& o = icon->gameObject();
    o.SetSizeDelta({205.0, 205.0});
    o.SetAnchorMin({0.5, 0.5});
    o.SetAnchorMax({0.5, 0.5});
    o.SetPivot({0.5, 0.5});
    o.SetAnchoredPosition({0.0, 9.0});
  }
  if (GameObject* picker = goPanelSelectItem.get()) {
    if (GameObject* title = picker->Find("Title/Label")) {
      if (auto* text = title->GetComponent<platform::Text>()) text->SetText(GameText(world(), "NAME_" + ID));
    }
  }
  Show(goPanelSelectItem, true);
  PlayState(aniPanelSelectItem, "PanelSelectItem");
  if (DecoController* view = decoController()) {
    if (IRoomShell* shell = view->shell()) shell->ShowPanel(*this, room_panel::kItemDeco);
  }
  idcState = ItemDecoControllerState::confirmPanel;
}

// A style counts as unlocked only if the record lists it in UnlockItem; otherwise the player gets
// a notification and nothing changes. Saving happens here, not at confirm, so closing the picker
// keeps the last cell tapped.
void ItemDecoController::OnPSIItemCLick(int Index) {
  const bool listed = furnitureData && furnitureData->UnlockItem &&
                      std::find(furnitureData->UnlockItem->begin(), furnitureData->UnlockItem->end(), Index) !=
                          furnitureData->UnlockItem->end();
  DecoController* view = decoController();
  if (!listed) {
    if (view) {
      if (IRoomShell* shell = view->shell()) {
        shell->ShowInGameNotification(GameText(world(), "txt_item_decor_not_unlock"));
      }
    }
    return;
  }
  PlaySfx("sfx_item_select");
  if (platform::Image* image = ImgItem.get()) image->SetSprite(StyleSprite(Index));
  Show(BtnConfirm, Index < 4);
  Show(BtnConfirmAds, Index == kAdStyle && hasAds);
  if (BtnConfirm && BtnConfirm->activeSelf()) {
    const char* state = isFirstUnlock ? "ConfirmButton" : "ConfirmButtonNormal";
    PlayState(aniBtnConfirm, state);
    if (BtnConfirmAds && BtnConfirmAds->activeSelf()) PlayState(aniBtnConfirmAds, state);
  }
  if (platform::Image* image = ImgItem.get()) image->gameObject().SetActive(true);
  for (const auto& hl : goSelectHL) Show(hl, false);
  Show(goSelectHLItemAds, false);
  Show(goSelectHLItemAdsOn, false);
  // The ad style is previewed but not saved by a tap; OnEarnReward is what stores it.
  if (Index <= 3) {
    if (view) view->SetFurnitureStatus(ID, Index);
    if (Index >= 0 && Index < 3) Show(goSelectHL[static_cast<std::size_t>(Index)], true);
  }
  if (Index == kAdStyle) Show(goSelectHLItemAds, true);
}

void ItemDecoController::OnBtnConfirmClick() {
  PlaySfx("sfx_item_confirm");
  OnBtnConfirmClickNoSound();
}

// Splits the confirm in two: the closing animation starts now, and 0.3 s later OnHide rebuilds the
// slot and DoChangeStyle plays the change. OnHide takes closing_ back to false and skips its own
// Finish, so ReturnStep is not run from both.
void ItemDecoController::OnBtnConfirmClickNoSound() {
  if (DecoRoomController* r = room()) r->ReSetItemDecoController();
  PlayState(aniPanelSelectItem, "PanelSelectItemOff");
  // The change style step below wipes and returns; the close must not do it a second time.
  closing_ = true;
  After(kPickerClose, [this] {
    OnHide();
    DoChangeStyle();
  });
  // OnHide returns at once while this flag is set, which keeps a first unlock from being closed
  // without a confirm. It has to be cleared before the delayed OnHide runs.
  isFirstUnlock = false;
  if (DecoController* view = decoController()) {
    if (IRoomShell* shell = view->shell()) shell->ShowInterstitial(kInterstitialDecorPlaced);
  }
}

void ItemDecoController::Update() {
  // Testing the state as well as the card stops a second close during the 0.2 s in which the card
  // is still active but leaving.
  if (idcState != ItemDecoControllerState::unlockPanel || !goPanelUnlock || !goPanelUnlock->activeSelf()) return;
  const platform::Input* input = world().services().Get<platform::Input>();
  if (!input) return;
  for (const platform::Touch& touch : input->touches()) {
    if (touch.phase != platform::TouchPhase::Began) continue;
    const platform::Vec2 at = input->ScreenToCanvas(touch.position);
    // Both rectangles are compared in canvas units, hence the conversion above. A touch on the
    // slot itself is skipped because its own tap handler already toggles the card.
    if (gameObject().WorldRect().Contains(at) || goPanelUnlock->WorldRect().Contains(at)) continue;
    OnHide();
    return;
  }
}

void ItemDecoController::KeepCardClearOfTheMenus() {
  GameObject* card = goPanelUnlock.get();
  if (!card) return;
  // The display's side menus stand in the outer columns of the screen.
  constexpr double kLeft = 230.0;
  // On the 1080-wide canvas this leaves 230 free on both sides. A card at x 700 that is 300 wide
  // ends at 1000 and moves by -150 to x 550.
  constexpr double kRight = 850.0;
  const platform::Rect r = card->WorldRect();
  double shift = 0.0;
  if (r.x < kLeft) shift = kLeft - r.x;
  // Checked after the left side with that shift included, so the right limit wins for a card wider
  // than 620: at x 100 and width 700 the shift drops from 130 to 50, and the card ends at 850.
  if (r.x + r.width + shift > kRight) shift = kRight - (r.x + r.width);
  if (shift != 0.0) {
    const platform::Vec2 at = card->anchoredPosition();
    card->SetAnchoredPosition({at.x + shift, at.y});
  }
}

// Closes whichever panel is open, the name card first. The card path restores the earlier state
// and returns without a rebuild; the picker path goes on to rebuild the slot, bring the main menu
// back and finish the style change.
void ItemDecoController::OnHide() {
  if (isFirstUnlock) return;
  DecoController* view = decoController();
  IRoomShell* shell = view ? view->shell() : nullptr;
  if (goPanelUnlock && goPanelUnlock->activeSelf()) {
    // Closing: a second close (a touch while it leaves) does nothing more.
    if (idcState == ItemDecoControllerState::unlockPanel) idcState = stateBeforeCard_;
    PlayState(aniPanelUnlock, "PanelUnlockOff");
    After(kUnlockPanelClose, [this] { Show(goPanelUnlock, false); });
    if (shell) shell->HidePanel(*this);
    return;
  }
  if (shell) shell->HidePanel(*this);
  // Rereads the stored status, so a style saved by a cell tap stays on the slot even when the
  // picker is closed without confirming.
  SetUpData(furnitureItem);
  PlayState(aniPanelSelectItem, "PanelSelectItemOff");
  if (shell) shell->ShowAllMainMenuUI(false);
  // Read and cleared now, since the step below runs 0.3 s later and needs the value that belonged
  // to this close.
  const bool fromConfirm = std::exchange(closing_, false);
  After(kPickerClose, [this, fromConfirm] {
    Show(goPanelSelectItem, false);
    if (!fromConfirm) Finish(true);
  });
}

// Reaches ReturnStep either way: directly when the picture is unchanged or the slot has no wipe,
// otherwise from the callback of the wipe.
void ItemDecoController::Finish(bool wipe) {
  MovingMaskTransactionEffect* effect = mmte.get();
  if (wipe && HasTransactionEffect && effect && CurrentSprite() != OldSprite) {
    // The new picture widens over the old one inside the mask.
    if (GameObject* mask = effect->RectTransformMask.get()) {
      if (GameObject* fresh = mask->GetChild(0)) {
        if (auto* image = fresh->GetComponent<platform::Image>()) image->SetSprite(CurrentSprite());
      }
    }
    // The effect holds the callback for the length of the wipe, so it gets a weak reference and
    // does nothing if the slot has gone by then.
    platform::WeakRef<ItemDecoController> self(*this);
    effect->StartAnimation(OldSprite, [self] {
      if (ItemDecoController* slot = self.get()) slot->ReturnStep();
    });
    return;
  }
  ReturnStep();
}

void ItemDecoController::DoChangeStyle() {
  ShowChangeItemEffect();
  Finish(true);
}

// Releases IsSelect1 before choosing where to go, so both exits accept taps again. The change-mode
// exit skips StopPulse because that entry never started a pulse.
void ItemDecoController::ReturnStep() {
  ++returnSteps;
  DecoController* view = decoController();
  if (view) view->IsSelect1 = false;
  if (IsOnChangeItemChangeFurnitureUI) {
    IsOnChangeItemChangeFurnitureUI = false;
    if (view) view->ShowChangeFurniture(false);
    return;
  }
  if (DecoRoomController* r = room()) r->ShowAllAnimBtnUnlock(true);
  StopPulse();
}

// Does nothing when the picture is the same as before. With a wipe or an item animator the effect
// waits 0.4 s; with neither it shows at once and stays for the full 0.8 s.
void ItemDecoController::ShowChangeItemEffect() {
  if (CurrentSprite() == OldSprite) return;
  if (HasTransactionEffect) {
    After(kEffectShow, [this] { Show(UnlockSuccessEffect, true); });
  } else if (aniItem) {
    PlayState(aniItem, "RoomItemComplete1");
    After(kEffectShow, [this] { Show(UnlockSuccessEffect, true); });
  } else {
    Show(UnlockSuccessEffect, true);
  }
  After(kEffectHide, [this] { Show(UnlockSuccessEffect, false); });
}

// Takes a style granted from outside the picker. Only 0 to 2 are accepted; anything else is logged
// and leaves the slot untouched.
void ItemDecoController::UnlockStyle(int Style) {
  if (Style < 0 || Style > 2) {
    platform::Log::Error("UnlockStyle: no style " + std::to_string(Style) + " on " + ID);
    return;
  }
  OldSprite = CurrentSprite();
  isUnlock = true;
  if (!furnitureData) {
    if (DecoController* view = decoController()) furnitureData = view->GetFurnitureData(ID);
  }
  // Has to come before OnPSIItemCLick, which refuses a style missing from UnlockItem. That call
  // then previews and saves the style, so the later SetUpData finds the slot unlocked.
  if (furnitureData) furnitureData->UnlockStyle(Style);
  OnPSIItemCLick(Style);
  DoChangeStyle();
  SetUpData(furnitureItem);
  PlaySfx("sfx_item_confirm");
}

void ItemDecoController::OnEarnReward() {
  DecoController* view = decoController();
  // Stored before the confirm and the set-up below, because SetUpData takes the picture and
  // highlight from the stored status and would otherwise bring back the previous style.
  if (view) view->SetFurnitureStatus(ID, kAdStyle);
  OnBtnConfirmClickNoSound();
  SetUpData(furnitureItem);
  if (view && view->isChangingFurniture) SetUpdataChangeFurniture(0);
}

void ItemDecoController::OnUseGemUnlock() {
  OnEarnReward();
  DecoController* view = decoController();
  if (view && view->isChangingFurniture) SetUpdataChangeFurniture(0);
}

// With true the unlock button vanishes at once; with false its hide animation gets 0.25 s first.
void ItemDecoController::HideAll(bool ignoreAnimBtnUnlock) {
  Show(btnLock, false);
  Show(btnChange, false);
  Show(BtnChangeWithAds, false);
  Show(goPanelSelectItem, false);
  Show(goPanelUnlock, false);
  if (aniChangeFurnitureBtn) aniChangeFurnitureBtn->gameObject().SetActive(false);
  if (ignoreAnimBtnUnlock) {
    Show(btnUnlock, false);
  } else {
    ShowAnimBtnUnlock(false);
    After(kLockBadgeOff, [this] { Show(btnUnlock, false); });
  }
}

// Puts the slot in change mode. The select button is disabled so that a tap on the furniture
// cannot open the normal picker, and after the delay a lock button or a change button appears
// depending on isUnlock.
void ItemDecoController::SetUpdataChangeFurniture(float delay) {
  Enable(BtnSelect, false);
  HideAll(false);
  gameObject().SetActive(true);
  WeakRef<GameObject> button;
  if (!isUnlock) {
    if (platform::Image* image = ImgItem.get()) image->gameObject().SetActive(HasDefaultImage);
    button = btnLock;
  } else {
    if (hasAds) return;
    button = btnChange;
  }
  After(delay, [this, button] {
    // HideAll deactivated this object, so it must be active again before its state is played.
    if (aniChangeFurnitureBtn) aniChangeFurnitureBtn->gameObject().SetActive(true);
    PlayState(aniChangeFurnitureBtn, "RoomItemDecoChangeFurnitureBtn");
    Show(button, true);
  });
}

// Leaves change mode in delay plus 0.3 s: the button animates out, then the slot is rebuilt. The
// select button is enabled last, so it ends up reacting whatever SetUpData chose.
void ItemDecoController::HideChangeFurniture(float delay) {
  After(delay, [this] {
    PlayState(aniChangeFurnitureBtn, "RoomItemDecoChangeFurnitureBtnOff");
    After(kButtonsOff, [this] {
      HideAll(true);
      SetUpData(furnitureItem);
      Enable(BtnSelect, true);
    });
  });
}

// Only clears the buttons: there is no rebuild and the select button is not enabled again, so a
// slot in change mode remains closed to normal taps.
void ItemDecoController::HideChangeFurniture2() {
  PlayState(aniChangeFurnitureBtn, "RoomItemDecoChangeFurnitureBtnOff");
  After(kButtonsOff, [this] { HideAll(true); });
}

void ItemDecoController::ShowAnimBtnUnlock(bool Active) {
  // An owned slot has no unlock button to animate, and an inactive one is left alone.
  if (isUnlock || !aniBtnUnlock || !aniBtnUnlock->gameObject().activeSelf()) return;
  PlayState(aniBtnUnlock, Active ? "BtnUnLockShow" : "BtnUnLockHide");
}

void ItemDecoController::ActiveaniChangeFurnitureBtn(bool active) {
  if (aniChangeFurnitureBtn) aniChangeFurnitureBtn->gameObject().SetActive(active);
}

// Sets the starting picture for DoCompleteRoomAnimation, which should get the same isShow: true
// begins from the ID_0 picture, false begins with the picture hidden.
void ItemDecoController::PrepareCompleteRoomAnimation(bool isShow) {
  if (isShow) {
    if (MovingMaskTransactionEffect* effect = mmte.get()) {
      effect->Prepare(BundleSprite(ID + "_0", false));
    } else if (platform::Image* image = ImgItem.get()) {
      image->SetSprite(BundleSprite(ID + "_0", false));
    }
  } else if (platform::Image* image = ImgItem.get()) {
    image->gameObject().SetActive(false);
  }
}

void ItemDecoController::DoCompleteRoomAnimation(bool isShow) {
  if (isShow) {
    if (MovingMaskTransactionEffect* effect = mmte.get()) {
      // The wipe reveals the furniture by itself, so this path skips the success effect below.
      effect->DoAnimation(nullptr);
      return;
    }
    if (platform::Image* image = ImgItem.get()) {
      DecoController* view = decoController();
      image->SetSprite(StyleSprite(view ? view->GetFurnitureStatus(ID) : 0));
    }
  } else if (platform::Image* image = ImgItem.get()) {
    image->gameObject().SetActive(true);
  }
  // Clearing the old picture makes the comparison in ShowChangeItemEffect see a change, so the
  // effect plays for a slot whose style stayed the same. With no picture at all both sides are
  // empty and nothing plays.
  OldSprite = std::nullopt;
  ShowChangeItemEffect();
}

}  // namespace lumidell
