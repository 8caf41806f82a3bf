/*
 * Builds the common UI pieces from platform objects: sized children, rounded fills, labels,
 * shadows, buttons, panel frames and two ready-made animators. The larger builders are put
 * together from Place, Stretch, Fill and AddText, and the order in which they create children
 * matters, since later siblings lie over earlier ones. The animators reach the parts they move by
 * name, "Card" in a panel and "Body" in a toast; if such a child is renamed, the fade still runs
 * but the motion silently stops.
 */
#include "core/ui/theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell::theme {

using platform::Animator;
using platform::AnimatorState;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::TextAnchor;

namespace {

constexpr double kAppearSeconds = 0.3;
// The shortest waits among the panel_close constants are also 0.15, so a longer animation here
// would be cut off when those panels are destroyed or deactivated.
constexpr double kDisappearSeconds = 0.15;
constexpr double kToastOnSeconds = 0.3;
constexpr double kToastOffSeconds = 0.3;
constexpr double kToastDrop = 60.0;

// Runs from 0 at t = 0 to 1 at t = 1 but overshoots on the way: at t = 0.5, u is -0.5 and the
// result is 1 - 0.338 + 0.425, about 1.088.
double EaseOutBack(double t) {
  constexpr double c1 = 1.70158;
  constexpr double c3 = c1 + 1.0;
  const double u = t - 1.0;
  return 1.0 + c3 * u * u * u + c1 * u * u;
}

double EaseInQuad(double t) { return t * t; }

// The clamp lets an animation pass values above 1 to finish its fade early. An object without a
// CanvasGroup is left as it is.
void SetGroupAlpha(GameObject& go, double alpha) {
  if (auto* group = go.GetComponent<platform::CanvasGroup>())
    group->SetAlpha(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

void ScaleCard(GameObject& panel, double scale) {
  if (GameObject* card = panel.Find("Card")) card->SetLocalScale({scale, scale, 1.0});
}

}  // namespace

// Sets by hand the same two values that the panel animator drives, so a running animation would
// write over them.
void PanelLook(GameObject& panel, double alpha, double scale) {
  SetGroupAlpha(panel, alpha);
  ScaleCard(panel, scale);
}

platform::Image& Emoji(GameObject& object, const char* emoji) {
  auto& image = object.AddComponent<platform::Image>();
  image.SetEmoji(emoji);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

double FontSize(TextStyle style) {
  switch (style) {
    case TextStyle::Title: return 58.0;
    case TextStyle::Heading: return 48.0;
    case TextStyle::Body: return 42.0;
    case TextStyle::Button: return 46.0;
    case TextStyle::Caption: return 32.0;
  }
  // The switch names every style and has no default, so a compiler can warn when a new style is
  // left out; this return serves only a value outside the enum.
  return 42.0;
}

Color TextColor(TextStyle style) {
  switch (style) {
    case TextStyle::Title:
    case TextStyle::Button: return colors::kInkOnColor;
    case TextStyle::Caption: return colors::kInkSoft;
    case TextStyle::Heading:
    case TextStyle::Body: return colors::kInk;
  }
  return colors::kInk;
}

Color ButtonFace(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return colors::kPrimary;
    case ButtonStyle::Secondary: return colors::kSecondary;
    case ButtonStyle::Danger: return colors::kDanger;
  }
  return colors::kPrimary;
}

Color ButtonEdge(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return colors::kPrimaryEdge;
    case ButtonStyle::Secondary: return colors::kSecondaryEdge;
    case ButtonStyle::Danger: return colors::kDangerEdge;
  }
  return colors::kPrimaryEdge;
}

GameObject& Place(GameObject& parent, std::string name, Vec2 offset, Vec2 size) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchoredPosition(offset);
  go.SetSizeDelta(size);
  return go;
}

GameObject& Stretch(GameObject& parent, std::string name, double inset) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({1.0, 1.0});
  // With the anchors on the parent's corners, this delta is added to the parent's size: in a
  // parent 100 wide, an inset of 7 gives 86 and an inset of -6 gives 112. The child therefore
  // follows later changes of the parent's size.
  go.SetSizeDelta({-2.0 * inset, -2.0 * inset});
  return go;
}

Image& Fill(GameObject& object, Color color, double radius) {
  auto& image = object.AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  return image;
}

Text& AddText(GameObject& object, const std::string& text, TextStyle style, TextAnchor anchor) {
  auto& label = object.AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(FontSize(style));
  label.SetColor(TextColor(style));
  label.SetAlignment(anchor);
  label.SetRaycastTarget(false);
  return label;
}

GameObject& AddShadow(GameObject& parent, Vec2 offset, Vec2 size, double radius) {
  // Two layers, the wider one fainter, read as a soft edge without blurring.
  GameObject& shadow = Place(parent, "Shadow", {offset.x, offset.y - metrics::kShadowDrop}, size);
  Fill(shadow, colors::kShadow, radius).SetRaycastTarget(false);
  GameObject& halo = Stretch(shadow, "Halo", -6.0);
  // The halo reaches 6 units beyond the shadow on each side, and its radius grows by the same 6 to
  // keep the corners parallel.
  Fill(halo, colors::kShadow.WithAlpha(colors::kShadow.a * 0.45f), radius + 6.0).SetRaycastTarget(false);
  halo.SetAsFirstSibling();
  return shadow;
}

platform::Button& MakeButton(GameObject& parent, std::string name, Vec2 offset, Vec2 size, const std::string& label,
                             ButtonStyle style) {
  // Half the height as radius makes the ends full half circles.
  const double radius = size.y / 2.0;
  GameObject& button = Place(parent, std::move(name), offset, size);
  // The shadow belongs to the button, so a button switched off takes its shadow with it.
  AddShadow(button, {0.0, -metrics::kButtonEdge}, size, radius);
  // The edge sits under the face, a little lower, so the button looks pressable.
  GameObject& edge = Place(button, "Edge", {0.0, -metrics::kButtonEdge}, size);
  Fill(edge, ButtonEdge(style), radius).SetRaycastTarget(false);
  GameObject& face = Stretch(button, "Face");
  Image& faceImage = Fill(face, ButtonFace(style), radius);
  faceImage.SetRaycastTarget(false);
  // A soft highlight along the top, clear of the label.
  GameObject& shine = Place(face, "Shine", {0.0, size.y * 0.31}, {size.x - radius * 1.2, size.y * 0.14});
  Fill(shine, Color{1.0f, 1.0f, 1.0f, 0.2f}, size.y * 0.07).SetRaycastTarget(false);
  AddText(Stretch(face, "Label"), label, TextStyle::Button);
  // A clear hit area over the whole button; the press shrinks the button slightly.
  Image& hit = button.AddComponent<Image>();
  // The visible parts all have their raycast target off, so without this image a tap would find
  // nothing of the button to hit.
  hit.SetColor(Color::Clear());
  auto& control = button.AddComponent<platform::Button>();
  control.SetTransition(platform::SelectableTransition::Scale);
  return control;
}

platform::Button& MakeCloseButton(GameObject& parent, Vec2 offset) {
  const double size = metrics::kCloseButton;
  GameObject& button = Place(parent, "Close", offset, {size, size});
  AddShadow(button, {0.0, -6.0}, {size, size}, size / 2.0);
  GameObject& edge = Place(button, "Edge", {0.0, -6.0}, {size, size});
  Fill(edge, colors::kDangerEdge, size / 2.0).SetRaycastTarget(false);
  GameObject& ring = Stretch(button, "Ring");
  Fill(ring, colors::kInkOnColor, size / 2.0).SetRaycastTarget(false);
  // The inset and the radius both shrink by 7, so the face stays a circle and the ring shows
  // around it as an even band.
  GameObject& face = Stretch(button, "Face", 7.0);
  Fill(face, colors::kDanger, size / 2.0 - 7.0).SetRaycastTarget(false);
  // Two equal bars, turned 45 degrees either way, form the cross.
  for (double turn : {45.0, -45.0}) {
    GameObject& bar = Place(face, "Cross", {0.0, 0.0}, {size * 0.46, size * 0.12});
    bar.SetLocalRotation(turn);
    Fill(bar, colors::kInkOnColor, size * 0.06).SetRaycastTarget(false);
  }
  Image& hit = button.AddComponent<Image>();
  hit.SetColor(Color::Clear());
  auto& control = button.AddComponent<platform::Button>();
  control.SetTransition(platform::SelectableTransition::Scale);
  return control;
}

PanelFrame BuildPanelFrame(GameObject& canvas, std::string name, const PanelFrameOptions& options) {
  PanelFrame frame;
  GameObject& root = Stretch(canvas, std::move(name));
  auto& layer = root.AddComponent<platform::Canvas>();
  // With its own sorting, the panel is layered by options.sortingOrder and not by its place in the
  // hierarchy.
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(options.sortingOrder);
  root.AddComponent<platform::CanvasGroup>();
  Fill(root, colors::kShade);  // the shade takes every tap outside the card
  frame.root = &root;

  const Vec2 size = options.cardSize;
  GameObject& card = Place(root, "Card", {0.0, 0.0}, size);
  frame.card = &card;
  AddShadow(card, {0.0, 0.0}, size, radii::kLarge);
  GameObject& rim = Stretch(card, "Rim");
  // Unlike the two layers above it, the rim keeps its raycast target, so a tap on the card lands
  // here and does not reach the shade.
  Fill(rim, colors::kFrame, radii::kLarge);
  // Each inner layer's radius is reduced by its own inset, which keeps the bands between rim,
  // light and paper equally wide around the corners.
  GameObject& rimLight = Stretch(card, "RimLight", metrics::kFrameRim * 0.45);
  Fill(rimLight, colors::kFrameLight, radii::kLarge - metrics::kFrameRim * 0.45).SetRaycastTarget(false);
  GameObject& paper = Stretch(card, "Paper", metrics::kFrameRim);
  Fill(paper, colors::kPaper, radii::kLarge - metrics::kFrameRim).SetRaycastTarget(false);

  const double ribbonY = size.y / 2.0 - metrics::kFrameRim;
  // The ribbon is 120 narrower than the card but at most 620 wide: a card of 600 gives 480, and
  // one of 800 gives 620.
  const Vec2 ribbonSize{std::min(size.x - 120.0, 620.0), metrics::kRibbonHeight};
  AddShadow(card, {0.0, ribbonY}, ribbonSize, ribbonSize.y / 2.0);
  GameObject& ribbonEdge = Place(card, "RibbonEdge", {0.0, ribbonY - 8.0}, ribbonSize);
  Fill(ribbonEdge, colors::kRibbonEdge, ribbonSize.y / 2.0).SetRaycastTarget(false);
  GameObject& ribbon = Place(card, "Ribbon", {0.0, ribbonY}, ribbonSize);
  Fill(ribbon, colors::kRibbon, ribbonSize.y / 2.0).SetRaycastTarget(false);
  GameObject& titleObject = Stretch(ribbon, "Title", 20.0);
  frame.title = &AddText(titleObject, options.title, TextStyle::Title);

  // The strip kept free for the ribbon. The content is shortened by it and moved down by half of
  // it, so the whole cut comes off the upper end; the extra 24 in the height gives back 12 at the
  // top and 12 at the bottom.
  const double top = metrics::kRibbonHeight / 2.0 + 8.0;
  GameObject& content =
      Place(card, "Content", {0.0, -top / 2.0},
            {size.x - 2.0 * metrics::kCardPadding, size.y - top - 2.0 * metrics::kCardPadding + 24.0});
  frame.content = &content;

  // Created last so that it lies over the ribbon and the content, with its centre 18 in from the
  // card's right and top edges.
  if (options.closeButton) {
    frame.close = &MakeCloseButton(card, {size.x / 2.0 - 18.0, size.y / 2.0 - 18.0});
  }
  return frame;
}

// An animator already on the panel is returned unchanged, so a second call adds nothing. The
// CanvasGroup is ensured first because the fades have no effect without one.
Animator& AddPanelAnimator(GameObject& panel) {
  if (auto* existing = panel.GetComponent<Animator>()) return *existing;
  if (!panel.GetComponent<platform::CanvasGroup>()) panel.AddComponent<platform::CanvasGroup>();
  return panel.AddComponent<Animator>(std::vector<AnimatorState>{
      {"Appear",
       kAppearSeconds,
       false,
       {},
       [](GameObject& go, double t) {
         // The panel is fully opaque from t = 0.5, while the card grows from 0.7, passes its full
         // size (about 1.026 at t = 0.5) and settles at 1.
         SetGroupAlpha(go, t * 2.0);
         ScaleCard(go, 0.7 + 0.3 * EaseOutBack(t));
       }},
      {"Disappear",
       kDisappearSeconds,
       false,
       {},
       [](GameObject& go, double t) {
         // Fades evenly to 0 while the card shrinks to 0.8, slowly at first: it is still at 0.95
         // at t = 0.5.
         SetGroupAlpha(go, 1.0 - t);
         ScaleCard(go, 1.0 - 0.2 * EaseInQuad(t));
       }},
  });
}

Animator& AddToastAnimator(GameObject& toast) {
  if (auto* existing = toast.GetComponent<Animator>()) return *existing;
  if (!toast.GetComponent<platform::CanvasGroup>()) toast.AddComponent<platform::CanvasGroup>();
  // Writes the whole position, so Body comes to rest at (0, 0) wherever its maker placed it. Both
  // states capture this lambda by copy, since they outlive the call.
  auto slide = [](GameObject& go, double lift) {
    if (GameObject* body = go.Find("Body")) body->SetAnchoredPosition({0.0, lift});
  };
  return toast.AddComponent<Animator>(std::vector<AnimatorState>{
      {"NotiOn",
       kToastOnSeconds,
       false,
       {},
       [slide](GameObject& go, double t) {
         SetGroupAlpha(go, t * 1.5);
         // Body starts 60 above its resting place, dips about 5 below it at t = 0.5 because of the
         // overshoot, and ends at 0.
         slide(go, kToastDrop * (1.0 - EaseOutBack(t)));
       }},
      {"NotiOff",
       kToastOffSeconds,
       false,
       {},
       [slide](GameObject& go, double t) {
         SetGroupAlpha(go, 1.0 - t);
         // Leaves the way it came, gathering speed: 15 up at t = 0.5 and 60 at the end.
         slide(go, kToastDrop * EaseInQuad(t));
       }},
  });
}

}  // namespace lumidell::theme
