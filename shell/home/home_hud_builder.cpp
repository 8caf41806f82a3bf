#include "shell/home/home_hud_builder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/app/localization.h"
#include "core/app/resource_helper.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/home/ui_controller.h"
#include "shell/hud/main_hud_builder.h"
#include "shell/panels/in_game_notification.h"
#include "shell/panels/notice_builders.h"
#include "shell/panels/panel_infomation_controller.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Vec2;

namespace {

constexpr double kMenuSlide = 0.25;  // seconds of a menu sliding in or out
constexpr double kCurtainClose = 0.5;
constexpr double kCurtainOpen = 0.6;
constexpr platform::Color kCurtain = platform::Color::FromRgb(0xF3D9B5);

double EaseOut(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

// A menu slides between where it was placed and `away` from there.
platform::Animator& AddMenu(GameObject& menu, const std::string& on, const std::string& off, Vec2 away) {
  const Vec2 home = menu.anchoredPosition();
  auto slide = [home, away](double from, double to) {
    return [home, away, from, to](GameObject& go, double t) {
      const double share = from + (to - from) * EaseOut(std::clamp(t, 0.0, 1.0));
      go.SetAnchoredPosition({home.x + away.x * share, home.y + away.y * share});
    };
  };
  auto& animator = menu.AddComponent<platform::Animator>();
  animator.AddState({.name = on, .length = kMenuSlide, .drive = slide(1.0, 0.0)});
  animator.AddState({.name = off, .length = kMenuSlide, .drive = slide(0.0, 1.0)});
  return animator;
}

GameObject& Group(GameObject& root, const std::string& name, Vec2 at, Vec2 size) {
  return theme::Place(root, name, at, size);
}

// A round button with a picture and a caption under it.
platform::Button& RoundButton(GameObject& parent, const std::string& name, Vec2 at, const IconSprite& icon,
                              const std::string& caption, platform::Color face,
                              platform::Text** captionText = nullptr) {
  platform::Button& button = theme::MakeButton(parent, name, at, {150.0, 150.0}, "", theme::ButtonStyle::Secondary);
  GameObject& go = button.gameObject();
  GameObject& disc = theme::Stretch(go, "Disc", 6.0);
  theme::Fill(disc, face, 69.0).SetRaycastTarget(false);
  auto& picture = theme::Place(go, "Icon", {0.0, 8.0}, {96.0, 96.0}).AddComponent<platform::Image>();
  icon.ShowIn(picture);
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  GameObject& label = theme::Place(go, "Caption", {0.0, -70.0}, {190.0, 50.0});
  theme::Fill(label, theme::colors::kToast, 22.0).SetRaycastTarget(false);
  platform::Text& text = theme::AddText(label, caption, theme::TextStyle::Caption);
  // A caption is a text key, shown in the player's language.
  if (!caption.empty()) BindKey(text, caption);
  text.SetColor(theme::colors::kInkOnColor);
  if (captionText) *captionText = &text;
  return button;
}

// The curtain's cloth follows its animation: it comes in while "start" plays and goes while
// "end" plays.
class CurtainCloth final : public platform::Component {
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
    if (playing == "start") alpha = std::min(animation->trackTime(0) / kCurtainClose, 1.0);
    if (playing == "end") alpha = 1.0 - std::min(animation->trackTime(0) / kCurtainOpen, 1.0);
    platform::Color color = image->color();
    color.a = static_cast<float>(alpha);
    image->SetColor(color);
  }
};

}  // namespace

UIController& BuildHomeHud(GameObject& canvas, HudServices services) {
  const ResourceHelper& resources = services.resources;
  const HudWidgets widgets = BuildHudWidgets(canvas, resources);
  GameObject& root = *widgets.root;
  auto& display = root.AddComponent<UIController>(std::move(services));
  BindHud(display, widgets);

  // The counter row is the top menu; it stays over the board too.
  if (GameObject* row = widgets.goEnergy->parent() ? widgets.goEnergy->parent()->parent() : nullptr) {
    display.AniTopLeft = AddMenu(*row, "TopLeftOn", "TopLeftOff", {0.0, 260.0});
  }

  // Bottom right: the way into the board.
  GameObject& bottomRight = Group(root, "BottomRight", {300.0, -800.0}, {420.0, 200.0});
  display.AniBotRight = AddMenu(bottomRight, "BottomRightOn", "BottomRightOff", {560.0, 0.0});
  platform::Button& play =
      theme::MakeButton(bottomRight, "goBtnPlay", {0.0, 0.0}, {400.0, 150.0}, "Play", theme::ButtonStyle::Primary);
  if (auto* caption = play.gameObject().GetComponentInChildren<platform::Text>(true)) BindKey(*caption, "txt_play");
  display.goBtnPlay = play.gameObject();
  play.onClick.Add(display, [&display] { display.OnBtnPlayClick(); });

  // Bottom left: the tasks (the task panel opens from here once it exists).
  GameObject& bottomLeft = Group(root, "BottomLeft", {-400.0, -800.0}, {200.0, 200.0});
  display.AniBotLeft = AddMenu(bottomLeft, "BottomLeftOn", "BottomLeftOff", {-400.0, 0.0});
  display.goBtnTask =
      RoundButton(bottomLeft, "goBtnTask", {0.0, 10.0}, IconSprite{"task", std::nullopt, "\xF0\x9F\x93\x8B"},
                  "txt_tasks", theme::colors::kSecondary)
          .gameObject();

  // Left: the limited-time event and its locked twin, with the event's countdown.
  GameObject& left = Group(root, "Left", {-440.0, 420.0}, {200.0, 220.0});
  display.AniLeft = AddMenu(left, "LeftOn", "LeftOff", {-300.0, 0.0});
  platform::Button& event =
      RoundButton(left, "goBtnEvent", {0.0, 0.0}, IconSprite{"event", std::nullopt, "\xF0\x9F\x8E\xAA"}, "txt_event",
                  theme::colors::kRibbon);
  display.goBtnEvent = event.gameObject();
  GameObject& timer = theme::Place(event.gameObject(), "EventTimer", {0.0, 90.0}, {180.0, 44.0});
  theme::Fill(timer, theme::colors::kToast, 22.0).SetRaycastTarget(false);
  // The text sits inside its frame: the countdown shows and hides the frame, its parent.
  display.txtEventTimer = theme::AddText(theme::Stretch(timer, "txtEventTimer"), "", theme::TextStyle::Caption);
  display.txtEventTimer->SetColor(theme::colors::kInkOnColor);
  timer.SetActive(false);
  platform::Button& eventLocked =
      RoundButton(left, "goBtnEventDisable", {0.0, 0.0}, IconSprite{"locked", std::nullopt, "\xF0\x9F\x94\x92"},
                  "txt_event", theme::colors::kPaperDeep);
  display.goBtnEventDisable = eventLocked.gameObject();
  eventLocked.onClick.Add(display, [&display] { display.OnBtnEventDisableClick(); });

  // Right: the season event, its locked twin and its sale, with the season's remaining time.
  GameObject& right = Group(root, "Right", {440.0, 420.0}, {200.0, 420.0});
  display.AniRight = AddMenu(right, "RightOn", "RightOff", {300.0, 0.0});
  platform::Text* seasonTime = nullptr;
  platform::Text* saleTime = nullptr;
  platform::Button& season =
      RoundButton(right, "goBtnEventSS", {0.0, 100.0}, IconSprite{"season", std::nullopt, "\xF0\x9F\x8E\x83"}, "",
                  theme::colors::kRibbon, &seasonTime);
  display.goBtnEventSS = season.gameObject();
  display.txtCountDownEndSSEvent = *seasonTime;
  platform::Button& seasonLocked =
      RoundButton(right, "goBtnEventSSDisable", {0.0, 100.0}, IconSprite{"locked", std::nullopt, "\xF0\x9F\x94\x92"},
                  "txt_season", theme::colors::kPaperDeep);
  display.goBtnEventSSDisable = seasonLocked.gameObject();
  seasonLocked.onClick.Add(display, [&display] { display.OnBtnPlayHalloweenDisable(); });
  platform::Button& sale =
      RoundButton(right, "goSSESaleBtn", {0.0, -110.0}, IconSprite{"sale", std::nullopt, "\xF0\x9F\x8F\xB7"}, "",
                  theme::colors::kSecondary, &saleTime);
  display.goSSESaleBtn = sale.gameObject();
  display.txtCountDownSaleEvent = *saleTime;
  // The season's calendar comes with the season event; until then its buttons stay hidden.
  season.gameObject().SetActive(false);
  seasonLocked.gameObject().SetActive(false);
  sale.gameObject().SetActive(false);

  // The column at the right: the house selection (later panels add their buttons under it).
  GameObject& column = Group(root, "ButtonRight", {440.0, -300.0}, {200.0, 400.0});
  display.AniButtonRight = AddMenu(column, "BtnRightIn", "BtnRightOut", {300.0, 0.0});
  display.btnHouse =
      RoundButton(column, "goBtnHouse", {0.0, 280.0}, IconSprite{"house", std::nullopt, "\xF0\x9F\x8F\xA1"},
                  "txt_houses", theme::colors::kSecondary);

  // The level pill as a whole is the level button: a clear hit area over it.
  if (GameObject* levelBar = widgets.goExp ? widgets.goExp->parent() : nullptr) {
    GameObject& hit = theme::Stretch(*levelBar, "BtnLevel");
    theme::Fill(hit, platform::Color::Clear());
    display.btnLevel = hit.AddComponent<platform::Button>();
  }
  GameObject& topRight = Group(root, "TopRight", {400.0, 700.0}, {200.0, 120.0});
  display.AniTopRight = AddMenu(topRight, "TopLeftOn", "TopLeftOff", {300.0, 0.0});

  // The toast and the information pop-up, over the room and the board alike.
  display.inGameNotification = BuildInGameNotification(root);
  display.panelInformation = BuildPanelInformation(root);

  // The curtain: it hides, it does not take taps (the input blocker does that).
  GameObject& curtain = theme::Stretch(root, "sgRideau");
  auto& layer = curtain.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(kCurtainSortingOrder);
  platform::Image& clothImage = theme::Fill(curtain, kCurtain);
  clothImage.SetRaycastTarget(false);
  auto& animation = curtain.AddComponent<platform::SkeletonAnimation>(std::vector<platform::SkeletonAnimationData>{
      {.name = "start", .duration = kCurtainClose}, {.name = "end", .duration = kCurtainOpen}});
  auto& cloth = curtain.AddComponent<CurtainCloth>();
  cloth.curtain = animation;
  cloth.cloth = clothImage;
  display.sgRideau = animation;
  GameObject& loading = theme::Place(curtain, "goTextLoading", {0.0, 0.0}, {600.0, 120.0});
  platform::Text& loadingText = theme::AddText(loading, "Loading...", theme::TextStyle::Title);
  loadingText.SetColor(theme::colors::kInk);
  BindKey(loadingText, "txt_loading");
  loading.SetActive(false);
  display.goTextLoading = loading;
  curtain.SetActive(false);
  // The blocker stays the last child, over the curtain too.
  widgets.BlockUI->SetSiblingIndex(root.childCount() - 1);
  return display;
}

}  // namespace lumidell::shell
