#pragma once
// The event board's item, the twin of the main board's ItemController: the shared drag, drop,
// merge and producer flow of the base with the event's answers to its hooks. Definitions come
// from the running event; a recipe container takes matching ingredients dropped on it; an oven
// starts baking as soon as it is on the board, bakes on its clock and then produces on taps;
// sealed-to-free items stay put until a merge next to them frees them; consumables pay through
// the board's display, the event's EXP items into the running event.

#include "board/base_item_controller.h"
#include "platform/ui/event_handlers.h"

namespace lumidell {

class GameplayEventController;

class ItemEventController final : public BaseItemController,
                                  public platform::IBeginDragHandler,
                                  public platform::IDragHandler,
                                  public platform::IEndDragHandler,
                                  public platform::IPointerClickHandler {
 public:
  bool CanMerge(const std::string& ID) const override;
  bool CanSwap() const override;
  void OnRemove() override;
  void OnSelectItem(bool keepTweens) override;
  // As the player's second tap on the selected item (a tutorial's tap): a producer drops, an
  // opened oven gives what it baked; the tutorial looks again.
  void DropItemWhenClick() override;
  void CheckTaskComplete() override;
  std::string GetInitItemID(const std::string& ItemIDRoots) override;
  void OnTick() override;
  int CanDropIntoType8(const std::string& ID) override;
  void CheckItemType8Slot() override;

  void OnBeginDrag(platform::PointerEventData& eventData) override { BeginDrag(eventData); }
  void OnDrag(platform::PointerEventData& eventData) override { Drag(eventData); }
  void OnEndDrag(platform::PointerEventData& eventData) override { EndDrag(eventData); }
  void OnPointerClick(platform::PointerEventData&) override { Click(); }

 protected:
  std::shared_ptr<const ItemDataBase> ResolveItemDataBase(const std::string& ID) override;
  void SetUpItemStatusNone() override;
  bool DropIntoRecipe(IItem& occupant) override;
  // The tutorial looks again after every merge.
  void FinishMerge(const ItemRef& result) override;

 private:
  GameplayEventController* eventBoard() const;
  void ShowCollected(const BoardOutcome& got);
};

}  // namespace lumidell
