/*
 * Runs one item on the board: it binds the view to a shared record, draws its status, follows a
 * drag and turns the release into a move, merge, swap or drop into a container. Binding runs from
 * SetUpData through ReSetUpData to SetUpItemStatus, and a changed record goes down the same path
 * again. For moves, swaps, merges and storing, the board model decides first and rewrites the
 * records; the view then follows its outcome. Clock ticks refresh the stock and end bubbles.
 * Changes to another item wait for the end of the frame, so code that asks for one still sees the
 * old record.
 */
#include "board/base_item_controller.h"

#include <algorithm>

#include "board/board_controller.h"
#include "board/effect_item_controller.h"
#include "board/item_source_controller.h"
#include "board/ports/board_display.h"
#include "board/ports/board_hooks.h"
#include "board/sub_type_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_data.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;
using platform::Vec3;

namespace {

// An icon id that contains this text anywhere is shown by the effects object instead of the item's
// own image; see SetIcon.
constexpr const char* kAnimatedIconMarker = "anim_";

}  // namespace

BaseItemController::~BaseItemController() = default;

// Falls back to (0, 0) without a record or a point, so the result alone does not prove that the
// item has a cell.
Point BaseItemController::point() const { return itemData && itemData->Point ? *itemData->Point : Point(0, 0); }

// canTap is false while the item travels to the centre of its slot, so an item in flight cannot be
// picked up even if its record allows moves.
bool BaseItemController::CanMove() const { return itemData && itemData->CanMove() && canTap; }

double BaseItemController::Now() const {
  const BoardController* b = board();
  return b ? b->Now() : 0.0;
}

void BaseItemController::PlaySound(const std::string& clip) const {
  if (const BoardController* b = board()) b->PlaySound(clip);
}

// May run again for an item that is already subscribed, since ReSetUpData on a ticking item comes
// through here each time.
void BaseItemController::SubscribeClock() {
  if (BoardController* b = board(); b && b->gameClock()) b->gameClock()->SubcribeITimer(*this);
}

void BaseItemController::UnsubscribeClock() {
  if (BoardController* b = board(); b && b->gameClock()) b->gameClock()->UnSubcribeITimer(*this);
}

// While this is off, the pointer passes through the item to the slot beneath it. BeginDrag turns
// it off, and each way out of a drag (drop, return, removal, disable) has to turn it on again, or
// the item could no longer be touched.
void BaseItemController::SetCatchesPointer(bool on) {
  if (platform::CanvasGroup* group = canvasGroup.get()) group->SetBlocksRaycasts(on);
}

// Both sides must agree: the item holds a pointer id and the board names it as the moving item.
// Once either is cleared, a late Drag or EndDrag is ignored.
bool BaseItemController::IsDragged() const {
  const BoardController* b = board();
  return dragPointer_ != -1 && b && b->CurrentMoveItem.Is(this);
}

// --- set-up -------------------------------------------------------------------------------

void BaseItemController::SetBoadController() {
  // Looked up once and kept. If the lookup or the cast fails the reference stays empty, steps that
  // need the board are skipped, and the next SetUpData tries again.
  if (boardController) return;
  if (auto* catalogue = hollern::tools::Singleton<ResourceHelper>::Instance(world())) {
    boardController = dynamic_cast<BoardController*>(catalogue->BoardController.get());
  }
}

// The base knows no definitions. With a board present, SetUpData then treats any id but
// kUnknownItemID as unknown and replaces the record.
std::shared_ptr<const ItemDataBase> BaseItemController::ResolveItemDataBase(const std::string&) { return nullptr; }

// Binds the item to a record, also when ChangeAtEndOfFrame or OnMerge has given it a new one.
// Effects of the old record are hidden before the new one is stored. A null record stops right
// after that: the definition and the drag and tutorial flags keep their old values.
void BaseItemController::SetUpData(ItemRef record) {
  SetBoadController();
  BoardController* b = board();
  WatchingAdsBubble = false;
  if (EffectItemController* fx = effects.get()) {
    // Has to come before anything is shown below, and is skipped while the board has no resources
    // or no pool.
    if (b && b->resources() && b->pool()) fx->Bind(*b->resources(), *b->pool());
    fx->HideAllEffect();
  }
  itemData = std::move(record);
  if (!itemData) return;
  // The stock can turn out to be used up during this binding. The flag makes EndOfStock put the
  // removal off, so ReSetUpData does not carry on with an item that OnRemove has just taken apart.
  settingUp_ = true;
  itemDataBase = ResolveItemDataBase(itemData->ID.value_or(""));
  // The replacement id itself is excluded: if even that has no definition, the item is bound
  // without one rather than replaced again.
  if (!itemDataBase && itemData->ID != kUnknownItemID && b) {
    // An id the definitions do not know becomes the gem item, in the old record's place (the
    // model logs the old id).
    BoardModel* model = b->MutableModel();
    ItemRef replacement = model ? model->ReplaceUnknown(itemData) : nullptr;
    // Without a model, or when it hands back nothing new, a record is built here at the same
    // point, so the view still has something to show.
    if (!replacement || replacement == itemData) {
      Log::Warning("Board: no definition for " + itemData->ID.value_or("(no id)") + "; it becomes " + kUnknownItemID);
      replacement = std::make_shared<IngameItemData>(kUnknownItemID, std::make_shared<Point>(point()), b->guids());
    }
    itemData = replacement;
    itemDataBase = ResolveItemDataBase(kUnknownItemID);
  }
  ReSetUpData();
  settingUp_ = false;
  IgnoreByTutorial = false;
  IsDropInventory = false;
  // A bubble that turns into coins while it is dragged keeps letting the slots hear the pointer.
  if (!IsDragged()) SetCatchesPointer(true);
}

// Redraws the item from the record it already has. It is also called alone when the status changed
// in place, as in UnLockSealCarton and CheckSealCarton. The status comes first because
// SetUpItemStatus may set isSource, which is tested further down.
void BaseItemController::ReSetUpData() {
  if (!itemData) return;
  EffectItemController* fx = effects.get();
  if (fx) fx->SetActiveCanOpenChest(false);
  SetUpItemStatus();
  // The slot learns here which item it holds, so the item must already hang under its slot when it
  // is bound. A parent that is no IHolder is left alone.
  if (GameObject* parent = gameObject().parent()) {
    if (auto* holder = parent->GetComponent<IHolder>()) holder->SetIItem(this);
  }
  if (isSource) CheckCanDropItem();
  CheckTaskComplete();
  if (itemDataBase && itemDataBase->Kind().IsChest() && fx) {
    const BoardController* b = board();
    const DataController* data = b ? b->data() : nullptr;
    // A chest can be opened when no other chest is being opened and this one has not been started.
    // With UnlockStart at 1 it is already opening, so both marks below go off.
    const bool canOpen = data && data->GetGameData().CurrentUnlockChest.empty() && itemData->UnlockStart == 0;
    const ResourceHelper* catalogue = b ? b->resources() : nullptr;
    fx->SetActiveCanOpenChest(canOpen);
    fx->SetActiveItemEff(ITEM_EFFECT::goOpenMe, canOpen && !(catalogue && catalogue->IsDoneTask0_1_12));
  }
}

// Draws the record's status with the looks in itemStaus: 1 for a bubble, 2 for a cobweb, 3 to 5
// for cartons. NONE hides the overlay and is the one status that attaches the producing parts.
// ReSetUpData has tested itemData before the call, and the code here relies on that.
void BaseItemController::SetUpItemStatus() {
  EffectItemController* fx = effects.get();
  platform::Image* icon = Icon.get();
  platform::Image* overlay = ImgEffect.get();
  BoardController* b = board();
  ResourceHelper* catalogue = b ? b->resources() : nullptr;
  if (fx) fx->PlayAnimationDefault();
  if (overlay) overlay->gameObject().SetActive(itemData->ITEM_STATUS != ITEM_STATUS::NONE);
  if (icon) icon->gameObject().SetActive(true);
  auto showOverlay = [&](int index) {
    // If the catalogue holds fewer looks than the index asks for, the overlay stays as it was.
    if (!overlay || !catalogue || index < 0 || index >= static_cast<int>(catalogue->itemStaus.size())) return;
    const IconSprite& look = catalogue->itemStaus[static_cast<std::size_t>(index)];
    look.ShowIn(*overlay);
    // A plain shape takes its colour from the look; a picture keeps its own colours and takes
    // only the look's alpha, so the item stays visible under a cobweb.
    overlay->SetColor(overlay->hasPicture() ? platform::Color::White().WithAlpha(look.tint.a) : look.tint);
  };
  auto setMaterial = [&](platform::UiMaterial material) {
    if (icon) icon->SetMaterial(material);
    if (platform::Image* tile = Tile.get()) tile->SetMaterial(material);
  };
  const platform::UiMaterial plain = catalogue ? catalogue->DefaultMaterial : platform::UiMaterial::Default;
  switch (itemData->ITEM_STATUS) {
    case ITEM_STATUS::NONE: SetUpItemStatusNone(); break;
    case ITEM_STATUS::DOUBLE_BUBBLE:
      SetIcon();
      showOverlay(1);
      setMaterial(plain);
      // A bubble may already be past its time when it is bound. It then needs no clock, as the
      // change is under way; a live one subscribes so that OnTick can end it later.
      if (BubbleExpired()) {
        Change2OtherItem(kExpiredBubbleID, false);
      } else {
        if (fx) fx->PlayAnimationItemBubble();
        SubscribeClock();
      }
      break;
    case ITEM_STATUS::COBWEBBED:
      SetIcon();
      setMaterial(catalogue ? catalogue->GrayMaterial1 : platform::UiMaterial::Grey);
      showOverlay(2);
      break;
    case ITEM_STATUS::SEAL_CARTON:
    case ITEM_STATUS::SEAL_TO_NONE: {
      // The draw is clamped to 0 to 2, so a 2 gives look 5, the highest. The number is kept
      // because the tile below must take its colour from the same look as the overlay. It is drawn
      // anew on each redraw, so a carton can change its look.
      const int look = 3 + (b ? std::clamp(b->random().Range(0, 3), 0, 2) : 0);
      showOverlay(look);
      setMaterial(plain);
      // Undoes the activation near the top of this method, so a carton does not show what it
      // holds.
      if (icon) icon->gameObject().SetActive(false);
      // The carton stands on a tile of its own colour.
      if (platform::Image* tile = Tile.get();
          tile && catalogue && look < static_cast<int>(catalogue->itemStaus.size())) {
        tile->SetColor(catalogue->itemStaus[static_cast<std::size_t>(look)].tint);
      }
      break;
    }
  }
}

// Sets up an item in plain state. isSource has to be settled before AttachParts, which uses it to
// decide whether the item keeps a stock part.
void BaseItemController::SetUpItemStatusNone() {
  SetIcon();
  BoardController* b = board();
  ResourceHelper* catalogue = b ? b->resources() : nullptr;
  const platform::UiMaterial plain = catalogue ? catalogue->DefaultMaterial : platform::UiMaterial::Default;
  if (platform::Image* icon = Icon.get()) icon->SetMaterial(plain);
  if (platform::Image* tile = Tile.get()) tile->SetMaterial(plain);
  isSource = itemDataBase && itemDataBase->CanDropItem();
  const int subType = itemDataBase ? itemDataBase->SubType : 0;
  AttachParts();
  // Three kinds of item need ticks: one with a SubType 1 part, a stock producer, and a chest whose
  // opening is running. Others do not subscribe here.
  if (subType == 1 || isSource || itemData->UnlockStart == 1) SubscribeClock();
  if (EffectItemController* fx = effects.get()) {
    const std::string id = itemData->ID.value_or("");
    fx->SetActiveItemEff(ITEM_EFFECT::effItemType4, catalogue && catalogue->CanEffectItemHightLightBlue(id));
    // Just the explicit "0" shows the mark. IsMaxLevel is wider and also counts a missing or empty
    // MergeID.
    fx->SetActiveMax(itemDataBase && itemDataBase->MergeID == "0");
  }
}

// Uses the definition's IconID, or the item's own ID when there is none. White comes first to
// remove a tint, or the zero alpha that an animated icon left behind.
void BaseItemController::SetIcon() {
  platform::Image* icon = Icon.get();
  if (!icon) return;
  icon->SetColor(platform::Color::White());
  BoardController* b = board();
  ResourceHelper* catalogue = b ? b->resources() : nullptr;
  const std::string iconID = itemDataBase && itemDataBase->IconID ? *itemDataBase->IconID : "";
  // The animated picture belongs to the effects object, so the item's own image is emptied and
  // made transparent. The tile keeps its colour on this path.
  if (!iconID.empty() && iconID.find(kAnimatedIconMarker) != std::string::npos) {
    if (EffectItemController* fx = effects.get()) fx->SpawnAnimatedIcon(iconID);
    icon->SetEmoji("");
    icon->SetAlpha(0.0f);
    return;
  }
  if (!catalogue) return;
  const IconSprite sprite = catalogue->GetIconSprite(iconID.empty() ? itemData->ID.value_or("") : iconID);
  sprite.ShowIn(*icon);
  if (platform::Image* tile = Tile.get()) tile->SetColor(sprite.tint);
}

// --- tests --------------------------------------------------------------------------------

bool BaseItemController::IsMaxLevel() const {
  // An item without a definition counts as the top level too, so CanMerge refuses it instead of
  // looking for a next level.
  return !itemDataBase || !itemDataBase->MergeID || itemDataBase->MergeID->empty() || *itemDataBase->MergeID == "0";
}

// Cobwebbed and sealed items hold their cell. Bubbles and SEAL_TO_NONE items may be pushed aside.
bool BaseItemController::CanSwap() const {
  return itemData && itemData->ITEM_STATUS != ITEM_STATUS::COBWEBBED &&
         itemData->ITEM_STATUS != ITEM_STATUS::SEAL_CARTON;
}

// Tests this side of the pair alone: the same id and a level to merge into. EndDrag asks the other
// record separately.
bool BaseItemController::CanMerge(const std::string& ID) const {
  return itemData && !IsMaxLevel() && itemData->ID == ID;
}

bool BaseItemController::TaskRequired() const {
  const EffectItemController* fx = effects.get();
  return fx && fx->TaskRequired();
}

void BaseItemController::SetPoint(Point p) {
  // A new Point object is made rather than the old one rewritten, so anything that still shares
  // the old object keeps the old cell.
  if (itemData) itemData->Point = std::make_shared<Point>(p);
}

// Changes the parent without centring the item; DoResetLocalPosition and OnSwap follow it with
// DoMoveToCenter.
void BaseItemController::SetTranformParent(GameObject& parent) { (void)gameObject().SetParent(&parent, true); }

void BaseItemController::SetActiveItemEff(ITEM_EFFECT effect, bool active) {
  if (EffectItemController* fx = effects.get()) fx->SetActiveItemEff(effect, active);
}

void BaseItemController::SetEnableCanOpenChest(bool enable) {
  EffectItemController* fx = effects.get();
  if (!fx || !itemData) return;
  const BoardController* b = board();
  const ResourceHelper* catalogue = b ? b->resources() : nullptr;
  fx->SetEnableCanOpenChest(enable, itemData->UnlockStart, catalogue && catalogue->IsDoneTask0_1_12);
}

void BaseItemController::DoAddTimeAnimation(float percent) {
  if (EffectItemController* fx = effects.get()) fx->ShowClock(percent, true);
}

// --- marks and animations -----------------------------------------------------------------

void BaseItemController::CalculatePriority() {
  if (!itemData) return;
  const auto status = itemData->ITEM_STATUS;
  // The base score is 1000 for a cobwebbed or SEAL_TO_NONE item and 0 for others. A sealed carton
  // among the neighbours adds 1000 once, because the loop stops at the first: a cobwebbed item
  // beside two cartons gets 2000, a plain item beside one gets 1000.
  Priority = status == ITEM_STATUS::COBWEBBED || status == ITEM_STATUS::SEAL_TO_NONE ? 1000 : 0;
  const BoardController* b = board();
  if (!b) return;
  for (IHolder* neighbour : b->GetNeighbor10Point(point())) {
    ItemRef record = neighbour->GetChildIngameItemData();
    if (record && record->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON) {
      Priority += 1000;
      break;
    }
  }
}

void BaseItemController::CheckTaskComplete() {
  // Items in another status return here and keep the mark they had. For plain ones, a missing data
  // controller turns the mark off.
  if (!itemData || itemData->ITEM_STATUS != ITEM_STATUS::NONE) return;
  const BoardController* b = board();
  const DataController* data = b ? b->data() : nullptr;
  if (EffectItemController* fx = effects.get()) {
    fx->SetActiveTaskComplete(data && data->TaskConditionContainItem(itemData->ID.value_or("")));
  }
}

void BaseItemController::DOCanMergeAnimation() {
  if (EffectItemController* fx = effects.get()) fx->PlayAnimationItemMergeOn();
  if (BoardController* b = board()) b->AddItemDoCanMergeAnimation(this);
}

void BaseItemController::DOSpawnAnimation() {
  if (EffectItemController* fx = effects.get()) fx->DOSpawnAnimation();
}

void BaseItemController::KillCanMergeAnimation() {
  if (!itemData) return;
  // Items with something left to give, and bubbles, keep their animation as a sign of their own
  // state, so a request to stop it is ignored for them.
  if (itemData->CurrentItemCandrop > 0 || itemData->CurrentSubTypeItemCandrop > 0 ||
      itemData->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    return;
  }
  if (EffectItemController* fx = effects.get()) fx->PlayAnimationDefault();
}

void BaseItemController::OnDeselectItem() {
  if (EffectItemController* fx = effects.get()) fx->SetActiveSelecting(false);
}

// Selects the item without going through OnSelectItem. CurrentSelectedItem must be set here,
// because ChangeAtEndOfFrame and EndOfStock compare against it to decide whether the info shown
// needs an update.
void BaseItemController::OnReSelectItem() {
  if (EffectItemController* fx = effects.get()) fx->SetActiveSelecting(true);
  if (BoardController* b = board()) {
    b->OnShowInfo(itemData);
    b->CurrentSelectedItem = this;
  }
}

// Forgets both ends of the drag. Call it after the steps that read them: without parentToReturnTo,
// DoResetLocalPosition does nothing.
void BaseItemController::RemovePlaceHolder() {
  parentToReturnTo.reset();
  placeHolderParent.reset();
}

// --- travel -------------------------------------------------------------------------------

void BaseItemController::DoMoveToCenter(bool ShowEffect) {
  // Keeps the item from being tapped or dragged until DoEffSpawn sets this again at the end of the
  // travel.
  canTap = false;
  GameObject& go = gameObject();
  if (GameObject* slot = go.parent()) {
    // The slot moves to the end of its siblings so the travelling item passes over the other
    // slots. The old index is kept for DoEffSpawn to restore.
    siblingIndex = slot->GetSiblingIndex();
    slot->SetAsLastSibling();
  }
  SetActiveItemEff(ITEM_EFFECT::effCanMerge, false);
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  // Without tweens the item jumps to the centre and finishes at once; otherwise canTap would stay
  // false.
  if (!tweens) {
    go.SetLocalPosition({0.0, 0.0, 0.0});
    DoEffSpawn(ShowEffect);
    return;
  }
  // An older travel still running on this object would compete with the new one for its position.
  tweens->Kill(go);
  // The item can be gone before the travel ends, so the callback holds a weak reference and does
  // nothing in that case.
  platform::WeakRef<BaseItemController> self(*this);
  tweens->DOLocalMove(go, {0.0, 0.0, 0.0}, kTravelSeconds).OnComplete([self, ShowEffect] {
    if (BaseItemController* item = self.get()) item->DoEffSpawn(ShowEffect);
  });
}

// The end of a travel, also called directly after a merge or a change of item. The slot's place
// and canTap are restored whether or not the effect is wanted; the effect itself lasts half a
// second.
void BaseItemController::DoEffSpawn(bool ShowEffect) {
  if (GameObject* slot = gameObject().parent()) slot->SetSiblingIndex(siblingIndex);
  canTap = true;
  if (!ShowEffect) return;
  if (EffectItemController* fx = effects.get()) {
    fx->SetActiveItemEff(ITEM_EFFECT::effSpawn, true);
    fx->SetDelayActiveItemEff(ITEM_EFFECT::effSpawn, false, 0.5f);
  }
}

// Sends a dragged item back to the slot it came from. Without a known origin it returns before
// touching the drag state.
void BaseItemController::DoResetLocalPosition() {
  IHolder* origin = parentToReturnTo.get();
  if (!origin) return;
  SetTranformParent(origin->GetTransform());
  if (BoardController* b = board(); b && b->CurrentMoveItem.Is(this)) b->CurrentMoveItem.reset();
  dragPointer_ = -1;
  SetCatchesPointer(true);
  DoMoveToCenter(false);
}

// --- clock --------------------------------------------------------------------------------

void BaseItemController::OnTick() {
  if (!itemData) return;
  // A bubble has no stock to refresh, so its tick ends here either way. While WatchingAdsBubble is
  // set the expiry is held back, and the first tick after it is cleared ends the bubble. If
  // Change2OtherItem refuses, the record is unchanged and a later tick tries again.
  if (itemData->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    if (BubbleExpired() && !WatchingAdsBubble) {
      Change2OtherItem(kExpiredBubbleID, false);
      if (const BoardController* b = board(); b && b->IsInGamePlay()) PlaySound("sfx_bubble_break");
    }
    return;
  }
  if (isSource) {
    if (lumidell::ItemSourceController* stock = ItemSourceController.get(); stock && stock->OnTick())
      CheckCanDropItem();
  }
  // The stock check above may have removed this item through EndOfStock. ReleaseParts has then
  // emptied SubTypeController, so the second part is not ticked.
  if (itemData && itemDataBase && itemDataBase->SubType == 1) {
    if (lumidell::SubTypeController* auto_ = SubTypeController.get(); auto_ && auto_->OnTick()) CheckCanDropItem();
  }
}

// Without a board model the bubble counts as still running.
bool BaseItemController::BubbleExpired() const {
  const BoardController* b = board();
  const BoardModel* model = b ? b->Model() : nullptr;
  return itemData && model && model->BubbleExpired(*itemData);
}

void BaseItemController::OnAddTime(int sec) {
  if (!itemData) return;
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  // The model moves the record's clocks; the effect shows just when something really moved.
  const bool moved = model && model->SkipClocks(itemData, sec);
  if (moved) {
    if (EffectItemController* fx = effects.get()) {
      fx->SetActiveItemEff(ITEM_EFFECT::effUseTimeSkip, true);
      fx->SetDelayActiveItemEff(ITEM_EFFECT::effUseTimeSkip, false, 0.5f);
    }
  }
  // Ticks at once, so a bubble or stock that the skip has finished changes now rather than at the
  // next tick.
  OnTick();
}

// --- changes ------------------------------------------------------------------------------

void BaseItemController::UnLockSealCarton() {
  // A sealed carton becomes cobwebbed, not free, so a second call finds another status and does
  // nothing.
  if (!itemData || itemData->ITEM_STATUS != ITEM_STATUS::SEAL_CARTON) return;
  itemData->ITEM_STATUS = ITEM_STATUS::COBWEBBED;
  ReSetUpData();
  DOSpawnAnimation();
}

// Asks for another item in this one's place. The record is swapped at the end of the frame, so
// right after this call itemData is still the old one. Outside play, or on an inactive item, the
// request is dropped.
void BaseItemController::Change2OtherItem(const std::string& itemID1, bool saveData) {
  BoardController* b = board();
  if (!b || !b->IsInGamePlay() || !isActiveAndEnabled()) return;
  KillCanMergeAnimation();
  if (EffectItemController* fx = effects.get()) fx->HideAllEffect();
  StartCoroutine(ChangeAtEndOfFrame(itemID1, saveData));
}

// The id is taken by value because the routine outlives the call: EndOfStock, for instance, passes
// a local string that is gone when the routine resumes.
platform::Routine BaseItemController::ChangeAtEndOfFrame(std::string itemID1, bool saveData) {
  co_await platform::EndOfFrame{};
  // Looked up after the wait, since the rest of the frame may have taken away the board or the
  // record.
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!model || !itemData) co_return;
  // The model swaps the records (an item that left the board meanwhile stays gone).
  const BoardOutcome changed = model->ChangeItem(itemData, itemID1);
  if (!changed.ok()) co_return;
  const ItemRef record = changed.result;
  // The new record may not need ticks at all; SetUpData subscribes again if it does.
  UnsubscribeClock();
  b->ReSetCanMerge(this);
  SetUpData(record);
  DOSpawnAnimation();
  DoEffSpawn(true);
  // Effects were hidden when the change was asked for, so a selected item gets its mark back and
  // the info shown moves to the new record.
  if (b->CurrentSelectedItem.Is(this)) {
    if (EffectItemController* fx = effects.get()) fx->SetActiveSelecting(true);
    b->OnShowInfo(itemData);
  }
  if (saveData) {
    if (DataController* data = b->data()) (void)data->SaveData(false);
  }
}

// Takes the item off the board. The clock and the parts go first, so nothing ticks an item that is
// half removed. itemData stays set throughout, because the later steps need its InstanceID and
// Point.
void BaseItemController::OnRemove() {
  UnsubscribeClock();
  ReleaseParts();
  BoardController* b = board();
  if (b) {
    b->RemoveIngameItemData(itemData);
    b->RemoveItemController(this);
    b->ReSetCanMerge(this);
    // A drag cut short by the removal ends here.
    if (b->CurrentMoveItem.Is(this)) b->CurrentMoveItem.reset();
    if (DataController* data = b->data(); data && itemData) data->CheckCurrentUnlockChest(itemData->InstanceID);
    if (itemData && itemData->Point) {
      // The slot is cleared just if it still names this item; another may have taken the place
      // already.
      if (IHolder* slot = b->GetItemHolder(*itemData->Point); slot && slot->GetIItem() == this) slot->SetIItem(nullptr);
    }
  }
  dragPointer_ = -1;
  SetCatchesPointer(true);
  // Running tweens on the item and its effects are stopped, so they do not go on moving an item
  // that has left the board.
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    tweens->Kill(gameObject());
    if (EffectItemController* fx = effects.get()) tweens->Kill(fx->gameObject());
  }
}

void BaseItemController::DropIntoInventory() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!model || !itemData) return;
  // An opening chest stops being the opening one; the data controller lets the others open.
  const bool opening = itemData->UnlockStart == 1;
  if (DataController* data = b->data(); data && opening) data->CheckCurrentUnlockChest(itemData->InstanceID);
  // The model is asked before the view is taken down, because a refusal still has to send the item
  // home. point() is the origin cell here, as a drag does not touch the record.
  const BoardOutcome stored = model->Store(point());
  if (!stored.ok()) {
    Log::Warning(std::string("DropIntoInventory: ") + RefusalName(stored.refusal));
    CancelDrag();
    return;
  }
  b->OnShowInfo(nullptr);
  b->CurrentSelectedItem.reset();
  b->CurrentMoveItem.reset();
  OnRemove();
}

// --- the drag -----------------------------------------------------------------------------

bool BaseItemController::DragAllowed() const {
  // Asks what lies outside the item: the board, the tutorial and the switch for all moves. CanMove
  // covers the item's own side, and BeginDrag, Drag and EndDrag test both.
  const BoardController* b = board();
  return b && !IgnoreByTutorial && b->GlobalMove();
}

void BaseItemController::FollowPointer(const platform::PointerEventData& eventData) {
  const BoardController* b = board();
  if (!b) return;
  const Vec3 p = b->ScreenToWorldPoint(eventData.position);
  // The depth is fixed at 0, whatever the conversion from the screen returned.
  gameObject().SetPosition({p.x, p.y, 0.0});
}

// Lifts the item out of its slot. The record keeps its cell until the drop is accepted, so a
// cancelled drag has no record to repair.
void BaseItemController::BeginDrag(const platform::PointerEventData& eventData) {
  BoardController* b = board();
  if (!DragAllowed()) return;
  // One item at a time: a second finger does not pick up another item mid-drag.
  if (b->CurrentMoveItem) return;
  HidePassiveHand();
  parentToReturnTo = b->GetItemHolder(point());
  placeHolderParent.reset();
  // dragPointer_ is not set yet, so after this return the rest of the gesture is ignored by Drag
  // and EndDrag.
  if (!CanMove() || !parentToReturnTo) return;
  b->OnDeselectCurrentItem();
  GameObject* above = b->itemHoldersContain.get();
  // A slot lifted above the board (a tutorial's drill) keeps its dragged item on that layer.
  GameObject* own = parentToReturnTo->GetTransform().parent();
  if (!above || (own && !own->IsChildOf(*above))) above = own;
  if (above) {
    (void)gameObject().SetParent(above, true);
    gameObject().SetAsLastSibling();
  }
  // This and dragPointer_ together make IsDragged() true; setting one without the other would
  // leave the release unanswered.
  b->CurrentMoveItem = this;
  dragPointer_ = eventData.pointerId;
  SetCatchesPointer(false);
  FollowPointer(eventData);
  OnDeselectItem();
}

// Moves the picture alone. Events from another finger are told apart by their pointer id.
void BaseItemController::Drag(const platform::PointerEventData& eventData) {
  if (!DragAllowed() || !CanMove() || !IsDragged() || eventData.pointerId != dragPointer_) return;
  FollowPointer(eventData);
}

// The way home for a drag that was interrupted or that the model refused. The records have not
// moved then, so just the view has to return.
void BaseItemController::CancelDrag() {
  BoardController* b = board();
  if (b) {
    b->CheckKillCanMergeAnimation(this);
    b->KillCanMergeAnimation();
  }
  SetActiveItemEff(ITEM_EFFECT::effCanMerge, false);
  DoResetLocalPosition();
  RemovePlaceHolder();
}

// Decides what the release means; the first match wins: inventory, no target, empty target,
// container, merge, swap. An item with the same id is therefore offered to DropIntoRecipe before a
// merge is tried.
void BaseItemController::EndDrag(const platform::PointerEventData& eventData) {
  if (!IsDragged() || eventData.pointerId != dragPointer_) return;
  BoardController* b = board();
  if (!DragAllowed() || !CanMove()) {
    // The release is not the player's any more (a tutorial took the item, moves were switched
    // off): the item still goes home instead of hanging above the board.
    CancelDrag();
    return;
  }
  if (IsDropInventory) {
    IsDropInventory = false;
    DropIntoInventory();
    return;
  }
  IHolder* target = placeHolderParent.get();
  // The target counts as occupied when it has both a record and an item object. If either is
  // missing the drop is tried as a move, and the model can still refuse it.
  ItemRef occupantRecord = target && !target->IsEmptyHolder() ? target->GetChildIngameItemData() : nullptr;
  IItem* occupant = target ? target->GetIItem() : nullptr;
  // Released away from any slot: the item goes home but ends up selected.
  if (!target) {
    DoResetLocalPosition();
    OnReSelectItem();
    RemovePlaceHolder();
  } else if (!occupantRecord || !occupant) {
    OnMoveToPlaceHolderParent();
    OnReSelectItem();
  } else if (DropIntoRecipe(*occupant)) {
    // The container took the item.
  } else if (itemData && occupantRecord->ID && CanMerge(*occupantRecord->ID) && occupantRecord->CanMerge()) {
    OnMerge();
  } else {
    // Different ids, a top-level item or an occupant that may not merge all end here; the model
    // decides whether the two may change places.
    OnSwap();
  }
  if (b->IsHintPair(this)) b->CheckKillCanMergeAnimation(this);
  KillCanMergeAnimation();
  // The drop may have freed a cell, so the board looks again at producers that drop by themselves.
  b->CheckSubTypeDrop();
}

// The base item is no container, so EndDrag goes on to a merge or a swap. A true result means the
// drop is finished, since EndDrag then does neither.
bool BaseItemController::DropIntoRecipe(IItem&) { return false; }

// Seats the item in the target slot at once, without travel, and ends the drag. It overwrites the
// record's cell, so the model must be asked first: the move, swap and merge all read the origin
// through point().
void BaseItemController::ChangePointAfterDrag() {
  IHolder* target = placeHolderParent.get();
  if (!target) return;
  (void)gameObject().SetParent(&target->GetTransform(), true);
  if (BoardController* b = board(); b && b->CurrentMoveItem.Is(this)) b->CurrentMoveItem.reset();
  dragPointer_ = -1;
  SetCatchesPointer(true);
  SetPoint(target->GetPoint());
  gameObject().SetLocalPosition({0.0, 0.0, 0.0});
}

void BaseItemController::OnMoveToPlaceHolderParent() {
  IHolder* target = placeHolderParent.get();
  IHolder* origin = parentToReturnTo.get();
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (model && target) {
    const BoardOutcome moved = model->Move(point(), target->GetPoint());
    if (!moved.ok()) {
      // The records say the cell is not free after all: the item goes home.
      Log::Warning(std::string("OnMoveToPlaceHolderParent: ") + RefusalName(moved.refusal));
      CancelDrag();
      return;
    }
  }
  ChangePointAfterDrag();
  if (target) target->SetIItem(this);
  // Released over its own slot, origin and target are the same, and clearing it would erase the
  // item just placed.
  if (origin && origin != target && origin->GetIItem() == this) origin->SetIItem(nullptr);
  RemovePlaceHolder();
}

// Gives the target cell to the dragged item and finds the occupant a new one. Say A is dragged
// from (1, 1) onto B at (2, 1): A takes (2, 1), and B goes to the free cell nearest to that, which
// can be (1, 1) because A has left it.
void BaseItemController::OnSwap() {
  BoardController* b = board();
  IHolder* target = placeHolderParent.get();
  IHolder* origin = parentToReturnTo.get();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!model || !target) return;
  // Taken before the slot is given to this item, which would hide the occupant. Its Point is read
  // further down, after the model has written the new cell.
  ItemRef displacedRecord = target->GetChildIngameItemData();
  // The model moves both records: the occupant to the free cell nearest to its old one (the
  // origin, which this record leaves, counts as free).
  const BoardOutcome swapped = model->Swap(point(), target->GetPoint());
  if (!swapped.ok()) {
    Log::Warning(std::string("OnSwap: ") + RefusalName(swapped.refusal));
    CancelDrag();
    OnReSelectItem();
    return;
  }
  ChangePointAfterDrag();
  target->SetIItem(this);
  IItem* displaced = displacedRecord ? b->GetItemController(displacedRecord->InstanceID) : nullptr;
  IHolder* free = displacedRecord && displacedRecord->Point ? b->GetItemHolder(*displacedRecord->Point) : nullptr;
  // The origin is released before the pushed item is placed, as it may be the very slot that item
  // gets.
  if (origin && origin->GetIItem() == this) origin->SetIItem(nullptr);
  if (free && displaced) {
    free->SetIItem(displaced);
    displaced->SetPoint(free->GetPoint());
    displaced->RemovePlaceHolder();
    displaced->SetTranformParent(free->GetTransform());
    displaced->DoMoveToCenter(false);
  } else if (free && displacedRecord) {
    // A record the slot named without a live item: it still needs an item of its own.
    Log::Warning("OnSwap: the pushed record had no item object; it is placed again");
    b->SpawnItemController(displacedRecord, *free, free->GetPosition());
  } else if (displacedRecord) {
    Log::Error("OnSwap: no slot for the pushed item " + displacedRecord->ID.value_or(""));
  }
  RemovePlaceHolder();
  OnReSelectItem();
}

// --- merge --------------------------------------------------------------------------------

void BaseItemController::OnMerge() {
  // The dragged object survives a merge and takes over the result's record, while the occupant's
  // object is removed.
  BoardController* b = board();
  IHolder* target = placeHolderParent.get();
  IHolder* origin = parentToReturnTo.get();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!b || !model || !target || !itemData || !itemDataBase || !itemDataBase->MergeID) return;
  // Read now, because the target slot names this item once SetUpData has run.
  IItem* occupant = target->GetIItem();
  DataController* data = b->data();
  const ItemRef dragged = itemData;
  // The dragged record still names its origin until the drag is over.
  const Point from = point();
  // An opening chest that is merged stops being the opening chest; the data controller tells the
  // other chests they may open again.
  if (data) data->CheckCurrentUnlockChest(dragged->InstanceID);
  const BoardOutcome merge = model->Merge(from, target->GetPoint());
  // A refused merge is tried as a swap; if the model refuses that too, OnSwap sends the item home.
  if (!merge.ok()) {
    Log::Warning(std::string("OnMerge: ") + RefusalName(merge.refusal) + "; the items swap");
    OnSwap();
    return;
  }
  SetActiveItemEff(ITEM_EFFECT::effCanMerge, false);
  // Must come before SetUpData: ReSetUpData reports the item to its parent slot, so it has to hang
  // under the target by then.
  ChangePointAfterDrag();
  if (!merge.sounds.empty()) PlaySound(merge.sounds.front());
  b->ReSetCanMerge(this);
  // The occupant leaves before this item takes the result's record, so the two do not share the
  // slot.
  if (occupant && occupant != this) occupant->OnRemove();
  SetUpData(merge.result);
  if (origin && origin != target && origin->GetIItem() == this) origin->SetIItem(nullptr);
  CheckSealCarton(merge);
  DOSpawnAnimation();
  OnReSelectItem();
  DoEffSpawn(true);
  CheckDropItemAfterMerge(merge);
  FinishMerge(itemData);
}

// Runs last, when the origin and target are no longer needed. The tick brings the new item's
// clocks up to date without waiting for the next regular one.
void BaseItemController::FinishMerge(const ItemRef&) {
  RemovePlaceHolder();
  OnTick();
}

void BaseItemController::CheckSealCarton(const BoardOutcome& merge) {
  BoardController* b = board();
  if (!b) return;
  // The model opened the cartons around the result; their items show it.
  for (const ItemRef& record : merge.changed) {
    // SetUpData has already drawn the result itself.
    if (record == merge.result) continue;
    if (IItem* item = b->GetItemController(record->InstanceID)) {
      item->ReSetUpData();
      item->DOSpawnAnimation();
    }
  }
}

void BaseItemController::CheckDropItemAfterMerge(const BoardOutcome& merge) {
  BoardController* b = board();
  if (!b) return;
  // The bubble and the EXP item the model placed fly from the result to their cells.
  const Vec3 from = gameObject().position();
  for (const ItemRef& record : merge.spawned) {
    // A record without a cell, or whose cell has no slot, gets no item here.
    IHolder* slot = record->Point ? b->GetItemHolder(*record->Point) : nullptr;
    if (slot) b->SpawnItemController(record, *slot, from);
  }
  // Starts at 1 because OnMerge has already played the first sound: of three, the second and third
  // play here.
  for (std::size_t i = 1; i < merge.sounds.size(); ++i) PlaySound(merge.sounds[i]);
}

// --- producing ----------------------------------------------------------------------------

namespace {

// Takes the object from the pool when there is both a pool and a template, and makes a new child
// otherwise. The component is added if the object lacks it, so the caller gets a part either way.
template <class Part>
Part* TakePart(GameObject& item, const TemplateRef& pattern, hollern::tools::SmartPool* pool, const char* name) {
  GameObject* go = pool && pattern ? pool->Spawn(pattern, item) : nullptr;
  if (!go) go = &item.CreateChild(name);
  if (auto* part = go->GetComponent<Part>()) return part;
  return &go->AddComponent<Part>();
}

// Callers must reset their own reference after this: a part returned to the pool is no longer
// theirs, and without a pool it is destroyed.
void GiveBack(GameObject& part, hollern::tools::SmartPool* pool) {
  if (pool) {
    pool->Despawn(part);
  } else {
    part.world().Destroy(part);
  }
}

}  // namespace

// Makes the parts fit the present record: a missing part is taken, an existing one is bound again,
// and one no longer needed is given back. That last case arises when a producer turns into a plain
// item.
void BaseItemController::AttachParts() {
  BoardController* b = board();
  hollern::tools::SmartPool* objects = b ? b->pool() : nullptr;
  ResourceHelper* catalogue = b ? b->resources() : nullptr;
  EffectItemController* fx = effects.get();
  // A chest whose opening has begun gets a stock part even if isSource is false.
  if (isSource || itemData->UnlockStart > 0) {
    lumidell::ItemSourceController* stock = ItemSourceController.get();
    if (!stock) {
      stock = TakePart<lumidell::ItemSourceController>(
          gameObject(), catalogue ? catalogue->pfItemSourceController : TemplateRef{}, objects, "ItemSourceController");
      ItemSourceController = *stock;
    }
    stock->SetUpData(itemData, itemDataBase, fx, b);
    if (stock->SetCurrentItemCandrop()) CheckCanDropItem();
  } else if (lumidell::ItemSourceController* stale = ItemSourceController.get()) {
    GiveBack(stale->gameObject(), objects);
    ItemSourceController.reset();
  }
  if (itemDataBase && itemDataBase->SubType == 1) {
    // The count is brought up to the present first, so that the part and CheckCanDropItem work
    // with the current number.
    itemData->SetCurrentSubTypeItemCandrop(*itemDataBase, Now());
    lumidell::SubTypeController* auto_ = SubTypeController.get();
    if (!auto_) {
      auto_ = TakePart<lumidell::SubTypeController>(
          gameObject(), catalogue ? catalogue->pfSubTypeController : TemplateRef{}, objects, "SubTypeController");
      SubTypeController = *auto_;
    }
    auto_->SetUpData(itemData, itemDataBase, fx, b);
    CheckCanDropItem();
  } else if (lumidell::SubTypeController* stale = SubTypeController.get()) {
    GiveBack(stale->gameObject(), objects);
    SubTypeController.reset();
  }
}

// Gives both parts back and clears the references, which OnTick tests before it ticks a part.
void BaseItemController::ReleaseParts() {
  BoardController* b = board();
  hollern::tools::SmartPool* objects = b ? b->pool() : nullptr;
  if (lumidell::ItemSourceController* stock = ItemSourceController.get()) GiveBack(stock->gameObject(), objects);
  if (lumidell::SubTypeController* auto_ = SubTypeController.get()) GiveBack(auto_->gameObject(), objects);
  ItemSourceController.reset();
  SubTypeController.reset();
}

void BaseItemController::SetCurrentItemCandrop() {
  if (lumidell::ItemSourceController* stock = ItemSourceController.get(); stock && stock->SetCurrentItemCandrop()) {
    CheckCanDropItem();
  }
}

std::string BaseItemController::GetInitItemID(const std::string&) { return ""; }

void BaseItemController::DOCanDropItemAnimation() {
  EffectItemController* fx = effects.get();
  if (!fx || !itemDataBase) return;
  if (itemDataBase->Kind().ShowsCanDrop()) fx->SetActiveItemEff(ITEM_EFFECT::effCanDrop, true);
  fx->PlayAnimationItemTouchIdle();
}

void BaseItemController::DOCanDropSubTypeItemAnimation() {
  SetActiveItemEff(ITEM_EFFECT::effCanDropSub, true);
  DOCanMergeAnimation();
}

// Brings the marks in line with the two counters; the main stock wins. With 2 in the main stock
// and 1 in the sub stock the main marks show and the method returns; with 0 and 1 the sub mark
// shows; with 0 and 0 the item may be used up.
void BaseItemController::CheckCanDropItem() {
  if (!itemData || !itemDataBase) return;
  BoardController* b = board();
  EffectItemController* fx = effects.get();
  if (b) b->OnReShowInfo(itemData);
  if ((itemData->CurrentItemCandrop > 0 || itemData->CurrentSubTypeItemCandrop > 0) && fx) fx->HideClock();
  if (itemData->CurrentItemCandrop > 0) {
    if (itemDataBase->Kind().ShowsChestCanDrop()) SetActiveItemEff(ITEM_EFFECT::effChestCanDrop, true);
    DOCanDropItemAnimation();
    const ResourceHelper* catalogue = b ? b->resources() : nullptr;
    SetActiveItemEff(ITEM_EFFECT::goTapMe, !(catalogue && catalogue->IsDoneTask0_1_12));
    return;
  }
  SetActiveItemEff(ITEM_EFFECT::goTapMe, false);
  SetActiveItemEff(ITEM_EFFECT::effCanDrop, false);
  if (itemData->CurrentSubTypeItemCandrop > 0) {
    DOCanDropSubTypeItemAnimation();
    return;
  }
  SetActiveItemEff(ITEM_EFFECT::effCanDropSub, false);
  const std::string last = itemDataBase->DropItemLastID.value_or("");
  // Without a last id the empty producer stays on the board, and a count below 0 does not mean
  // used up. A count of exactly 0 with a last id ends the item.
  if (last.empty() || itemData->CurrentItemCandrop < 0) {
    KillCanMergeAnimation();
    return;
  }
  EndOfStock();
}

void BaseItemController::EndOfStock() {
  BoardController* b = board();
  const std::string last = itemDataBase ? itemDataBase->DropItemLastID.value_or("") : "";
  // This id means that nothing follows and the item is removed. Any other id names the item that
  // takes its place.
  if (last != "999_999_999") {
    Change2OtherItem(last, false);
    OnReSelectItem();
    return;
  }
  if (settingUp_) {
    // Bound right now by its slot or the board: it goes once the binding is over.
    if (isActiveAndEnabled()) StartCoroutine(RemoveAtEndOfFrame());
    return;
  }
  // Asked before OnRemove, so the answer does not depend on what the removal does to the board's
  // selection.
  const bool wasSelected = b && b->CurrentSelectedItem.Is(this);
  OnRemove();
  if (!b) return;
  if (wasSelected) b->CurrentSelectedItem.reset();
  b->OnShowInfo(nullptr);
  b->CheckSubTypeDrop();
}

platform::Routine BaseItemController::RemoveAtEndOfFrame() {
  co_await platform::EndOfFrame{};
  // Tested again because the stock may have been refilled during the frame. The binding is over by
  // now, so EndOfStock can remove the item directly.
  if (itemData && itemData->CurrentItemCandrop == 0 && itemData->CurrentSubTypeItemCandrop <= 0) EndOfStock();
}

void BaseItemController::DropItemWhenClick() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!model || !itemData || !itemDataBase) return;
  // The model drops, pays and moves the counters; a used-up producer is this item's to change
  // (at the end of the frame) or remove, after its marks are refreshed below.
  ShowDrop(model->Produce(point(), false));
}

void BaseItemController::ShowDrop(const BoardOutcome& drop) {
  BoardController* b = board();
  if (!b || !itemData || !itemDataBase) return;
  // Missing energy is the one refusal shown to the player here; others end without a sign.
  if (drop.refusal == Refusal::kNoEnergy) {
    if (IBoardDisplay* display = b->Display()) display->ShowBuyEnergy();
    return;
  }
  if (!drop.ok()) return;
  for (const std::string& clip : drop.sounds) PlaySound(clip);
  for (const ItemRef& record : drop.spawned) {
    if (IHolder* slot = record->Point ? b->GetItemHolder(*record->Point) : nullptr) {
      b->SpawnItemController(record, *slot, gameObject().position());
    }
  }
  // Comes after the spawns, since it can remove this item, whose position is where the new ones
  // start.
  CheckCanDropItem();
}

void BaseItemController::CheckSubTypeDrop() {
  // SubType 0 has nothing that drops by itself. After a drop, KillCanMergeAnimation still leaves
  // the animation running if the counters show something left.
  if (!itemDataBase || itemDataBase->SubType == 0) return;
  lumidell::SubTypeController* auto_ = SubTypeController.get();
  if (auto_ && auto_->DropItem()) KillCanMergeAnimation();
}

// --- tap ----------------------------------------------------------------------------------

void BaseItemController::Click() {
  const BoardController* b = board();
  // canTap keeps a tap from selecting an item that is still travelling to its slot.
  if (!b || IgnoreByTutorial || !b->GlobalMove() || !itemData || !itemData->CanTap() || !canTap) return;
  OnSelectItem(false);
}

// Empty here, so a tap that reaches the base version has no effect.
void BaseItemController::OnSelectItem(bool) {}

// --- leaving ------------------------------------------------------------------------------

void BaseItemController::OnDisable() {
  // Hidden mid-drag (the board closed, the scene changes): the drag ends here, and the record,
  // which still names its origin cell, is what the save keeps.
  if (!IsDragged()) return;
  // IsDragged() has already shown that there is a board, so the pointer needs no test.
  BoardController* b = board();
  b->CurrentMoveItem.reset();
  dragPointer_ = -1;
  SetCatchesPointer(true);
  // Leaves the return to OnEnable. parentToReturnTo is kept for it, so RemovePlaceHolder must not
  // be called here.
  returnPending_ = true;
}

void BaseItemController::OnEnable() {
  // Finishes a drag that OnDisable cut short. The item is set straight into its slot without
  // travel, and the slot is told that it holds the item again.
  if (!returnPending_) return;
  returnPending_ = false;
  IHolder* origin = parentToReturnTo.get();
  // With no origin left, or the item already back under it, there is nothing to restore.
  if (!origin || gameObject().parent() == &origin->GetTransform()) return;
  (void)gameObject().SetParent(&origin->GetTransform(), true);
  gameObject().SetLocalPosition({0.0, 0.0, 0.0});
  origin->SetIItem(this);
  RemovePlaceHolder();
}

void BaseItemController::OnDestroy() {
  // Tells the board, so that it does not go on naming a destroyed item.
  if (BoardController* b = board()) b->ForgetItem(this);
}

}  // namespace lumidell
