#pragma once
// The toast: a line of text that slides in ("NotiOn"), stays 2.5 s and leaves by itself
// ("NotiOff", switched off 0.3 s later). A new message while one shows, or while it is
// leaving, takes the toast over with its own full 2.5 s: whatever the earlier message had
// pending is cancelled.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {
class Animator;
class Text;
}  // namespace lumidell::platform

namespace lumidell::shell {

class InGameNotification final : public platform::Component {
 public:
  static constexpr double kShowSeconds = 2.5;
  static constexpr double kLeaveSeconds = 0.3;
  static constexpr const char* kOnState = "NotiOn";
  static constexpr const char* kOffState = "NotiOff";

  platform::WeakRef<platform::Animator> ani;
  platform::WeakRef<platform::Text> txtNotification;
  bool isClosing = false;

  void OnShow(const std::string& text);
  // Starts leaving; does nothing while already leaving.
  void OnHide();
  void Disable();

 private:
  void CancelPending();
};

}  // namespace lumidell::shell
