#pragma once
// A control that runs its onClick callbacks when tapped: pressed and released over it without a
// drag, while it is interactable (its own switch and every canvas group above it).

#include "platform/engine/signal.h"
#include "platform/ui/selectable.h"

namespace lumidell::platform {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  Signal<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace lumidell::platform
