#pragma once
// Settings for a whole subtree: its alpha multiplies into every graphic below (groups nest by
// multiplying), `interactable` false disables every selectable below, `blocksRaycasts` false
// lets pointers pass through the subtree to what lies beneath. `ignoreParentGroups` starts
// afresh here, as if no group were above.

#include <algorithm>

#include "platform/engine/component.h"

namespace lumidell::platform {

class CanvasGroup final : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace lumidell::platform
