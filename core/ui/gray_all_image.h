#pragma once

#include "platform/engine/component.h"
#include "platform/ui/graphic.h"

namespace lumidell::ui {

// Greys a control and everything on it (a locked or unaffordable button) and back.
class GrayAllImage final : public platform::Component {
 public:
  static constexpr int kGrey = 1;
  static constexpr int kNormal = -991;

  platform::UiMaterial matGray = platform::UiMaterial::Grey;
  int Status = kNormal;

  // The grey look on every image of the object and its active descendants; nothing when grey.
  void DoGray();
  // The default look on the same images, whatever the status.
  void UndoGray();
};

}  // namespace lumidell::ui
