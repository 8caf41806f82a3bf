#pragma once
// The information bar of the event board: the main bar (board/info_detail_controller.h) with the
// event's policy, and the recipe-container panel. Definitions and the reward queue are the
// running event's; videos are offered on the plain placements' quotas and shown under the
// event's names; a baking oven shows its countdown and gem speed-up and never a sale; a
// selected container shows its ingredient slots, each with a take-out button and the list of
// the ids it takes.

#include <array>
#include <string>
#include <vector>

#include "board/info_detail_controller.h"
#include "core/app/icon_sprite.h"
#include "core/data/item_type8_config.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class Image;
}  // namespace platform

class GameplayEventController;

// The recipe-container panel and the slot operations of the event bar, on the bar's object.
class EventInfoDetailController final : public platform::Component {
 public:
  static constexpr int kSlots = 3;

  EventInfoDetailController(InfoDetailController& bar, GameplayEventController& board);

  // The recipe-container panel, shown instead of the bar's usual description.
  platform::WeakRef<platform::GameObject> Type8Info;
  platform::WeakRef<platform::GameObject> ObjBackground;
  std::array<platform::WeakRef<platform::GameObject>, kSlots> SlotFrames;
  std::array<platform::WeakRef<platform::Image>, kSlots> SlotsIcon;
  std::array<platform::WeakRef<platform::GameObject>, kSlots> SpawnEffect;
  std::array<platform::WeakRef<platform::GameObject>, kSlots> BtnRemoveSlot;
  // The empty-slot pictures: entries 0 to 2 by slot, further ones found by name.
  std::vector<IconSprite> Type8Slots;
  // The configuration of the container shown; null for none.
  const ItemType8Config* itemType8Config = nullptr;

  // The start of every fill: the usual description, no container panel.
  void OnStartFill(const ItemRef& record);
  // The fill of a container or an oven (after the bar's own parts).
  void FillOwnTypes();
  void SetType8Slot(int Slot, const std::string& ID);
  IconSprite GetIconType8SlotDefault(int slot) const;
  // The ingredient comes back as a fresh item on a random free cell, or in the run's queue.
  void OnBtnRemoveSlotClick(int slot);
  // The list of the ids that slot takes.
  void OnBtnInfoSlotClick(int Slot);
  // An ingredient just went into `slot`: its effect shows for half a second of real time.
  void SetAnimationSpawnType8(int slot);

 private:
  platform::Routine HideEffectLater(int slot);

  platform::WeakRef<InfoDetailController> bar_;
  platform::WeakRef<GameplayEventController> board_;
};

// The event bar's answers to the bar's hooks.
class EventInfoDetailPolicy final : public InfoDetailPolicy {
 public:
  explicit EventInfoDetailPolicy(GameplayEventController& board);

  void OnStartFill(InfoDetailController& bar, const ItemRef& record) override;
  std::shared_ptr<ItemDataBase> GetItemDataBase(InfoDetailController& bar, const std::string& ID) override;
  bool CanShowAds(InfoDetailController& bar, const std::string& adsName) override;
  std::string VideoPlacement(InfoDetailController& bar, const std::string& adsName) override;
  bool IsTimedOpening(ItemKind kind) const override { return kind.IsChest() || kind.IsOven(); }
  bool RedrawItemAfterOpening() const override { return false; }
  void ShowGemShop(InfoDetailController& bar) override;
  void ReportSpeedUpSpend(InfoDetailController& bar, int cost) override;
  void ReportUnlockSpend(InfoDetailController& bar, bool bubble, int price) override;
  void OnSold(InfoDetailController& bar, int price) override;
  void ReportUndoSpend(InfoDetailController& bar, int price) override;
  bool UsesProducerSellButton(ItemKind kind) const override {
    return kind.UsesProducerSellButton() || kind.IsRecipeContainer();
  }
  void FillOwnTypes(InfoDetailController& bar) override;

 private:
  std::string Track(const std::string& base) const;
  EventInfoDetailController* Parts(InfoDetailController& bar) const;

  platform::WeakRef<GameplayEventController> board_;
};

// The event bar under the event board, centred at `centre`, with its container panel; the
// board's field EventInfoDetailController gets it.
InfoDetailController& BuildEventInfoDetailView(platform::GameObject& parent, GameplayEventController& board,
                                               InfoDetailServices services, platform::Vec2 centre);

}  // namespace lumidell
