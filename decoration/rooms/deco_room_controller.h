#pragma once
// The root of a room on screen: the room's configuration and its furniture slots, and what the
// whole room does at once (set every slot up, show or hide the change buttons, the room-complete
// animation).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/house_data.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class ItemDecoController;

class DecoRoomController final : public platform::Component {
 public:
  // The portrait canvas of the game; a room is scaled up only on screens of about 1.6 : 1.
  static constexpr double kCanvasAspect = 1080.0 / 1920.0;

  std::string RoomID;
  std::shared_ptr<const DecoRoomData> roomData;
  std::vector<platform::WeakRef<ItemDecoController>> itemDecoControllers;
  bool isShowChangeFurnitureItem = false;
  std::vector<std::string> ConpleteDefault;
  std::vector<std::string> CompleteOrderShowing;

  void SetUpData(std::shared_ptr<const DecoRoomData> data, double screenAspect = kCanvasAspect);
  void ReSetItemDecoController();
  ItemDecoController* GetItemDecoControllerByID(std::string_view ID) const;
  void ShowChangeFurnitureItem();
  void HideChangeFurnitureItem();
  void HideChangeFurnitureItem2(std::string_view IgnoreID);
  void ActiveChangeFurnitureItemButton(bool active);
  void ShowAllAnimBtnUnlock(bool active);
  bool IsUnlockAllItem() const;
  ItemDecoController* GetCanUnlockItemDecoController() const;
  void PrepareCompleteRoomAnimation();
  void DoCompleteRoomAnimation();

  // The house and room numbers of RoomID; -1 when it is not a room id.
  int HouseNumber() const;
  int RoomNumber() const;

 private:
  std::vector<ItemDecoController*> Slots() const;
  platform::Routine CompleteRoomAnimation();
};

}  // namespace lumidell
