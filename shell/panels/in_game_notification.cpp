/*
 * Runs the toast as a chain of timed steps: OnShow schedules OnHide, which schedules Disable. Both
 * OnShow and OnHide cancel what is pending before they schedule, so one step at most is waiting.
 */
#include "shell/panels/in_game_notification.h"

#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace lumidell::shell {

void InGameNotification::CancelPending() { world().CancelInvokes(*this); }

void InGameNotification::OnShow(const std::string& text) {
  // The earlier message's hide or switch-off must not cut this one short.
  CancelPending();
  gameObject().SetActive(true);
  // A toast caught while leaving still has this set; left so, the OnHide scheduled below would
  // return at once and the toast would stay up.
  isClosing = false;
  if (platform::Animator* animator = ani.get()) animator->Play(kOnState);
  if (platform::Text* label = txtNotification.get()) label->SetText(text);
  platform::Log::Info("Notice: " + text);
  world().Invoke(*this, kShowSeconds, [this] { OnHide(); });
}

void InGameNotification::OnHide() {
  if (isClosing) return;
  CancelPending();
  isClosing = true;
  if (platform::Animator* animator = ani.get()) animator->Play(kOffState);
  world().Invoke(*this, kLeaveSeconds, [this] { Disable(); });
}

void InGameNotification::Disable() { gameObject().SetActive(false); }

}  // namespace lumidell::shell
