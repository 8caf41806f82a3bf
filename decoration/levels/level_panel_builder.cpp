/*
 * Builds the object trees of the two panels under the canvas and wires them to their controllers.
 * Each builder makes the frame, adds the controller to the root, then creates the parts and stores
 * in the controller the references it needs to fill them later. The texts set here are
 * placeholders. The root is switched off last, so a freshly built panel stays hidden until other
 * code activates it.
 */
#include "core/ui/theme.h"
#include "decoration/levels/level_panel.h"
#include "decoration/panel_parts.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
namespace colors = theme::colors;

PanelLevelController& BuildLevelPanel(GameObject& canvas) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "PanelLevel", {.title = "Level", .cardSize = {880.0, 940.0}});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<PanelLevelController>();
  panel.animator = theme::AddPanelAnimator(root);
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  // Offsets count from the centre of the content, so `top` is its upper edge and `top - 110.0`
  // lies 110 units below that edge.
  const double top = content.sizeDelta().y / 2.0;

  GameObject& star = theme::Place(content, "LevelStar", {0.0, top - 110.0}, {190.0, 190.0});
  // A radius of half the side makes the square a disc: 190 wide with 95 here, and the face, inset
  // by 10 on each side, 170 wide with 85.
  theme::Fill(star, colors::kSecondaryEdge, 95.0).SetRaycastTarget(false);
  GameObject& face = theme::Stretch(star, "Face", 10.0);
  theme::Fill(face, colors::kSecondary, 85.0).SetRaycastTarget(false);
  GameObject& levelObject = theme::Stretch(face, "txtLevel");
  platform::Text& level = theme::AddText(levelObject, "1", theme::TextStyle::Title);
  level.SetFontSize(88.0);
  level.SetColor(colors::kInkOnColor);
  panel.txtLevel = level;

  // The track is 8 units larger than the full bar on each side: 399 by 61.6.
  const platform::Vec2 track{PanelLevelController::kBarWidth + 16.0, PanelLevelController::kBarHeight + 16.0};
  GameObject& trackObject = theme::Place(content, "ExpTrack", {0.0, top - 270.0}, track);
  theme::Fill(trackObject, colors::kInk.WithAlpha(0.2f), track.y / 2.0).SetRaycastTarget(false);
  GameObject& bar = trackObject.CreateChild("imgProgressBar");
  // Anchors and pivot sit at the middle of the left edge, so a change of width moves only the
  // right end. Starting at 8, a full bar of 383 ends at 391 and leaves the same 8 units of track.
  bar.SetAnchorMin({0.0, 0.5});
  bar.SetAnchorMax({0.0, 0.5});
  bar.SetPivot({0.0, 0.5});
  bar.SetAnchoredPosition({8.0, 0.0});
  theme::Fill(bar, colors::kPrimary, PanelLevelController::kBarHeight / 2.0).SetRaycastTarget(false);
  panel.imgProgressBar = bar;
  GameObject& expObject = theme::Stretch(trackObject, "txtEXP");
  platform::Text& exp = theme::AddText(expObject, "0/0", theme::TextStyle::Button);
  exp.SetFontSize(34.0);
  exp.SetColor(colors::kInk);
  panel.txtEXP = exp;

  // The well reaches from 400 to 620 below the top edge; the caption, centred at 370 and 44 high,
  // ends 8 units above it.
  GameObject& well = theme::Place(content, "RewardWell", {0.0, top - 510.0}, {content.sizeDelta().x, 220.0});
  theme::Fill(well, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& caption = theme::Place(content, "Caption", {0.0, top - 370.0}, {600.0, 44.0});
  theme::AddText(caption, "Level-up rewards", theme::TextStyle::Caption);
  GameObject& contain = theme::Place(well, "Contain", {0.0, 0.0}, {content.sizeDelta().x - 40.0, 150.0});
  panel.Contain = contain;
  panel.pfItemReward = deco_panels::ItemCellTemplate("pfItemReward", {.size = {140.0, 140.0}, .fontSize = 26.0});

  platform::Button& claim =
      deco_panels::HideableButton(content, "BtnLevelUp", {0.0, top - 720.0}, {380.0, 120.0}, "Claim");
  claim.onClick.Add(panel, [&panel] { panel.OnBtnLevelUpClick(); });
  // The click handler sits on the button, but the controller gets its parent, the holder to switch
  // on and off.
  panel.BtnLevelUp = claim.gameObject().parent();

  root.SetActive(false);
  return panel;
}

// The frame has no close button here, so the claim button is the one control this builder wires to
// the controller.
RewardPanelController& BuildRewardPanel(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(
      canvas, "RewardPanel", {.title = "Rewards", .cardSize = {880.0, 640.0}, .closeButton = false});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<RewardPanelController>();
  theme::AddPanelAnimator(root);
  const double top = content.sizeDelta().y / 2.0;
  // The well is 240 high; the list's inset of 20 leaves 200 for cells of 150.
  GameObject& well = theme::Place(content, "RewardWell", {0.0, top - 140.0}, {content.sizeDelta().x, 240.0});
  theme::Fill(well, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& list = theme::Stretch(well, "TaskContent", 20.0);
  panel.TaskContent = list;
  panel.pfItem = deco_panels::ItemCellTemplate("pfItem", {.size = {150.0, 150.0}, .fontSize = 30.0});
  platform::Button& claim = theme::MakeButton(content, "btnClaim", {0.0, top - 360.0}, {380.0, 120.0}, "Claim");
  claim.onClick.Add(panel, [&panel] { panel.OnClaim(); });
  root.SetActive(false);
  return panel;
}

}  // namespace lumidell
