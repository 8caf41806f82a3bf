#pragma once
// What text layout needs to know of the fonts, in canvas units for a given font size. The UI
// uses two faces: a Latin text face and a colour-emoji face, chosen code point by code point
// because neither covers the other.

#include <string_view>

namespace lumidell::platform {

enum class FontFace { Text, Emoji };

struct FontLineMetrics {
  double ascent = 0.0;      // above the baseline
  double descent = 0.0;     // below the baseline, positive
  double lineHeight = 0.0;  // baseline to baseline
};

class IFontMetrics {
 public:
  virtual ~IFontMetrics() = default;
  virtual bool HasGlyph(FontFace face, char32_t codePoint) const = 0;
  // How far the pen moves after the code point at this font size.
  virtual double Advance(FontFace face, char32_t codePoint, double size) const = 0;
  virtual FontLineMetrics LineMetrics(FontFace face, double size) const = 0;
  // How far the pen moves after a run of Devanagari drawn shaped as one string (see
  // DevanagariRunEnd); fonts that do not shape move it by the advances summed.
  virtual double ShapedAdvance(FontFace face, std::u32string_view run, double size) const {
    double sum = 0.0;
    for (char32_t cp : run) sum += Advance(face, cp, size);
    return sum;
  }
};

// Made-up proportional metrics for logic tests and for layout without a renderer: the same on
// every machine, close enough to the real fonts that wrapping behaves alike.
class FixedFontMetrics final : public IFontMetrics {
 public:
  bool HasGlyph(FontFace face, char32_t codePoint) const override;
  double Advance(FontFace face, char32_t codePoint, double size) const override;
  FontLineMetrics LineMetrics(FontFace face, double size) const override;
};

}  // namespace lumidell::platform
