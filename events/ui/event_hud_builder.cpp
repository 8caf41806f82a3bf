/*
 * Builds the event scene's display in code and returns the controller that runs it. The home
 * display's widgets come first; the controller is added to their root and bound to them, then the
 * event's own controls, panels and curtain are made and stored in the controller's fields. Clicks
 * are routed to the controller's methods, which reach the panels and the curtain through those
 * fields. Drawing order rests partly on sibling order and partly on canvases with their own
 * sorting numbers, so the order of the steps matters.
 */
#include "events/ui/event_hud_builder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/ui/theme.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/panels/panel_level_event.h"
#include "events/panels/task_event_panel.h"
#include "events/ui/ui_event_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/buy_energy_controller.h"
#include "shell/hud/main_hud_builder.h"

namespace lumidell::events {

using platform::GameObject;
namespace colors = theme::colors;

namespace {

constexpr double kCurtainClose = 0.5;
// Used twice: as the length of the "end" clip and as the divisor of the cloth's fade. Sharing the
// constant makes the cloth reach zero alpha just as the clip ends.
constexpr double kCurtainOpen = 0.6;
// Above the level panels (30) and the tutorial overlays (kTutorialSortingOrder, 50), so the
// curtain covers both.
constexpr int kCurtainSortingOrder = 80;
constexpr int kLevelPanelSortingOrder = 30;
constexpr platform::Color kCurtain = platform::Color::FromRgb(0xF3D9B5);

// The curtain's cloth follows its animation: it comes in while "start" plays and goes while
// "end" plays.
class EventCurtainCloth final : public platform::Component {
 public:
  // Both references are weak: once the animation or the image is gone, Update returns without
  // touching the other.
  platform::WeakRef<platform::SkeletonAnimation> curtain;
  platform::WeakRef<platform::Image> cloth;

 protected:
  void Update() override {
    platform::SkeletonAnimation* animation = curtain.get();
    platform::Image* image = cloth.get();
    if (!animation || !image) return;
    const std::string playing = animation->currentAnimation(0);
    double alpha = 1.0;
    // Only "end" fades; under any other clip name the cloth is fully opaque. At 0.3 s into "end"
    // alpha is 1 - 0.3 / 0.6 = 0.5, and the min holds it at 0 once the track time passes 0.6 s.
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
  // The services are moved into the controller here, so BuildHudWidgets has to read
  // services.resources before this line, and nothing below may use the parameter.
  auto& display = root.AddComponent<UIEventController>(std::move(services));
  shell::BindHud(display, widgets);

  // The event level: a pill under the counters, at the right; the pill as a whole opens the
  // event level panel.
  GameObject& level = theme::Place(root, "BtnLevelEvent", {405.0, 682.0}, {240.0, 100.0});
  theme::AddShadow(level, {0.0, 0.0}, {240.0, 100.0}, 50.0);
  theme::Fill(level, colors::kToast, 50.0);
  GameObject& star = theme::Place(level, "Star", {-70.0, 0.0}, {92.0, 92.0});
  // The pill's pictures and texts ignore raycasts, so a tap on them reaches the button on the pill
  // itself.
  theme::Fill(star, colors::kRibbonEdge, 48.0).SetRaycastTarget(false);
  theme::Fill(theme::Stretch(star, "Face", 6.0), colors::kRibbon, 42.0).SetRaycastTarget(false);
  // The "1" stands only until SetTextLevelEvent writes the event's level during the controller's
  // start.
  platform::Text& levelText =
      theme::AddText(theme::Stretch(star, "txtEventLevel", 6.0), "1", theme::TextStyle::Heading);
  levelText.SetColor(colors::kInkOnColor);
  levelText.SetRaycastTarget(false);
  display.txtEventLevel = levelText;
  GameObject& caption = theme::Place(level, "Caption", {46.0, 0.0}, {130.0, 60.0});
  platform::Text& captionText = theme::AddText(caption, "Level", theme::TextStyle::Button);
  captionText.SetColor(colors::kInkOnColor);
  captionText.SetRaycastTarget(false);
  auto& levelButton = level.AddComponent<platform::Button>();
  levelButton.onClick.Add(display, [&display] { display.OnBtnLevelEventClick(); });

  // Back home, between the counters and the board.
  platform::Button& back =
      theme::MakeButton(root, "goBtnBack", {-185.0, 682.0}, {180.0, 100.0}, "Home", theme::ButtonStyle::Secondary);
  // Kept as a field because it is also a flight target: battle-pass items meant for the home board
  // fly to this button.
  display.goBtnBack = back.gameObject();
  back.onClick.Add(display, [&display] { display.OnBtnBackEventClick(); });

  // The event level panel, over the display.
  GameObject& panels = theme::Stretch(root, "EventPanels");
  // One canvas carries both panels, so a single sorting number lifts them together.
  auto& panelLayer = panels.AddComponent<platform::Canvas>();
  panelLayer.SetOverrideSorting(true);
  panelLayer.SetSortingOrder(kLevelPanelSortingOrder);
  display.PanelLevelEvent = BuildPanelLevelEvent(panels);
  TaskEventPanelController& tasks = BuildTaskEventPanel(panels);
  display.TaskEventPanel = tasks;

  // The event's tasks beside it, with a red dot while one can be finished.
  platform::Button& taskButton =
      theme::MakeButton(root, "BtnTaskEvent", {5.0, 682.0}, {180.0, 100.0}, "Tasks", theme::ButtonStyle::Primary);
  taskButton.onClick.Add(display, [&display] { display.OnBtnTaskEventClick(); });
  GameObject& dot = theme::Place(taskButton.gameObject(), "Notification", {80.0, 40.0}, {40.0, 40.0});
  theme::Fill(dot, colors::kInkOnColor, 20.0).SetRaycastTarget(false);
  theme::Fill(theme::Stretch(dot, "Dot", 5.0), colors::kDanger, 15.0).SetRaycastTarget(false);
  // Hidden until the task panel, which gets the dot in its Notification list, turns it on.
  dot.SetActive(false);
  tasks.Notification.emplace_back(dot);
  // The panels stay over the buttons.
  panels.SetAsLastSibling();

  // The energy panel, its video under the event's name (the quota stays the plain placement's).
  shell::BuyEnergyController& energy = shell::BuildBuyEnergyPanel(canvas, display);
  energy.isEvent = true;
  // The weak reference lets the energy panel outlive the display. With no display or no event, the
  // name is passed through unchanged.
  energy.eventForm = [held = platform::WeakRef<UIEventController>(display)](const std::string& name) {
    const UIEventController* d = held.get();
    const BaseEventDataController* event = d ? d->Event() : nullptr;
    return event ? event->GetCloudTrackString(name) : name;
  };
  display.buyEnergy = energy;

  // The curtain of the scene's start: it hides, it does not take taps.
  GameObject& curtain = theme::Stretch(root, "sgRideau");
  auto& layer = curtain.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kCurtainSortingOrder);
  platform::Image& clothImage = theme::Fill(curtain, kCurtain);
  clothImage.SetRaycastTarget(false);
  // The clip names are a contract: ShowRideau plays "start", HideRideau plays "end", and the cloth
  // compares against "end". Rename them together.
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
  // The curtain rests inactive; ShowRideau activates it, and the start sequence deactivates it
  // again after the opening.
  curtain.SetActive(false);
  // Has to follow the last child added to the root, since the index is taken from the current
  // count: with 9 children the blocker goes to index 8, the last place.
  widgets.BlockUI->SetSiblingIndex(root.childCount() - 1);
  return display;
}

}  // namespace lumidell::events
