#pragma once
// The automatic-drop part of an item that drops its own stock into the empty cells around it.
// The clock only refills the stock; the drops happen in the board's sweep, after a drag, a
// collection or a removal, so they follow what the player just did.

#include <memory>

#include "core/data/ingame_item_data.h"
#include "core/data/item_data_base.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class BoardController;
class EffectItemController;

class SubTypeController final : public platform::Component {
 public:
  ItemRef itemData;
  std::shared_ptr<const ItemDataBase> itemDataBase;
  platform::WeakRef<lumidell::EffectItemController> EffectItemController;
  platform::WeakRef<lumidell::BoardController> BoardController;

  void SetUpData(ItemRef data, std::shared_ptr<const ItemDataBase> definition, lumidell::EffectItemController* effects,
                 lumidell::BoardController* board);
  // True when the automatic stock is used up.
  bool DropItem();
  // True when the marks need a refresh.
  bool OnTick();

 private:
  double Now() const;
  void HideDropMark();
};

}  // namespace lumidell
