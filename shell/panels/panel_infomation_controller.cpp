/*
 * Shows a message at once but hides it through a coroutine: OnHide only starts Close and returns
 * before the object is off.
 */
#include "shell/panels/panel_infomation_controller.h"

#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "shell/panels/panel_protocol.h"

namespace lumidell::shell {

void PanelInfomationController::OnShow(const std::string& title) {
  gameObject().SetActive(true);
  if (platform::Text* text = txtDes.get()) text->SetText(title);
  platform::Log::Info("Information: " + title);
}

void PanelInfomationController::OnHide() { (void)StartCoroutine(Close()); }

platform::Routine PanelInfomationController::Close() {
  if (platform::Animator* player = animator.get()) player->Play(kDisappearState);
  // The object stays active through the wait, or the leaving animation would not be seen.
  co_await platform::WaitForSeconds{panel_close::kInformation.wait};
  gameObject().SetActive(false);
}

}  // namespace lumidell::shell
