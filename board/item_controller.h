#pragma once
// The main board's item: what the player does with it by hand. Dragging, dropping into the
// inventory, onto an empty slot or onto another item (merge or swap) is the shared flow of the
// base; this class adds the main board's answers to its hooks and the tap.

#include "board/base_item_controller.h"
#include "platform/ui/event_handlers.h"

namespace lumidell {

class ItemController final : public BaseItemController,
                             public platform::IBeginDragHandler,
                             public platform::IDragHandler,
                             public platform::IEndDragHandler,
                             public platform::IPointerClickHandler {
 public:
  bool CanMerge(const std::string& ID) const override;
  void OnRemove() override;
  void OnSelectItem(bool keepTweens) override;
  void CheckTaskComplete() override;
  void DropItemWhenClick() override;
  std::string GetInitItemID(const std::string& ItemIDRoots) override;
  void DOCanDropItemAnimation() override;
  void DoPassvieTutorial() override;
  void OnTick() override;

  void OnBeginDrag(platform::PointerEventData& eventData) override { BeginDrag(eventData); }
  void OnDrag(platform::PointerEventData& eventData) override { Drag(eventData); }
  void OnEndDrag(platform::PointerEventData& eventData) override { EndDrag(eventData); }
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  std::shared_ptr<const ItemDataBase> ResolveItemDataBase(const std::string& ID) override;
  void HidePassiveHand() override;
  void FinishMerge(const ItemRef& result) override;

 private:
  // A consumable's second tap, collected by the board model: flies its amount to its counter.
  void ShowCollected(const BoardOutcome& got);
};

}  // namespace lumidell
