#include "events/ui/event_hud_builder.h"

#include <algorithm>
#include <utility>

#include "core/ui/theme.h"
#include "events/panels/panel_level_event.h"
#include "events/ui/ui_event_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/hud/main_hud_builder.h"

namespace lumidell::events {

using platform::GameObject;
namespace colors = theme::colors;

namespace {

constexpr double kCurtainClose = 0.5;
constexpr double kCurtainOpen = 0.6;
constexpr int kCurtainSortingOrder = 80;
constexpr int kLevelPanelSortingOrder = 30;
constexpr platform::Color kCurtain = platform::Color::FromRgb(0xF3D9B5);

// The curtain's cloth follows its animation: it comes in while "start" plays and goes while
// "end" plays.
class EventCurtainCloth final : public platform::Component {
 public:
  platform::WeakRef<platform::SkeletonAnimation> curtain;
  platform::WeakRef<platform::Image> cloth;

 protected:
  void Update() override {
    platform::SkeletonAnimation* animation = curtain.get();
    platform::Image* image = cloth.get();
    if (!animation || !image) return;
    const std::string playing = animation->currentAnimation(0);
    double alpha = 1.0;
    if (playing == "end") alpha = 1.0 - std::min(animation->trackTime(0) / kCurtainOpen, 1.0);
    platform::Color color = image->color();
    color.a = static_cast<float>(alpha);
    image->SetColor(color);
  }
};

}  // namespace

UIEventController& BuildEventHud(GameObject& canvas, HudServices services) {
  const shell::HudWidgets widgets = shell::BuildHudWidgets(canvas, services.resources);
  GameObject& root = *widgets.root;
  auto& display = root.AddComponent<UIEventController>(std::move(services));
  shell::BindHud(display, widgets);

  // The event level: a star under the counters; the star as a whole opens the event level panel.
  GameObject& level = theme::Place(root, "EventLevel", {-400.0, 690.0}, {170.0, 170.0});
  theme::AddShadow(level, {0.0, 0.0}, {170.0, 170.0}, 85.0);
  theme::Fill(level, colors::kRibbonEdge, 85.0);
  theme::Fill(theme::Stretch(level, "Face", 10.0), colors::kRibbon, 75.0).SetRaycastTarget(false);
  platform::Text& levelText = theme::AddText(theme::Stretch(level, "txtEventLevel", 10.0), "1", theme::TextStyle::Title);
  levelText.SetColor(colors::kInkOnColor);
  levelText.SetRaycastTarget(false);
  display.txtEventLevel = levelText;
  GameObject& caption = theme::Place(level, "Caption", {0.0, -100.0}, {200.0, 46.0});
  theme::Fill(caption, colors::kToast, 23.0).SetRaycastTarget(false);
  theme::AddText(caption, "Event level", theme::TextStyle::Caption).SetColor(colors::kInkOnColor);
  auto& levelButton = level.AddComponent<platform::Button>();
  level.SetName("BtnLevelEvent");
  levelButton.onClick.Add(display, [&display] { display.OnBtnLevelEventClick(); });

  // Back home, at the bottom left.
  platform::Button& back =
      theme::MakeButton(root, "goBtnBack", {-360.0, -820.0}, {280.0, 130.0}, "Home", theme::ButtonStyle::Secondary);
  display.goBtnBack = back.gameObject();
  back.onClick.Add(display, [&display] { display.OnBtnBackEventClick(); });

  // The event level panel, over the display.
  GameObject& panels = theme::Stretch(root, "EventPanels");
  auto& panelLayer = panels.AddComponent<platform::Canvas>();
  panelLayer.SetOverrideSorting(true);
  panelLayer.SetSortingOrder(kLevelPanelSortingOrder);
  display.PanelLevelEvent = BuildPanelLevelEvent(panels);

  // The curtain of the scene's start: it hides, it does not take taps.
  GameObject& curtain = theme::Stretch(root, "sgRideau");
  auto& layer = curtain.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kCurtainSortingOrder);
  platform::Image& clothImage = theme::Fill(curtain, kCurtain);
  clothImage.SetRaycastTarget(false);
  auto& animation = curtain.AddComponent<platform::SkeletonAnimation>(std::vector<platform::SkeletonAnimationData>{
      {.name = "start", .duration = kCurtainClose}, {.name = "end", .duration = kCurtainOpen}});
  auto& cloth = curtain.AddComponent<EventCurtainCloth>();
  cloth.curtain = animation;
  cloth.cloth = clothImage;
  display.sgRideau = animation;
  GameObject& loading = theme::Place(curtain, "goTextLoading", {0.0, 0.0}, {600.0, 120.0});
  theme::AddText(loading, "Loading...", theme::TextStyle::Title).SetColor(colors::kInk);
  loading.SetActive(false);
  display.goTextLoading = loading;
  curtain.SetActive(false);
  widgets.BlockUI->SetSiblingIndex(root.childCount() - 1);
  return display;
}

}  // namespace lumidell::events
