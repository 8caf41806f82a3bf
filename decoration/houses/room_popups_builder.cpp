/*
 * Builds three pop-up layouts in code: the gift box, the new-room panel and the new-house panel.
 * Each template function returns a template whose builder stretches a root, adds the component,
 * builds a panel frame and points the component's references at the objects it creates. Texts
 * start empty, and the buttons do no more than call a method of the component, so what is shown
 * and what happens on closing is decided there. The two announcing panels make the gift box
 * template first and carry it along, which is how they reach the box later.
 */
#include <cmath>

#include "core/ui/theme.h"
#include "decoration/houses/room_popups.h"
#include "decoration/panel_parts.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
namespace colors = theme::colors;

namespace {

constexpr double kPopSeconds = 0.35;
constexpr double kBoxSeconds = 1.6;
constexpr double kBoxOpensAt = 1.0;

// Rises from 0 at t = 0 to 1 at t = 1 and overshoots on the way: near t = 0.58 it peaks at about
// 1.1 before it settles.
double EaseOutBack(double t) {
  const double c1 = 1.70158;
  const double c3 = c1 + 1.0;
  return 1.0 + c3 * std::pow(t - 1.0, 3.0) + c1 * std::pow(t - 1.0, 2.0);
}

// Popup ends exactly at 1.0, since 0.6 + 0.4 * 1 = 1, after swelling to about 1.04 at the
// overshoot. Popdown is shorter, 0.35 * 0.8 = 0.28 seconds, and ends at 0 and 0.7. Neither clip
// loops.
platform::Animator& AddPopupAnimator(GameObject& panel) {
  return panel.AddComponent<platform::Animator>(std::vector<platform::AnimatorState>{
      {"Popup",
       kPopSeconds,
       false,
       {},
       [](GameObject& go, double t) { theme::PanelLook(go, t * 2.0, 0.6 + 0.4 * EaseOutBack(t)); }},
      {"Popdown",
       kPopSeconds * 0.8,
       false,
       {},
       [](GameObject& go, double t) { theme::PanelLook(go, 1.0 - t, 1.0 - 0.3 * t); }},
  });
}

// Anchors at opposite corners with no extra size make the root as large as its parent, whatever
// the screen size.
void StretchRoot(GameObject& go) {
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({1.0, 1.0});
  go.SetSizeDelta({0.0, 0.0});
}

// A soft halo behind a picture, shown as the pop-up's effect.
GameObject& Halo(GameObject& parent, std::string name, platform::Vec2 at, double size) {
  // Each disc is a square whose corner radius is half its side. For size 500 the inner one is
  // inset by 60, leaving 380, and 500 * 0.38 = 190 is half of that; change the two factors
  // together or it stops being round. Raycasts are off so the halo takes no taps.
  GameObject& halo = theme::Place(parent, std::move(name), at, {size, size});
  theme::Fill(halo, colors::kSecondary.WithAlpha(0.35f), size / 2.0).SetRaycastTarget(false);
  GameObject& inner = theme::Stretch(halo, "Inner", size * 0.12);
  theme::Fill(inner, colors::kSecondary.WithAlpha(0.45f), size * 0.38).SetRaycastTarget(false);
  return halo;
}

platform::Text& Line(GameObject& parent, std::string name, platform::Vec2 at, platform::Vec2 size,
                     theme::TextStyle style) {
  GameObject& go = theme::Place(parent, std::move(name), at, size);
  return theme::AddText(go, "", style);
}

}  // namespace

TemplateRef CompleteRoomGiftTemplate() {
  return MakeTemplate("CompleteRoomGiftPanel", [](GameObject& go) {
    StretchRoot(go);
    theme::PanelFrame frame = theme::BuildPanelFrame(
        go, "Panel", {.title = "Room gifts", .cardSize = {880.0, 1000.0}, .closeButton = false, .sortingOrder = 30});
    GameObject& content = *frame.content;
    // Heights are counted from the middle of the content, so top is its upper edge. With a content
    // 900 high, top is 450 and top - 220 gives 230.
    const double top = content.sizeDelta().y / 2.0;
    auto& box = go.AddComponent<CompleteRoomGiftPanel>();
    box.animation = theme::AddPanelAnimator(*frame.root);

    GameObject& effect = Halo(content, "Effect", {0.0, top - 220.0}, 400.0);
    GameObject& effectOpen = Halo(content, "EffectOpen", {0.0, top - 220.0}, 300.0);
    GameObject& closed = theme::Place(content, "Obj1", {0.0, top - 220.0}, {260.0, 260.0});
    closed.AddComponent<platform::Image>().SetEmoji("\xF0\x9F\x8E\x81");
    GameObject& opened = theme::Place(content, "Obj2", {0.0, top - 220.0}, {240.0, 240.0});
    opened.AddComponent<platform::Image>().SetEmoji("\xE2\x9C\xA8");
    // The skeleton sits on the closed box, so it belongs to Obj1 and not to Obj2. Its "open" event
    // is part of the "start" clip; both names are keys that the code playing the clip has to
    // match.
    auto& skeleton = closed.AddComponent<platform::SkeletonAnimation>(
        std::vector<platform::SkeletonAnimationData>{{"start", kBoxSeconds, {{"open", kBoxOpensAt}}}});
    box.Obj1 = closed;
    box.Obj2 = opened;
    box.Effect = effect;
    box.EffectOpen = effectOpen;
    box.SkeletonGraphic = skeleton;

    GameObject& well = theme::Place(content, "GiftWell", {0.0, top - 530.0}, {content.sizeDelta().x, 220.0});
    theme::Fill(well, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
    // An inset of 20 on each side leaves 220 - 40 = 180 of height, enough for one row of the 150
    // high gift cells.
    GameObject& cells = theme::Stretch(well, "containt", 20.0);
    box.containt = cells;
    box.goReward = deco_panels::ItemCellTemplate("goReward", {.size = {150.0, 150.0}, .fontSize = 30.0});

    platform::Button& take = theme::MakeButton(content, "btnRecieve", {0.0, top - 740.0}, {380.0, 120.0}, "Take all");
    // The frame is built without a close button, so this is the one button in the layout that
    // leads out of the box.
    take.onClick.Add(box, [&box] { box.OnRecieveGift(); });
  });
}

TemplateRef NewRoomTemplate() {
  // Made outside the builder and captured by value, so the builder keeps its own handle to the
  // gift template after this function has returned.
  TemplateRef gifts = CompleteRoomGiftTemplate();
  return MakeTemplate("pfNewRoom", [gifts](GameObject& go) {
    StretchRoot(go);
    auto& panel = go.AddComponent<NewRoomPanel>();
    theme::PanelFrame frame = theme::BuildPanelFrame(
        go, "Panel", {.title = "New room!", .cardSize = {900.0, 1180.0}, .closeButton = true, .sortingOrder = 30});
    panel.anim = AddPopupAnimator(*frame.root);
    GameObject& content = *frame.content;
    const double top = content.sizeDelta().y / 2.0;
    panel.Effect = Halo(content, "Effect", {0.0, top - 260.0}, 500.0);
    panel.Icon = deco_panels::AvatarFrame(content, "Icon", {0.0, top - 260.0}, 400.0);
    platform::Text& name = Line(content, "txtRoomName", {0.0, top - 540.0}, {760.0, 90.0}, theme::TextStyle::Title);
    name.SetColor(colors::kInk);
    panel.txtRoomName = name;
    GameObject& desWell = theme::Place(content, "DesWell", {0.0, top - 700.0}, {content.sizeDelta().x, 200.0});
    theme::Fill(desWell, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
    GameObject& des = theme::Stretch(desWell, "txtDes", 28.0);
    panel.txtDes = theme::AddText(des, "", theme::TextStyle::Body);
    platform::Button& go_on =
        theme::MakeButton(content, "btnContinue", {0.0, top - 900.0}, {420.0, 120.0}, "Let's go!");
    go_on.onClick.Add(panel, [&panel] { panel.OnHide(); });
    // frame.close is used without a test, which relies on closeButton = true above. Both buttons
    // call the same OnHide, so leaving by either takes the same path.
    frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
    panel.goCompletteRoomReward = gifts;
  });
}

TemplateRef NewApartmentTemplate() {
  TemplateRef gifts = CompleteRoomGiftTemplate();
  return MakeTemplate("pfNewApartment", [gifts](GameObject& go) {
    StretchRoot(go);
    auto& panel = go.AddComponent<NewApartment>();
    theme::PanelFrame frame = theme::BuildPanelFrame(
        go, "Panel", {.title = "New house!", .cardSize = {900.0, 1000.0}, .closeButton = true, .sortingOrder = 30});
    GameObject& content = *frame.content;
    const double top = content.sizeDelta().y / 2.0;
    Halo(content, "Effect", {0.0, top - 260.0}, 500.0);
    panel.imgApartmentIcon = deco_panels::AvatarFrame(content, "imgApartmentIcon", {0.0, top - 260.0}, 400.0);
    platform::Text& name = Line(content, "txtAparmentName", {0.0, top - 540.0}, {760.0, 90.0}, theme::TextStyle::Title);
    name.SetColor(colors::kInk);
    panel.txtAparmentName = name;
    // The position in the list is the house number, so the order matters.
    panel.sprApartments = {"CH0_AVA", "CH1_AVA"};
    platform::Button& go_on = theme::MakeButton(content, "btnContinue", {0.0, top - 720.0}, {420.0, 120.0}, "Move in!");
    go_on.onClick.Add(panel, [&panel] { panel.OnHide(); });
    frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
    panel.goCompletteRoomReward = gifts;
  });
}

}  // namespace lumidell
