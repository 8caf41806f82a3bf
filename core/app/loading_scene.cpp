/*
 * Builds the loading screen, with backdrop, emblem, title, caption and progress bar, and drives
 * its progress and its fade. RegisterLoadingScene gives the scene manager a builder that calls
 * BuildLoadingScreen, which creates the objects and leaves the ones that change later in the
 * controller's weak references. UpdateLoadingBar moves the fill and the mask together, and
 * FadeOutScene starts a tween that works through the same kind of references, so objects already
 * destroyed are passed over. Fullsize has to be set before UpdateLoadingBar is called, as the
 * mask's width is computed from it.
 */
#include "core/app/loading_scene.h"

#include <string>

#include "core/ports/translations.h"
#include "core/ui/text_animations.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Vec2;

constexpr const char* kSceneName = "Loading";
// Above every screen of the game, so the change happens out of sight.
constexpr int kSortingOrder = 1000;

constexpr Color kBackground = Color::FromRgb(0xF3E6CF);
constexpr Color kInk = Color::FromRgb(0x5A4030);
constexpr Color kBarBack = Color::FromRgb(0x8C6A4F);
constexpr Color kBarFill = Color::FromRgb(0x7CC36E);
constexpr Color kShine = Color::FromRgb(0xFFFFFF, 0.35f);

// With a width of 915 the bar runs from x = 82.5 to x = 997.5.
constexpr Vec2 kBarCentre{540.0, 420.0};
constexpr double kBarWidth = 915.0;

// Anchored at the parent's lower-left corner, so positions read as canvas coordinates.
GameObject& Place(GameObject& parent, std::string name, Vec2 centre, Vec2 size) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({0.0, 0.0});
  go.SetAnchoredPosition(centre);
  go.SetSizeDelta(size);
  return go;
}

Image& AddImage(GameObject& go, Color color, double radius) {
  auto& image = go.AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  // Pictures let touches through unless the caller turns this back on, as the backdrop does.
  image.SetRaycastTarget(false);
  return image;
}

platform::Text& AddText(GameObject& go, const std::string& text, double size) {
  auto& t = go.AddComponent<platform::Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(platform::TextAnchor::MiddleCenter);
  t.SetColor(kInk);
  t.SetRaycastTarget(false);
  return t;
}

template <class G>
void SetAlphaIfAlive(const platform::WeakRef<G>& graphic, double alpha) {
  // The graphic may have been destroyed since the reference was taken; then nothing happens.
  if (G* alive = graphic.get()) alive->SetAlpha(static_cast<float>(alpha));
}

}  // namespace

void LoadingSceneController::UpdateLoadingBar(double fillPercent) {
  // fillPercent is a fraction, not a percentage: 0.5 fills half the bar and, with a Fullsize of
  // 915, makes the mask 457.5 wide. The value is passed on without clamping.
  if (Image* bar = loadingForground.get()) bar->SetFillAmount(fillPercent);
  if (Image* mask = loadingMask.get()) mask->gameObject().SetSizeDelta({Fullsize * fillPercent, kMaskHeight});
}

double LoadingSceneController::fill() const {
  const Image* bar = loadingForground.get();
  // Reads as 0 once the bar's picture is gone.
  return bar ? bar->fillAmount() : 0.0;
}

double LoadingSceneController::FadeOutScene() {
  // The tween manager may call this after the controller is destroyed, so it holds a weak
  // reference; a captured `this` would dangle.
  auto fade = [self = platform::WeakRef<LoadingSceneController>(*this)](double alpha) {
    // The screen is removed before the fade ends: its last steps find nothing to change.
    LoadingSceneController* screen = self.get();
    if (!screen) return;
    SetAlphaIfAlive(screen->loadingForground, alpha);
    SetAlphaIfAlive(screen->loadingBackground, alpha);
    SetAlphaIfAlive(screen->background, alpha);
    // loadingMask is not part of the fade, because its own graphic is hidden and it only clips the
    // shine.
    for (const auto& decoration : screen->decorations) SetAlphaIfAlive(decoration, alpha);
  };
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    tweens->To(kFadeTweenId, 1.0, 0.0, kFadeSeconds, fade).SetEase(platform::Ease::OutQuad).SetUpdate(true);
  } else {
    platform::Log::Warning("Loading screen: no tweens on this world; it disappears without fading");
  }
  // Returned at once, without waiting for the tween, and the same whether or not one was started.
  return 0.25;
}

LoadingSceneController& BuildLoadingScreen(platform::World& world) {
  GameObject& canvas = platform::CreateCanvasRoot(world, "LoadingCanvas", kSortingOrder);
  auto& screen = canvas.AddComponent<LoadingSceneController>();

  GameObject& backgroundObject = canvas.CreateChild("Background");
  // Anchors in opposite corners tie the backdrop to the canvas's size, unlike the fixed-size
  // pieces made by Place.
  backgroundObject.SetAnchorMin({0.0, 0.0});
  backgroundObject.SetAnchorMax({1.0, 1.0});
  Image& back = AddImage(backgroundObject, kBackground, 0.0);
  // The screen takes every touch while it is up, so nothing underneath reacts mid-change.
  back.SetRaycastTarget(true);
  screen.background = back;

  GameObject& emoji = Place(canvas, "Emblem", {540.0, 1140.0}, {320.0, 320.0});
  Image& emblem = AddImage(emoji, Color::White(), 0.0);
  emblem.SetEmoji("\xF0\x9F\x8F\xA1");  // a house with its garden
  emblem.SetPreserveAspect(true);
  GameObject& title = Place(canvas, "Title", {540.0, 880.0}, {1000.0, 140.0});
  platform::Text& titleText = AddText(title, "Lumidell", 110.0);
  GameObject& caption = Place(canvas, "Caption", {540.0, 520.0}, {1000.0, 70.0});
  platform::Text& captionText = AddText(caption, GameText(world, "txt_loading_caption") + "...", 44.0);
  // "Loading" in the player's language, with dots that come and go while the bar fills.
  auto& dots = caption.AddComponent<TextAnimation>();
  dots.Time = 0.3f;
  dots.isUseLanguage = true;
  dots.Label = "txt_loading_caption";

  // 40 wider than the fill, which leaves a border of 20 at each end.
  GameObject& barBack = Place(canvas, "LoadingBackground", kBarCentre, {kBarWidth + 40.0, 84.0});
  screen.loadingBackground = AddImage(barBack, kBarBack, 42.0);

  GameObject& barFill = Place(canvas, "LoadingForground", kBarCentre, {kBarWidth, LoadingSceneController::kMaskHeight});
  Image& fillImage = AddImage(barFill, kBarFill, 30.0);
  // The filled type makes the fill amount set by UpdateLoadingBar visible, growing from the left
  // as set below.
  fillImage.SetType(platform::ImageType::Filled);
  fillImage.SetFillMethod(platform::FillMethod::Horizontal);
  fillImage.SetFillOrigin(platform::fill_origin::kLeft);
  screen.loadingForground = fillImage;

  // The mask grows from the bar's left end with the fill and shows that much of the shine.
  GameObject& maskObject = Place(canvas, "LoadingMask", {kBarCentre.x - kBarWidth / 2.0, kBarCentre.y},
                                 {0.0, LoadingSceneController::kMaskHeight});
  // The left edge stays at 540 - 457.5 = 82.5, so a growing width extends only to the right and
  // its end keeps level with the fill. A centred pivot would spread it both ways.
  maskObject.SetPivot({0.0, 0.5});
  Image& maskImage = AddImage(maskObject, Color::White(), 0.0);
  maskObject.AddComponent<platform::Mask>().SetShowMaskGraphic(false);
  screen.loadingMask = maskImage;
  GameObject& shine = maskObject.CreateChild("Shine");
  shine.SetAnchorMin({0.0, 0.5});
  shine.SetAnchorMax({0.0, 0.5});
  shine.SetPivot({0.0, 0.5});
  shine.SetAnchoredPosition({12.0, 12.0});
  // The shine has its full length from the start and is uncovered by the mask rather than
  // stretched: it begins 12 in and is 891 long, ending at 903, which leaves 12 free at the right
  // of a full bar.
  shine.SetSizeDelta({kBarWidth - 24.0, 14.0});
  Image& shineImage = AddImage(shine, kShine, 7.0);

  screen.Fullsize = kBarWidth;
  // These have no role in the progress display; they are listed so that FadeOutScene can reach
  // them.
  screen.decorations = {emblem, titleText, captionText, shineImage};
  screen.UpdateLoadingBar(0.0);
  return screen;
}

void RegisterLoadingScene(platform::World& world) {
  // Repeated calls are harmless: the first registration stays in place.
  if (world.scenes().IsRegistered(kSceneName)) return;
  (void)world.scenes().RegisterScene(kSceneName, [&world](platform::Scene&) { BuildLoadingScreen(world); });
}

}  // namespace lumidell
