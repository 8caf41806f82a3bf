#pragma once
// Clips the object's children to its rect (an axis-aligned rectangle in world space): parts
// outside are neither drawn nor hit. With showMaskGraphic false the object's own graphic is not
// drawn but still catches the pointer, as a scroll view's viewport must.

#include "platform/engine/component.h"

namespace lumidell::platform {

class Mask final : public Component {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace lumidell::platform
