#pragma once
// What the board, its slots, the information bars, the inventory and the tutorials may do with a
// board item. Implemented by BaseItemController and its main and event twins.

#include <memory>
#include <string>

#include "board/item_effect.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_data_base.h"
#include "core/tools/point.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class IHolder;
class ITimer;

class IItem {
 public:
  virtual ~IItem() = default;
  virtual std::shared_ptr<const ItemDataBase> GetItemDataBase() const = 0;
  virtual ItemRef GetIngameItemData() const = 0;
  virtual void SetUpData(ItemRef itemData) = 0;
  virtual void ReSetUpData() = 0;
  virtual void OnRemove() = 0;
  // A tap; true leaves the tweens already running on the effect layer alone.
  virtual void OnSelectItem(bool keepTweens) = 0;
  virtual void DoResetLocalPosition() = 0;
  virtual void DoMoveToCenter(bool ShowEffect) = 0;
  virtual void CalculatePriority() = 0;
  virtual void CheckTaskComplete() = 0;
  virtual void CheckSubTypeDrop() = 0;
  virtual bool IsMaxLevel() const = 0;
  virtual void DOCanMergeAnimation() = 0;
  virtual void DOSpawnAnimation() = 0;
  virtual void KillCanMergeAnimation() = 0;
  virtual void OnDeselectItem() = 0;
  virtual int GetPriority() const = 0;
  virtual void RemovePlaceHolder() = 0;
  virtual void SetTranformParent(platform::GameObject& parent) = 0;
  virtual void SetPoint(Point p) = 0;
  virtual void UnLockSealCarton() = 0;
  virtual bool CanSwap() const = 0;
  virtual bool CanMerge(const std::string& ID) const = 0;
  virtual bool TaskRequired() const = 0;
  virtual void SetPlaceHolderParent(IHolder* ih) = 0;
  virtual IHolder* GetPlaceHolderParent() const = 0;
  virtual void SetActiveItemEff(ITEM_EFFECT effect, bool active) = 0;
  virtual void SetEnableCanOpenChest(bool enable) = 0;
  virtual void DoPassvieTutorial() = 0;
  virtual void CheckCanDropItem() = 0;
  virtual void SetWatchingAdsBubble(bool b) = 0;
  virtual ITimer& GetITimer() = 0;
  virtual void DropItemWhenClick() = 0;
  virtual void SetIgnoreByTutorial(bool b) = 0;
  virtual platform::GameObject& GetTransform() = 0;
  virtual void SetIsDropInventory(bool b) = 0;
  // The recipe slot that takes an item of this id; -1 when none does.
  virtual int CanDropIntoType8(const std::string& ID) = 0;
  virtual void CheckItemType8Slot() = 0;
  virtual void DoAddTimeAnimation(float percent) = 0;
};

}  // namespace lumidell
