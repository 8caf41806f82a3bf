#pragma once
// The component of every item object on a merge board, main or event. It binds one saved record
// (the same object as the board list's entry, so every change is in the save at once) to its
// definition, shows the record's status, keeps the item's clocks on the game clock and answers
// IItem for the board, slots, information bars, inventory and tutorials.
//
// The drag, drop, merge and swap flow is written here once; the main and event twins differ
// only in the hooks it calls (tutorial calls, the recipe containers of event boards, the bubble
// gate, the definitions).

#include <memory>
#include <string>

#include "board/handle.h"
#include "board/iholder.h"
#include "board/iitem.h"
#include "board/model/board_model.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_data_base.h"
#include "core/time/timer.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class CanvasGroup;
class Image;
class PointerEventData;
}  // namespace platform

class BoardController;
class EffectItemController;
class ItemSourceController;
class SubTypeController;

class BaseItemController : public platform::Component, public IItem, public ITimer {
 public:
  static constexpr double kBubbleSeconds = 60.0;
  static constexpr double kTravelSeconds = 0.5;
  static constexpr const char* kExpiredBubbleID = "20_4_2";
  static constexpr const char* kTimeSkipBubbleID = "27_4_1";
  static constexpr const char* kUnknownItemID = "35_4_1";
  static constexpr const char* kMergeExpID = "36_4_1";
  static constexpr const char* kNoExpResultID = "36_4_5";
  // Where a record stored in the inventory is said to be.
  static constexpr int kInventoryCell = 999;

  ~BaseItemController() override;

  // --- the template's parts ---------------------------------------------------------------
  ItemRef itemData;
  std::shared_ptr<const ItemDataBase> itemDataBase;
  platform::WeakRef<platform::Image> Icon;
  platform::WeakRef<platform::Image> ImgEffect;
  // The tile behind the picture, tinted by the icon.
  platform::WeakRef<platform::Image> Tile;
  Handle<IHolder> parentToReturnTo;
  Handle<IHolder> placeHolderParent;
  platform::WeakRef<EffectItemController> effects;
  bool IsDropInventory = false;
  int Priority = 0;
  int siblingIndex = 0;
  bool isSource = false;
  bool IgnoreByTutorial = false;
  bool canTap = true;
  bool WatchingAdsBubble = false;
  platform::WeakRef<platform::CanvasGroup> canvasGroup;
  platform::WeakRef<BoardController> boardController;
  // The optional parts, pooled children of the item's object while it has that role.
  platform::WeakRef<lumidell::ItemSourceController> ItemSourceController;
  platform::WeakRef<lumidell::SubTypeController> SubTypeController;

  // The cell of the bound record; (0, 0) while none is bound.
  Point point() const;
  bool CanMove() const;
  BoardController* board() const { return boardController.get(); }

  // --- IItem --------------------------------------------------------------------------------
  std::shared_ptr<const ItemDataBase> GetItemDataBase() const override { return itemDataBase; }
  ItemRef GetIngameItemData() const override { return itemData; }
  void SetUpData(ItemRef record) override;
  void ReSetUpData() override;
  void OnRemove() override;
  void OnSelectItem(bool keepTweens) override;
  void DoResetLocalPosition() override;
  void DoMoveToCenter(bool ShowEffect) override;
  void CalculatePriority() override;
  void CheckTaskComplete() override;
  void CheckSubTypeDrop() override;
  bool IsMaxLevel() const override;
  void DOCanMergeAnimation() override;
  void DOSpawnAnimation() override;
  void KillCanMergeAnimation() override;
  void OnDeselectItem() override;
  int GetPriority() const override { return Priority; }
  void RemovePlaceHolder() override;
  void SetTranformParent(platform::GameObject& parent) override;
  void SetPoint(Point p) override;
  void UnLockSealCarton() override;
  bool CanSwap() const override;
  bool CanMerge(const std::string& ID) const override;
  bool TaskRequired() const override;
  void SetPlaceHolderParent(IHolder* ih) override { placeHolderParent = ih; }
  IHolder* GetPlaceHolderParent() const override { return placeHolderParent.get(); }
  void SetActiveItemEff(ITEM_EFFECT effect, bool active) override;
  void SetEnableCanOpenChest(bool enable) override;
  void DoPassvieTutorial() override {}
  void CheckCanDropItem() override;
  void SetWatchingAdsBubble(bool b) override { WatchingAdsBubble = b; }
  ITimer& GetITimer() override { return *this; }
  void DropItemWhenClick() override;
  void SetIgnoreByTutorial(bool b) override { IgnoreByTutorial = b; }
  platform::GameObject& GetTransform() override { return gameObject(); }
  void SetIsDropInventory(bool b) override { IsDropInventory = b; }
  int CanDropIntoType8(const std::string&) override { return -1; }
  void CheckItemType8Slot() override {}
  void DoAddTimeAnimation(float percent) override;

  // --- ITimer -------------------------------------------------------------------------------
  void OnTick() override;
  void OnAddTime(int sec) override;

  // --- the rest of the base -----------------------------------------------------------------
  void OnReSelectItem();
  void DoEffSpawn(bool ShowEffect);
  void ChangePointAfterDrag();
  void OnMoveToPlaceHolderParent();
  void OnSwap();
  void DropIntoInventory();
  // The item changes into another at the end of the frame (dropped while the board is hidden).
  void Change2OtherItem(const std::string& itemID1, bool saveData);
  // The merge is the board model's; these show its outcome: the result in the dragged item's
  // object, the opened cartons, the spawned bubble and EXP item.
  void OnMerge();
  void CheckSealCarton(const BoardOutcome& merge);
  void CheckDropItemAfterMerge(const BoardOutcome& merge);

  // --- producing ----------------------------------------------------------------------------
  // Asks the stock part to recharge; refreshes the marks when it reports a change.
  void SetCurrentItemCandrop();
  // A scripted first drop for the root "chain_type"; "" when there is none.
  virtual std::string GetInitItemID(const std::string& ItemIDRoots);
  virtual void DOCanDropItemAnimation();
  void DOCanDropSubTypeItemAnimation();

 protected:
  BaseItemController() = default;

  // --- hooks of the twins -------------------------------------------------------------------
  // The definition of an id (the record's, at set-up). Named apart from the IItem getter so a
  // twin that overrides one does not hide the other.
  virtual std::shared_ptr<const ItemDataBase> ResolveItemDataBase(const std::string& ID);
  virtual void SetUpItemStatusNone();
  virtual void SetBoadController();
  virtual void HidePassiveHand() {}
  // The recipe-container test of the drop chain: true when the occupant took the item.
  virtual bool DropIntoRecipe(IItem& occupant);
  // The last steps of a merge, after the spawns.
  virtual void FinishMerge(const ItemRef& result);

  // The pointer handlers of the twins call these.
  void BeginDrag(const platform::PointerEventData& eventData);
  void Drag(const platform::PointerEventData& eventData);
  void EndDrag(const platform::PointerEventData& eventData);
  void Click();
  // Shows a drop of this item's stock the board model made: its sounds, the new items flying
  // out of this one, the refreshed marks; an energy shortage offers energy.
  void ShowDrop(const BoardOutcome& drop);

  void SetUpItemStatus();
  void SetIcon();
  void SubscribeClock();
  void UnsubscribeClock();
  double Now() const;
  void PlaySound(const std::string& clip) const;
  // The drag ends without a drop: the item goes straight back to its origin slot.
  void CancelDrag();
  bool IsDragged() const;
  bool BubbleExpired() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine ChangeAtEndOfFrame(std::string itemID1, bool saveData);
  platform::Routine RemoveAtEndOfFrame();
  void AttachParts();
  void ReleaseParts();
  // The producer's stock is used up and its definition names what becomes of it.
  void EndOfStock();
  void FollowPointer(const platform::PointerEventData& eventData);
  void SetCatchesPointer(bool on);
  bool DragAllowed() const;

  int dragPointer_ = -1;
  // Hidden mid-drag: back into the origin slot when shown again.
  bool returnPending_ = false;
  // While the record is being bound the item is not on its slot yet, so it must not go.
  bool settingUp_ = false;
};

}  // namespace lumidell
