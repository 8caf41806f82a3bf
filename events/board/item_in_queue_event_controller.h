#pragma once
// The reward queue's button on the event board: the head of the run's queue (first in, first
// out) with the number waiting; a tap puts that record on a free cell of the event board.

#include <optional>

#include "board/item_in_queue_controller.h"
#include "core/tools/template.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class GameplayEventController;

class ItemInQueueEventController final : public ItemInQueueController {
 public:
  // The main queue button's look with this component.
  static TemplateRef Template();

  void SetUpData(GameplayEventController& board, ItemRef record);
  void UpDateNumber() override;
  void OnClick() override;
  // As a tap, onto the slot at `p` instead of a random free one (a tutorial's); nothing when the
  // board has no free slot there.
  void TutorialOnClick(Point p);

 private:
  // Places the head record at `cell`, or on a random free cell without one.
  void Place(std::optional<Point> cell);
  platform::WeakRef<GameplayEventController> board_;
};

}  // namespace lumidell
