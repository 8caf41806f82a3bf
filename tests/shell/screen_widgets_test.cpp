// The screen widgets: greying, the click-shape filter, the spinner, the two-state slider, the
// aspect-ratio adjusters, the snapping scroller and its page buttons, and the mask wipe.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/png.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "shell/uikit/mask_wipe.h"
#include "shell/uikit/screen_widgets.h"
#include "shell/uikit/scroll_snap.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;
using platform::Image;
using platform::UiMaterial;
using platform::Vec2;

class WidgetTest : public platform::uitest::UiTest {
 protected:
  // Initialized from the base fixture's world, which is already constructed by then; being a
  // member of the derived class, it is also destroyed before that world.
  platform::TweenManager tweens{world};
};

TEST_F(WidgetTest, GreyingCoversActiveImagesAndUndoingAlwaysRestores) {
  GameObject& canvas = MakeCanvas();
  GameObject& button = Box(canvas, "Button", {200, 200}, {100, 100});
  GameObject& icon = Box(button, "Icon", {50, 50}, {40, 40});
  GameObject& hidden = Box(button, "Hidden", {50, 50}, {40, 40});
  hidden.SetActive(false);
  auto& grey = button.AddComponent<GrayAllImage>();

  grey.DoGray();
  // Greying twice must not make the grey material count as the one to return to: the undo below
  // still ends on Default.
  grey.DoGray();
  EXPECT_EQ(grey.Status, GrayAllImage::kGrey);
  EXPECT_EQ(button.GetComponent<Image>()->material(), UiMaterial::Grey);
  EXPECT_EQ(icon.GetComponent<Image>()->material(), UiMaterial::Grey);
  EXPECT_EQ(hidden.GetComponent<Image>()->material(), UiMaterial::Default) << "inactive ones are left";

  // Sets grey from outside the widget, to show that the undo puts Default back whoever applied the
  // grey.
  icon.GetComponent<Image>()->SetMaterial(UiMaterial::Grey);
  grey.UndoGray();
  EXPECT_EQ(grey.Status, GrayAllImage::kNormal);
  EXPECT_EQ(button.GetComponent<Image>()->material(), UiMaterial::Default);
  EXPECT_EQ(icon.GetComponent<Image>()->material(), UiMaterial::Default);
}

TEST_F(WidgetTest, TapsOnTransparentPixelsMissAShapedButton) {
  // A 4 x 4 sprite: the left half opaque, the right half almost clear.
  platform::PixelImage picture{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
  // Four bytes a pixel with alpha last: x = 2, y = 1 gives (1 * 4 + 2) * 4 + 3 = 27, the alpha
  // byte of the seventh pixel. Color stays white, so alpha alone tells the halves apart.
  for (int y = 0; y < 4; ++y) {
    for (int x = 2; x < 4; ++x) picture.rgba[static_cast<std::size_t>((y * 4 + x) * 4 + 3)] = 10;
  }
  auto sprite = platform::LoadSprite(renderer, platform::EncodePng(picture).value(), "shape");
  ASSERT_TRUE(sprite.ok()) << sprite.message();
  GameObject& canvas = MakeCanvas();
  GameObject& button = Box(canvas, "Shaped", {400, 400}, {200, 200});
  button.GetComponent<Image>()->SetSprite(*sprite);
  button.AddComponent<CustomZoneClick>();
  EXPECT_EQ(HitAt({450, 400}), "Shaped") << "before it starts, the whole rect hits";
  Frames();
  // The button spans x from 300 to 500, so 350 falls a quarter of the way in, on the opaque half,
  // and 450 three quarters in, on the faint half. There alpha is 10 / 255, about 0.04.
  EXPECT_EQ(HitAt({350, 400}), "Shaped");
  EXPECT_EQ(HitAt({450, 400}), "") << "alpha 10/255 is below 0.1";
}

TEST_F(WidgetTest, TheSpinnerTurnsClockwiseAtAHundredDegreesASecond) {
  GameObject& spinner = Box(MakeCanvas(), "Spinner", {100, 100}, {50, 50});
  spinner.AddComponent<Rotate>();
  Frames();
  const double start = spinner.localRotation();
  loop.RunFor(1.0);
  // Clockwise is a falling angle. The tolerance of 2 degrees equals 0.02 seconds of turning, which
  // leaves room for the length of a frame.
  EXPECT_NEAR(spinner.localRotation() - start, -100.0, 2.0);
}

TEST_F(WidgetTest, TheSliderSwitchShowsOneOfItsTwoLooks) {
  GameObject& canvas = MakeCanvas();
  GameObject& go = Box(canvas, "Switch", {300, 300}, {200, 80});
  auto& slider = go.AddComponent<platform::Slider>();
  GameObject& handle = Box(go, "Handle", {0, 40}, {80, 80});
  GameObject& off = Box(go, "Off", {0, 0}, {10, 10});
  GameObject& on = Box(go, "On", {0, 0}, {10, 10});
  auto& control = go.AddComponent<SliderController>();
  control.handle = handle.GetComponent<Image>();
  // Index 0 is the off look and index 1 the on look, here and in statusTexts; the two lists must
  // keep the same order or the picture and the text would disagree.
  control.handleSprites = {platform::Sprite{{1}, {0, 0, 8, 8}, "off"}, platform::Sprite{{2}, {0, 0, 8, 8}, "on"}};
  control.statusTexts = {off, on};
  slider.onValueChanged.Add(control, [&control](float v) { control.OnValueChanged(v); });

  control.SetSlideValue(1);
  EXPECT_EQ(handle.GetComponent<Image>()->sprite()->name, "on");
  EXPECT_FALSE(off.activeSelf());
  EXPECT_TRUE(on.activeSelf());
  // Values between the ends still resolve to one whole look: 0.49 shows off, with its text on and
  // the other text hidden.
  control.OnValueChanged(0.49f);
  EXPECT_EQ(handle.GetComponent<Image>()->sprite()->name, "off");
  EXPECT_TRUE(off.activeSelf());
  EXPECT_FALSE(on.activeSelf());
}

struct ScreenCase {
  const char* name;
  Vec2 pixels;
  double match;        // the canvas scaler's width-height match
  double sizeScale;    // AutoSizeObjects with entries for 1.33 and 1.78 (landscape)
  double resizeScale;  // AutoResizeObject with its defaults
};

TEST_F(WidgetTest, TheAdjustersFitThreeScreenShapes) {
  // The match is (width / height - 4:3) divided by 0.7777778 and is not clamped: upright gives
  // about -0.99, 4:3 gives 0 and 16:9 about 0.57. The size factors come from the nearby list
  // entry, so 1.3333 takes the 0.9 of "1.33", 1.7778 takes the 1.2 of "1.78", and 0.5625 is near
  // neither and keeps 1.
  const std::vector<ScreenCase> cases = {
      {"phone held upright 9:16", {1080, 1920}, (0.5625 - 1.3333334) / 0.7777778, 1.0, 1.0},
      {"tablet 4:3", {1440, 1080}, 0.0, 0.9, 0.8},
      {"wide 16:9", {1920, 1080}, (1.7777778 - 1.3333334) / 0.7777778, 1.2, 1.0},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.SetScreenSize(c.pixels);
    GameObject& canvas = MakeCanvas(c.name);
    auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
    canvas.AddComponent<CanvasDynamicAdjust>();
    GameObject& listed = canvas.CreateChild("Listed");
    // A starting scale other than 1 shows that the factor multiplies what is there: 2.0 becomes
    // 1.8 on the tablet and 2.4 on the wide screen.
    listed.SetLocalScale({2.0, 2.0, 1.0});
    GameObject& overlay = canvas.CreateChild("Overlay");
    auto& sizes = canvas.AddComponent<AutoSizeObjects>();
    sizes.ScreenRotation = ScreenRotation::Landscape;
    sizes.ListObjects = {listed};
    sizes.SizeAlongRaito = {KeyValue("1.33", "0.9"), KeyValue("1.78", "1.2")};
    sizes.ListOverLayObjects = {overlay};
    // An entry of 1.5 lies 0.17 from 4:3 and 0.28 from 16:9, too far to match, so the factor 3
    // must never show.
    sizes.OverLaySizeAlongRaito = {KeyValue("1.5", "3")};
    GameObject& resized = canvas.CreateChild("Resized");
    resized.AddComponent<AutoResizeObject>();
    Frames();

    EXPECT_NEAR(scaler.matchWidthOrHeight(), c.match, 1e-4);
    EXPECT_NEAR(listed.localScale().x, 2.0 * c.sizeScale, 1e-6);
    EXPECT_NEAR(overlay.localScale().x, 1.0, 1e-6) << "no overlay entry is near";
    EXPECT_NEAR(resized.localScale().x, c.resizeScale, 1e-6);
    EXPECT_NEAR(sizes.Raito, c.pixels.x / c.pixels.y, 1e-4);
    // Removed at once, so that the next screen size meets a canvas and widgets of its own.
    world.DestroyImmediate(canvas);
  }
}

// On the same upright screen a landscape ratio would be 0.5625. Portrait turns the division round
// to 1920 / 1080 = 1.7778, close enough to the target 1.78 for the object to shrink to 0.8.
TEST_F(WidgetTest, PortraitMeasuresHeightOverWidth) {
  renderer.SetScreenSize({1080, 1920});
  GameObject& go = MakeCanvas().CreateChild("Upright");
  auto& resize = go.AddComponent<AutoResizeObject>();
  resize.ScreenRotation = ScreenRotation::Portrait;
  resize.targetRaito = 1.78f;
  Frames();
  EXPECT_NEAR(resize.Raito, 1920.0 / 1080.0, 1e-4);
  EXPECT_NEAR(go.localScale().x, 0.8, 1e-6);
}

// Four pages stand 500 apart on a panel that also serves as the content. ReDstance runs last, once
// the pages and the three references are in place, because it reads the stops from them.
class ScrollSnapTest : public WidgetTest {
 protected:
  ScrollSnapTest() {
    GameObject& canvas = MakeCanvas();
    GameObject& view = canvas.CreateChild("View");
    GameObject& panelObject = view.CreateChild("Panel");
    for (int i = 0; i < 4; ++i) {
      GameObject& page = panelObject.CreateChild("Page" + std::to_string(i));
      page.SetAnchoredPosition({500.0 * i, 0.0});
    }
    GameObject& centre = view.CreateChild("Center");
    snap = &view.AddComponent<ScrollSnapController>();
    snap->panel = panelObject;
    snap->content = panelObject;
    snap->center = centre;
    snap->ReDstance();
    panel = &panelObject;
  }
  double X() const { return panel->anchoredPosition().x; }

  ScrollSnapController* snap = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(ScrollSnapTest, ItReadsThePagesAndSlidesToTheOneAskedFor) {
  // The first stop is 0 and the later ones are half a page short of the page's own position: Page2
  // stands at 1000 and its stop is 1000 - 250 = 750. The panel moves left to reach it, hence the
  // -750 below.
  EXPECT_EQ(snap->goDistance, (std::vector<int>{0, 250, 750, 1250}));
  snap->MoveToObject("Page2");
  loop.RunFor(0.3);
  EXPECT_LT(X(), -200.0);
  EXPECT_GT(X(), -700.0) << "it eases rather than jumps";
  // Three seconds let the easing settle. The move ends by clearing ForceToMove, and the panel may
  // rest up to 20 units from the stop.
  loop.RunFor(3.0);
  EXPECT_FALSE(snap->ForceToMove);
  EXPECT_NEAR(X(), -750.0, 20.0);
  const double centre = snap->center->position().x;
  EXPECT_NEAR(snap->distance[2], std::abs(centre - panel->Find("Page2")->position().x), 1e-3)
      << "the world distance to the centre";
}

TEST_F(ScrollSnapTest, ADragStopsTheSlideAndTheNextRequestSnapsToItsPage) {
  snap->MoveToObject("Page3");
  loop.RunFor(0.3);
  // Interrupts the slide on its way to Page3. The position must then stay exactly equal, since
  // even one more easing step would fight the finger.
  snap->StarDrag();
  const double stoppedAt = X();
  loop.RunFor(0.5);
  EXPECT_EQ(X(), stoppedAt) << "the drag took over";
  panel->SetAnchoredPosition({-400.0, 0.0});  // where the finger left it
  snap->EndDrag();
  loop.RunFor(0.5);
  EXPECT_EQ(X(), -400.0) << "releasing starts no move";

  snap->MoveToObject("Page1");
  loop.RunFor(3.0);
  EXPECT_NEAR(X(), -250.0, 20.0);
  snap->MoveToObject("NoSuchPage");
  EXPECT_EQ(snap->minGoNum, 1) << "an unknown name keeps the previous target";
}

TEST_F(WidgetTest, PageButtonsSlideAScrollViewOnePage) {
  GameObject& canvas = MakeCanvas();
  GameObject& view = Box(canvas, "View", {540, 960}, {400, 300});
  auto& scroll = view.AddComponent<platform::ScrollRect>();
  GameObject& content = view.CreateChild("Content");
  // Content 1600 wide in a view of 400 leaves 1200 to travel. One press takes the normalized
  // position from 0 to 1, so it covers all of that distance.
  content.SetSizeDelta({1600, 300});
  scroll.SetContent(&content);
  scroll.SetHorizontalNormalizedPosition(0.0);
  auto& buttons = view.AddComponent<ScrollBtnController>();
  buttons.scrollRect = scroll;

  buttons.OnRightScroll();
  // The move is over within 0.3 seconds, so at 0.1 at least a third of its time has passed; 1 -
  // (2/3)^5 is about 0.87, well above the 0.5 asked for.
  loop.RunFor(0.1);
  const double midway = scroll.horizontalNormalizedPosition();
  EXPECT_GT(midway, 0.5) << "quintic ease-out covers most of the way early";
  loop.RunFor(0.2);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0, 1e-6);
  buttons.OnLeftScroll();
  loop.RunFor(0.3);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.0, 1e-6);
}

class MaskWipeTest : public WidgetTest {
 protected:
  MaskWipeTest() {
    GameObject& canvas = MakeCanvas();
    GameObject& effectObject = Box(canvas, "Wipe", {300, 300}, {200, 200});
    GameObject& mask = effectObject.CreateChild("Mask");
    mask.SetSizeDelta({120, 200});
    effect = &effectObject.AddComponent<MovingMaskTransactionEffect>();
    effect->OldImage = effectObject.GetComponent<Image>();
    effect->RectTransformMask = mask;
    effect->EndPos = 180.0f;
    maskObject = &mask;
    // Left inactive so that StartAnimation has to wake the object itself.
    effectObject.SetActive(false);
  }
  MovingMaskTransactionEffect* effect = nullptr;
  GameObject* maskObject = nullptr;
};

TEST_F(MaskWipeTest, TheMaskWidensBySpeedEachFrameThenCallsBack) {
  int calls = 0;
  // The mask's old width of 120 is dropped: the wipe starts from nothing and its first step of 60
  // shows before any frame runs. The height stays as it was.
  effect->StartAnimation(platform::Sprite{{3}, {0, 0, 8, 8}, "old"}, [&calls] { ++calls; });
  EXPECT_TRUE(effect->gameObject().activeSelf());
  EXPECT_EQ(effect->OldImage->sprite()->name, "old");
  EXPECT_EQ(maskObject->sizeDelta().x, 60.0) << "the first step is taken at once";
  EXPECT_EQ(maskObject->sizeDelta().y, 200.0);
  int again = 0;
  // This request comes while the first is running, so its callback is never called, not even when
  // the wipe ends. A caller that waits for the callback must not start during another wipe.
  effect->StartAnimation(std::nullopt, [&again] { ++again; });
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames();
  EXPECT_EQ(calls, 1) << "after ceil(180 / 60) frames";
  EXPECT_EQ(again, 0) << "a request during the wipe is dropped";
  EXPECT_EQ(maskObject->sizeDelta().x, 0.0);
  EXPECT_FALSE(effect->gameObject().activeSelf());
  EXPECT_FALSE(effect->isDoiongAnimation);
}

// The callback runs inside StartAnimation, before it returns and without a frame, so a caller must
// have its own state ready before the call.
TEST_F(MaskWipeTest, WithNoDistanceTheWipeCallsBackAtOnce) {
  effect->EndPos = 0.0f;
  int calls = 0;
  effect->StartAnimation(std::nullopt, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(effect->gameObject().activeSelf());
}

}  // namespace
}  // namespace lumidell::shell
