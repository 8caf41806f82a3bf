#pragma once
// The game's colours: cream cards in a caramel rim, cocoa ink, coral, leaf green and honey. The
// shell's theme and the room view below it both draw with these.

#include "platform/render/color.h"

namespace lumidell::palette {

using platform::Color;

inline constexpr Color kShade = Color{0.16f, 0.09f, 0.05f, 0.55f};
inline constexpr Color kPaper = Color::FromRgb(0xFFF7EA);     // card surface
inline constexpr Color kPaperDeep = Color::FromRgb(0xF6E6CC);  // wells and rows on a card
inline constexpr Color kFrame = Color::FromRgb(0xC98A55);      // the card's caramel rim
inline constexpr Color kFrameLight = Color::FromRgb(0xE9B781);
inline constexpr Color kShadow = Color{0.23f, 0.12f, 0.06f, 0.28f};
inline constexpr Color kInk = Color::FromRgb(0x5B3A29);        // cocoa text
inline constexpr Color kInkSoft = Color::FromRgb(0x8C6A55);
inline constexpr Color kInkOnColor = Color::FromRgb(0xFFFDF8);
inline constexpr Color kRibbon = Color::FromRgb(0xF0826E);     // coral title ribbon
inline constexpr Color kRibbonEdge = Color::FromRgb(0xC95F4E);
inline constexpr Color kPrimary = Color::FromRgb(0x74C05F);    // leaf green
inline constexpr Color kPrimaryEdge = Color::FromRgb(0x4F9440);
inline constexpr Color kSecondary = Color::FromRgb(0xF7BC4E);  // honey
inline constexpr Color kSecondaryEdge = Color::FromRgb(0xD08F26);
inline constexpr Color kDanger = Color::FromRgb(0xEE6F61);     // coral red
inline constexpr Color kDangerEdge = Color::FromRgb(0xBD4A3F);
inline constexpr Color kToast = Color{0.30f, 0.19f, 0.13f, 0.94f};

}  // namespace lumidell::palette
