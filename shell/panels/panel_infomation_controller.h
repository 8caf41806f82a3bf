#pragma once
// The information pop-up: a reusable message window with a close button. OnShow switches it on
// with the message; OnHide plays "Disappear" and switches it off 0.15 s later.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {
class Animator;
class Text;
}  // namespace lumidell::platform

namespace lumidell::shell {

class PanelInfomationController final : public platform::Component {
 public:
  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<platform::Text> txtDes;

  void OnShow(const std::string& title);
  void OnHide();

 private:
  platform::Routine Close();
};

}  // namespace lumidell::shell
