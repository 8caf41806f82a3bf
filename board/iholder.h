#pragma once
// What the board, the items, the queue button, the inventory and the tutorials know of a slot.

#include "core/data/ingame_item_data.h"
#include "core/tools/point.h"
#include "platform/engine/geometry.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class IItem;

class IHolder {
 public:
  virtual ~IHolder() = default;
  virtual Point GetPoint() const = 0;
  // Re-synchronises the occupant with the slot's children first.
  virtual bool IsEmptyHolder() = 0;
  // The occupant's record; null when the slot has no occupant.
  virtual ItemRef GetChildIngameItemData() const = 0;
  virtual void SetIItem(IItem* item) = 0;
  // Items are parented under this object.
  virtual platform::GameObject& GetTransform() = 0;
  virtual IItem* GetIItem() const = 0;
  virtual platform::Vec3 GetPosition() const = 0;
};

}  // namespace lumidell
