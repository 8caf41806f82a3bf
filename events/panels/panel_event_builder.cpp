/*
 * Builds the limited-time event's panel as one hidden object tree and wires it to its controller.
 * The select, cool-down and reward views fill the same content area, and the controller's
 * SetUpData switches between them; the confirm pop-up is a separate layer over the card. Objects
 * the controller later shows, hides or writes to are stored in its fields here, and button presses
 * go to its handlers. The views, the pop-up and the root all end up inactive, so nothing shows
 * until the controller's OnShow runs.
 */
#include "core/ui/theme.h"
#include "decoration/panel_parts.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/panels/panel_event_controller.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Vec2;
namespace colors = theme::colors;

namespace {

constexpr Vec2 kCard{900.0, 1000.0};

platform::Text& Line(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                     theme::TextStyle style) {
  GameObject& object = theme::Place(parent, name, at, size);
  return theme::AddText(object, text, style);
}

// A big round picture at the top of a view.
void Badge(GameObject& view, double y, const char* emoji, platform::Color face) {
  // The corner radius is half the side, 240 / 2 = 120, which turns the square into a disc. The
  // picture is inset by 36 on each side, leaving 240 - 72 = 168 for the emoji.
  GameObject& disc = theme::Place(view, "Badge", {0.0, y}, {240.0, 240.0});
  theme::Fill(disc, face, 120.0).SetRaycastTarget(false);
  auto& picture = theme::Stretch(disc, "Picture", 36.0).AddComponent<platform::Image>();
  picture.SetEmoji(emoji);
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
}

}  // namespace

PanelEventController& BuildPanelEvent(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "PanelEvent", {.title = "Event", .cardSize = kCard});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<PanelEventController>();
  panel.animator = theme::AddPanelAnimator(root);
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  // Positions are measured from the parent's centre, so `top - d` puts an object's centre d below
  // the upper edge. In the select view the badge covers 50 to 290 below that edge, the name 315 to
  // 385, the description 390 to 550 and the button 580 to 700.
  const double top = content.sizeDelta().y / 2.0;
  const double width = content.sizeDelta().x;

  // --- select ---
  GameObject& select = theme::Stretch(content, "SelectEvent");
  panel.SelectEvent = select;
  Badge(select, top - 170.0, "\xF0\x9F\x8E\xAA", colors::kSecondary);
  panel.txtEventName = Line(select, "txtEventName", {0.0, top - 350.0}, {width, 70.0}, "", theme::TextStyle::Heading);
  panel.txtEventDes =
      Line(select, "txtEventDes", {0.0, top - 470.0}, {width - 40.0, 160.0}, "", theme::TextStyle::Body);
  platform::Button& go = theme::MakeButton(select, "BtnGo", {0.0, top - 640.0}, {380.0, 120.0}, "Play");
  // The id is fixed here. It passes through OnBtnGoCLick into CurrentSelectEventID, from which the
  // confirm button starts the run.
  go.onClick.Add(panel, [&panel] { panel.OnBtnGoCLick(BaseEventDataController::kLimitedEventID); });

  // --- cool-down ---
  GameObject& cooldown = theme::Stretch(content, "EventCooldown");
  panel.EventCooldown = cooldown;
  Badge(cooldown, top - 170.0, "\xE2\x8F\xB3", colors::kPaperDeep);
  Line(cooldown, "CooldownCaption", {0.0, top - 350.0}, {width, 60.0}, "The next event opens in",
       theme::TextStyle::Body);
  GameObject& clock = theme::Place(cooldown, "CooldownClock", {0.0, top - 440.0}, {420.0, 90.0});
  theme::Fill(clock, colors::kToast, 45.0).SetRaycastTarget(false);
  platform::Text& left = theme::AddText(theme::Stretch(clock, "txtEventCoolDown"), "", theme::TextStyle::Heading);
  left.SetColor(colors::kInkOnColor);
  panel.txtEventCoolDown = left;
  // The label is empty because the price and the gem take its place. The price is centred at x =
  // 45 and is 150 wide, so it runs from -30 to 120; the gem runs from -100 to -30. The two meet
  // without overlapping.
  platform::Button& skip = theme::MakeButton(cooldown, "BtnSkipCooldown", {0.0, top - 640.0}, {420.0, 120.0}, "",
                                             theme::ButtonStyle::Secondary);
  GameObject& price = theme::Place(skip.gameObject(), "Price", {45.0, 5.0}, {150.0, 90.0});
  platform::Text& cost = theme::AddText(price, "0", theme::TextStyle::Button);
  cost.SetColor(colors::kInkOnColor);
  // The price and the gem lie on top of the button, so both give up their raycast target to leave
  // the press to it.
  cost.SetRaycastTarget(false);
  panel.txtGemSkipCost = cost;
  auto& gem = theme::Place(skip.gameObject(), "Gem", {-65.0, 5.0}, {70.0, 70.0}).AddComponent<platform::Image>();
  gem.SetEmoji("\xF0\x9F\x92\x8E");
  gem.SetRaycastTarget(false);
  Line(cooldown, "SkipCaption", {0.0, top - 740.0}, {width, 50.0}, "Skip the wait", theme::TextStyle::Caption);
  skip.onClick.Add(panel, [&panel] { panel.OnBtnSkipCooldownClick(); });

  // --- reward ---
  GameObject& reward = theme::Stretch(content, "EventReward");
  panel.EventReward = reward;
  Line(reward, "RewardCaption", {0.0, top - 50.0}, {width, 60.0}, "The event is over! Level reached",
       theme::TextStyle::Body);
  GameObject& star = theme::Place(reward, "LevelStar", {0.0, top - 200.0}, {190.0, 190.0});
  theme::Fill(star, colors::kRibbonEdge, 95.0).SetRaycastTarget(false);
  // The inset of 10 leaves a ring of the star's edge colour. The face is 190 - 20 = 170 wide,
  // hence its radius of 85.
  GameObject& face = theme::Stretch(star, "Face", 10.0);
  theme::Fill(face, colors::kRibbon, 85.0).SetRaycastTarget(false);
  platform::Text& level = theme::AddText(theme::Stretch(face, "txtLevelEvent"), "1", theme::TextStyle::Title);
  level.SetFontSize(88.0);
  level.SetColor(colors::kInkOnColor);
  panel.txtLevelEvent = level;
  GameObject& well = theme::Place(reward, "RewardWell", {0.0, top - 450.0}, {width, 220.0});
  theme::Fill(well, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& contain = theme::Place(well, "RewardContain", {0.0, 0.0}, {width - 40.0, 150.0});
  panel.RewardContain = contain;
  // Shares the reward row's place in the well. SetUpData shows this notice at level 1, when the
  // row has been emptied, and hides it at higher levels.
  GameObject& none = theme::Place(well, "goNoReward", {0.0, 0.0}, {width - 40.0, 150.0});
  theme::AddText(none, "Reach level 2 to earn rewards", theme::TextStyle::Body).SetColor(colors::kInkSoft);
  panel.goNoReward = none;
  panel.pfReward = deco_panels::ItemCellTemplate("pfReward", {.size = {140.0, 140.0}, .fontSize = 28.0});
  platform::Button& claim =
      deco_panels::HideableButton(reward, "BtnClaim", {0.0, top - 680.0}, {380.0, 120.0}, "Claim");
  claim.onClick.Add(panel, [&panel] { panel.OnBtnClaimClick(); });
  // The field holds the button's parent, which is the object switched on and off. The controller
  // therefore searches its children for the Button when it changes whether it can be pressed.
  panel.BtnClaim = claim.gameObject().parent();
  // Same place and size as the claim button; for a finished run SetUpData shows one of the two and
  // hides the other.
  platform::Button& ok = deco_panels::HideableButton(reward, "BtnOk", {0.0, top - 680.0}, {380.0, 120.0}, "Ok");
  ok.onClick.Add(panel, [&panel] { panel.OnBtnOkClick(); });
  panel.BtnOk = ok.gameObject().parent();

  // --- the confirm pop-up, over the card ---
  GameObject& confirm = theme::Stretch(root, "PanelConfirm");
  auto& layer = confirm.AddComponent<platform::Canvas>();
  // The pop-up sorts on its own, one step above the root's canvas, so that it covers the panel. 21
  // is the fallback for a root without a canvas.
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(frame.root->GetComponent<platform::Canvas>()
                            ? frame.root->GetComponent<platform::Canvas>()->sortingOrder() + 1
                            : 21);
  theme::Fill(confirm, colors::kInk.WithAlpha(0.45f));
  GameObject& card = theme::Place(confirm, "Card", {0.0, 0.0}, {760.0, 520.0});
  theme::AddShadow(card, {0.0, 0.0}, {760.0, 520.0}, theme::radii::kLarge);
  // The rim goes in before the face, which is inset by the rim's width and so leaves a border of
  // it showing.
  theme::Fill(theme::Stretch(card, "Rim"), colors::kFrame, theme::radii::kLarge).SetRaycastTarget(false);
  theme::Fill(theme::Stretch(card, "Face", theme::metrics::kFrameRim), colors::kPaper, theme::radii::kLarge - 8.0)
      .SetRaycastTarget(false);
  platform::Text& des = Line(card, "txtPanelConfirmDes", {0.0, 80.0}, {640.0, 220.0}, "", theme::TextStyle::Body);
  panel.txtPanelConfirmDes = des;
  // Both buttons are 260 wide and centred 150 from the middle, so they cover 20 to 280 and -280 to
  // -20, with a gap of 40 between them.
  platform::Button& yes = theme::MakeButton(card, "BtnConfirmYes", {150.0, -150.0}, {260.0, 110.0}, "Start");
  yes.onClick.Add(panel, [&panel] { panel.OnBtnConfirmYesClick(); });
  platform::Button& no =
      theme::MakeButton(card, "BtnConfirmNo", {-150.0, -150.0}, {260.0, 110.0}, "Later", theme::ButtonStyle::Secondary);
  no.onClick.Add(panel, [&panel] { panel.OnBtnConfirmNoClick(); });
  // The controller shows and hides the pop-up through this animator's object, so the animator has
  // to sit on the whole layer and not on the card.
  panel.animatorConfirm = theme::AddPanelAnimator(confirm);
  confirm.SetActive(false);

  select.SetActive(false);
  cooldown.SetActive(false);
  reward.SetActive(false);
  root.SetActive(false);
  return panel;
}

}  // namespace lumidell
