#pragma once
// Toggles of which at most one is on (exactly one, unless allowSwitchOff).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {

class Toggle;

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // `toggle` was turned on: every other one goes off.
  void NotifyToggleOn(Toggle& toggle);

  bool allowSwitchOff_ = false;
  std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace lumidell::platform
