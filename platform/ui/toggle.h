#pragma once
// An on/off control: a tap flips it and runs onValueChanged with the new value. Its graphic
// (a check mark) is shown while it is on. In a group, turning one on turns the others off, and
// unless the group allows it the one that is on cannot be turned off by a tap.

#include "platform/engine/signal.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/selectable.h"

namespace lumidell::platform {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Runs onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);
  ToggleGroup* group() const { return group_.get(); }
  // Null leaves the group.
  void SetGroup(ToggleGroup* group);

  Signal<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  WeakRef<Graphic> graphic_;
  WeakRef<ToggleGroup> group_;
};

}  // namespace lumidell::platform
