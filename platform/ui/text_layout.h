#pragma once
// Lays a text out in a rect: code points to faces (the Latin face where it has the glyph, the
// emoji face for emoji), lines broken at newlines and, when wrapping, before words that would
// pass the right edge (a word longer than the line is broken between characters). Lines whose
// baseline falls below the rect are dropped unless vertical overflow is allowed.
// Internal to the UI module, shared by Text and its tests.

#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/render/font_metrics.h"

namespace lumidell::platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  double fontSize = 32.0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  double lineSpacing = 1.0;
  Rect rect;

  bool operator==(const TextLayoutSettings&) const = default;
};

struct LaidOutCharacter {
  char32_t codePoint = 0;
  FontFace face = FontFace::Text;
  Vec2 pen;  // where its pen starts on the baseline, in the rect's space
  double advance = 0.0;
  int line = 0;
  bool shown = false;    // on a line that fits
  bool visible = false;  // shown and leaves ink (not a space, newline or joiner)
};

struct TextLayout {
  std::vector<LaidOutCharacter> characters;  // one per code point of the text
  int lineCount = 0;                         // lines shown
  double width = 0.0;                        // the widest shown line
  double height = 0.0;                       // from the first line's top to the last line's bottom
};

// The face a code point is drawn with; `next` is the code point after it (U+FE0F asks for the
// emoji picture of a symbol both faces have).
FontFace ChooseFace(const IFontMetrics& fonts, char32_t codePoint, char32_t next);

TextLayout LayOutText(std::u32string_view text, const IFontMetrics& fonts, const TextLayoutSettings& settings);

}  // namespace lumidell::platform
