/*
 * Builds the two notice widgets as object trees: fills and a text, an animator on the root, then
 * the controller, which is handed the parts it drives. The controllers keep those parts by weak
 * reference and check them on use. Each root is switched off as the last step, and the caller gets
 * back the controller whose OnShow switches it on.
 */
#include "shell/panels/notice_builders.h"

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/panels/in_game_notification.h"
#include "shell/panels/panel_infomation_controller.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;

InGameNotification& BuildInGameNotification(GameObject& canvas) {
  constexpr platform::Vec2 kSize{880.0, 132.0};
  GameObject& toast = theme::Place(canvas, "Notification", {0.0, 520.0}, kSize);
  auto& layer = toast.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(40);
  GameObject& body = theme::Stretch(toast, "Body");
  theme::AddShadow(body, {0.0, 0.0}, kSize, kSize.y / 2.0);
  GameObject& pill = theme::Stretch(body, "Pill");
  // The toast's fills are no raycast targets, so they do not catch taps meant for what lies below.
  theme::Fill(pill, theme::colors::kToast, kSize.y / 2.0).SetRaycastTarget(false);
  GameObject& rim = theme::Stretch(body, "Rim", 6.0);
  // Each layer's corner radius shrinks by its inset, which keeps the round ends concentric: 132 /
  // 2 = 66 for the pill, 60 for the rim 6 further in and 56 for the inner fill at 10, leaving a
  // rim 4 wide.
  theme::Fill(rim, theme::colors::kFrame.WithAlpha(0.35f), kSize.y / 2.0 - 6.0).SetRaycastTarget(false);
  GameObject& inner = theme::Stretch(body, "Inner", 10.0);
  theme::Fill(inner, theme::colors::kToast, kSize.y / 2.0 - 10.0).SetRaycastTarget(false);
  GameObject& textObject = theme::Stretch(body, "Text", 44.0);
  platform::Text& text = theme::AddText(textObject, "", theme::TextStyle::Body);
  text.SetColor(theme::colors::kInkOnColor);

  platform::Animator& animator = theme::AddToastAnimator(toast);
  auto& notification = toast.AddComponent<InGameNotification>();
  notification.ani = animator;
  notification.txtNotification = text;
  toast.SetActive(false);
  return notification;
}

PanelInfomationController& BuildPanelInformation(GameObject& canvas) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "PanelInformation", {.title = "Notice", .cardSize = {860.0, 560.0}});
  GameObject& well = theme::Stretch(*frame.content, "Well");
  theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& textObject = theme::Stretch(well, "Description", 36.0);
  platform::Text& description = theme::AddText(textObject, "", theme::TextStyle::Body);

  platform::Animator& animator = theme::AddPanelAnimator(*frame.root);
  auto& controller = frame.root->AddComponent<PanelInfomationController>();
  controller.animator = animator;
  controller.txtDes = description;
  // The handler holds the controller by reference; the controller sits on the root of the same
  // panel as the button.
  frame.close->onClick.Add(controller, [&controller] { controller.OnHide(); });
  frame.root->SetActive(false);
  return controller;
}

}  // namespace lumidell::shell
