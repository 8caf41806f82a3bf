/*
 * Turns a left-button click into onClick, and only while IsInteractable() holds.
 */
#include "platform/ui/button.h"

namespace lumidell::platform {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Emit();
}

}  // namespace lumidell::platform
