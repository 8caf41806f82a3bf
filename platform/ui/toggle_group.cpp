/*
 * Holds weak references to its toggles and, when one reports being turned on, turns the others
 * off. Toggles join and leave through Register and Unregister, which also clear out references to
 * destroyed ones.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace lumidell::platform {

void ToggleGroup::Register(Toggle& toggle) {
  std::erase_if(toggles_, [](const WeakRef<Toggle>& t) { return !t; });
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const WeakRef<Toggle>& t) { return t.get() == &toggle; })) {
    toggles_.emplace_back(toggle);
  }
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const WeakRef<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  const auto members = toggles_;  // turning one off may change the list
  for (const auto& ref : members) {
    Toggle* other = ref.get();
    // This does not call back into the group, since a toggle reports to it only when turned on;
    // its onValueChanged listeners do run here.
    if (other && other != &toggle && other->isOn()) other->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& ref : toggles_) {
    if (Toggle* t = ref.get(); t && t->isOn()) on.push_back(t);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff() {
  // Copied because those listeners may change the list. allowSwitchOff is not consulted.
  const auto members = toggles_;
  for (const auto& ref : members) {
    if (Toggle* t = ref.get()) t->SetIsOn(false);
  }
}

}  // namespace lumidell::platform
