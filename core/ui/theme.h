#pragma once
// The one look of the game's panels: colours, corner radii, type sizes, button styles, panel
// frames and shadows, and the standard open and close animations. Every panel builder takes its
// pieces from here, so a change of look is made once.
//
// The look is warm and soft: cream cards in a caramel frame on a dimmed scene, cocoa ink,
// rounded pill buttons that stand on a darker edge, and a coral ribbon for titles.
//
// Placement helpers put a child's centre at an offset from its parent's centre (y upwards), in
// canvas units.

#include <string>

#include "platform/engine/geometry.h"
#include "platform/render/color.h"
#include "platform/ui/text_layout.h"

namespace lumidell::platform {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace lumidell::platform

namespace lumidell::theme {

using platform::Color;
using platform::Vec2;

namespace colors {
inline constexpr Color kShade = Color{0.16f, 0.09f, 0.05f, 0.55f};
inline constexpr Color kPaper = Color::FromRgb(0xFFF7EA);      // card surface
inline constexpr Color kPaperDeep = Color::FromRgb(0xF6E6CC);  // wells and rows on a card
inline constexpr Color kFrame = Color::FromRgb(0xC98A55);      // the card's caramel rim
inline constexpr Color kFrameLight = Color::FromRgb(0xE9B781);
inline constexpr Color kShadow = Color{0.23f, 0.12f, 0.06f, 0.28f};
inline constexpr Color kInk = Color::FromRgb(0x5B3A29);  // cocoa text
inline constexpr Color kInkSoft = Color::FromRgb(0x8C6A55);
inline constexpr Color kInkOnColor = Color::FromRgb(0xFFFDF8);
inline constexpr Color kRibbon = Color::FromRgb(0xF0826E);  // coral title ribbon
inline constexpr Color kRibbonEdge = Color::FromRgb(0xC95F4E);
inline constexpr Color kPrimary = Color::FromRgb(0x74C05F);  // leaf green
inline constexpr Color kPrimaryEdge = Color::FromRgb(0x4F9440);
inline constexpr Color kSecondary = Color::FromRgb(0xF7BC4E);  // honey
inline constexpr Color kSecondaryEdge = Color::FromRgb(0xD08F26);
inline constexpr Color kDanger = Color::FromRgb(0xEE6F61);  // coral red
inline constexpr Color kDangerEdge = Color::FromRgb(0xBD4A3F);
inline constexpr Color kToast = Color{0.30f, 0.19f, 0.13f, 0.94f};
}  // namespace colors

namespace radii {
inline constexpr double kSmall = 16.0;
inline constexpr double kMedium = 28.0;
inline constexpr double kLarge = 48.0;
}  // namespace radii

namespace metrics {
inline constexpr double kFrameRim = 12.0;    // caramel rim around a card
inline constexpr double kShadowDrop = 14.0;  // how far shadows fall below what casts them
inline constexpr double kButtonEdge = 10.0;  // the darker edge a button stands on
inline constexpr double kButtonHeight = 120.0;
inline constexpr double kCloseButton = 96.0;
inline constexpr double kRibbonHeight = 120.0;
inline constexpr double kCardPadding = 56.0;
}  // namespace metrics

// The type scale (one text face; weight comes from size and colour).
enum class TextStyle { Title, Heading, Body, Button, Caption };
double FontSize(TextStyle style);
Color TextColor(TextStyle style);

enum class ButtonStyle { Primary, Secondary, Danger };
Color ButtonFace(ButtonStyle style);
Color ButtonEdge(ButtonStyle style);

// --- building blocks ---------------------------------------------------------------------------

// A child with its centre at `offset` from the parent's centre.
platform::GameObject& Place(platform::GameObject& parent, std::string name, Vec2 offset, Vec2 size);
// A child stretched over its parent, `inset` in from every edge (negative reaches out).
platform::GameObject& Stretch(platform::GameObject& parent, std::string name, double inset = 0.0);
// A rounded rectangle of colour on the object.
platform::Image& Fill(platform::GameObject& object, Color color, double radius = 0.0);
// A text on the object, centred unless told otherwise.
platform::Text& AddText(platform::GameObject& object, const std::string& text, TextStyle style,
                        platform::TextAnchor anchor = platform::TextAnchor::MiddleCenter);
// A panel's look while it pops in or out: the group's alpha and its "Card" child's scale.
void PanelLook(platform::GameObject& panel, double alpha, double scale);
// A picture of an emoji on the object, kept in proportion; it takes no tap.
platform::Image& Emoji(platform::GameObject& object, const char* emoji);
// A soft shadow beneath a rounded rect of that size and radius placed at `offset`: add it
// before the shape so it is drawn first.
platform::GameObject& AddShadow(platform::GameObject& parent, Vec2 offset, Vec2 size, double radius);

// A pill button standing on its darker edge, with a white label; the face takes the tap.
platform::Button& MakeButton(platform::GameObject& parent, std::string name, Vec2 offset, Vec2 size,
                             const std::string& label, ButtonStyle style = ButtonStyle::Primary);
// The round close button with a cross, for a card's top-right corner.
platform::Button& MakeCloseButton(platform::GameObject& parent, Vec2 offset);

// A modal panel: a shade over the whole canvas that takes every tap, and a framed card with a
// title ribbon. `content` is the card's inner area below the ribbon, for the panel's own rows.
struct PanelFrame {
  platform::GameObject* root = nullptr;     // the panel's object (shade), its own drawing layer
  platform::GameObject* card = nullptr;     // what the open and close animations scale
  platform::GameObject* content = nullptr;  // inner area of the card
  platform::Text* title = nullptr;
  platform::Button* close = nullptr;  // null unless asked for
};
struct PanelFrameOptions {
  std::string title;
  Vec2 cardSize{880.0, 640.0};
  bool closeButton = true;
  int sortingOrder = 20;
};
PanelFrame BuildPanelFrame(platform::GameObject& canvas, std::string name, const PanelFrameOptions& options);

// "Appear" (the card springs up from small while the shade fades in) and "Disappear" (the
// reverse, quicker) on the panel's root; the animator finds the card by the name "Card".
platform::Animator& AddPanelAnimator(platform::GameObject& panel);

// The toast's "NotiOn" (drops in from above, fading in) and "NotiOff" (rises and fades out).
platform::Animator& AddToastAnimator(platform::GameObject& toast);

}  // namespace lumidell::theme
