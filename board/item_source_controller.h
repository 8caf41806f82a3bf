#pragma once
// The stock part of a producer or a chest: it refills the stock the tap drops from, on the game
// clock, and opens a chest once its time is up. It keeps nothing of its own: every counter is in
// the item's record, so the stock survives closing the game and is caught up at the next set-up.

#include <memory>

#include "core/data/ingame_item_data.h"
#include "core/data/item_data_base.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class BoardController;
class EffectItemController;

class ItemSourceController final : public platform::Component {
 public:
  ItemRef itemData;
  std::shared_ptr<const ItemDataBase> itemDataBase;
  platform::WeakRef<lumidell::EffectItemController> EffectItemController;

  void SetUpData(ItemRef data, std::shared_ptr<const ItemDataBase> definition, lumidell::EffectItemController* effects,
                 BoardController* board);
  // True when the marks need a refresh.
  bool SetCurrentItemCandrop();
  bool OnTick();

 private:
  double Now() const;
  platform::WeakRef<BoardController> board_;
};

}  // namespace lumidell
