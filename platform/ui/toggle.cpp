/*
 * Keeps an on/off value, its graphic and its group in step by sending value changes through Set.
 * The group hears of a toggle turned on before onValueChanged runs, so the others are told to go
 * off first.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace lumidell::platform {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (on) {
    if (ToggleGroup* g = group_.get()) g->NotifyToggleOn(*this);
  }
  if (notify) onValueChanged.Emit(on);
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get(); old == group) {
    return;
  } else if (old) {
    old->Unregister(*this);
  }
  group_ = group;
  if (!group) return;
  group->Register(*this);
  // A toggle that is already on when it joins turns the group's others off.
  if (isOn_) group->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  ToggleGroup* g = group_.get();
  // This limits taps only; SetIsOn(false) from code still works.
  if (isOn_ && g && !g->allowSwitchOff()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

}  // namespace lumidell::platform
