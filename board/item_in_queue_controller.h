#pragma once
// The button of the reward queue on the main board: it shows the head of the queue (first in,
// first out) with the number of records waiting, and a tap puts that record on a free slot of
// the board. The board makes the button; the button goes when tapped, and the board makes the
// next one for the new head.

#include "core/data/ingame_item_data.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class ItemInQueueController : public platform::Component {
 public:
  platform::WeakRef<platform::GameObject> notification;
  platform::WeakRef<platform::Text> txtNumber;
  ItemRef iid;

  void SetUpData(ItemRef record);
  virtual void UpDateNumber();
  virtual void OnClick();

 protected:
  void Awake() override;
};

}  // namespace lumidell
