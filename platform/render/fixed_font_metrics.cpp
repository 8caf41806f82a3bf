/*
 * Answers font questions from fixed fractions of the font size, with LooksLikeEmoji alone deciding
 * the face, so no font is opened.
 */
#include "platform/render/font_metrics.h"
#include "platform/render/utf8.h"

namespace lumidell::platform {

bool FixedFontMetrics::HasGlyph(FontFace face, char32_t cp) const {
  return face == FontFace::Emoji ? LooksLikeEmoji(cp) : !LooksLikeEmoji(cp);
}

double FixedFontMetrics::Advance(FontFace face, char32_t cp, double size) const {
  // Comes before the face test, so a zero-width code point adds nothing in either face.
  if (IsZeroWidth(cp)) return 0.0;
  if (face == FontFace::Emoji) return 1.125 * size;
  if (cp == U' ') return 0.28 * size;
  return 0.56 * size;
}

FontLineMetrics FixedFontMetrics::LineMetrics(FontFace, double size) const {
  return {0.97 * size, 0.24 * size, 1.21 * size};
}

}  // namespace lumidell::platform
