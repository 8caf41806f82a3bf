#pragma once
// The two faces through SDL_ttf: layout metrics (resolution independent: read at a fixed size
// and scaled) and glyph pictures for drawing (text glyphs rendered at the pixel size they are
// shown at, emoji from the font's one bitmap strike, scaled). The text face is a chain: the main
// font, then the fallbacks, each character drawn by the first that has it. Internal to
// platform/render.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/result.h"
#include "platform/render/font_metrics.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sdl_texture_store.h"

namespace lumidell::platform::sdl {

struct GlyphPicture {
  CachedTexture* texture = nullptr;
  double width = 0.0;   // canvas units
  double height = 0.0;  // canvas units
  double top = 0.0;     // canvas units above the baseline
  double left = 0.0;    // canvas units from the pen to the picture's left edge (negative for a mark
                        // that reaches back over the character before it)
};

class SdlFonts final : public IFontMetrics {
 public:
  explicit SdlFonts(const FontFiles& files);

  bool HasGlyph(FontFace face, char32_t codePoint) const override;
  double Advance(FontFace face, char32_t codePoint, double size) const override;
  FontLineMetrics LineMetrics(FontFace face, double size) const override;
  double ShapedAdvance(FontFace face, std::u32string_view run, double size) const override;

  // Null when the face is missing or has no such glyph. `pixelsPerUnit` is the screen scale.
  std::optional<GlyphPicture> Glyph(SDL_Renderer* renderer, FontFace face, char32_t codePoint, double size,
                                    double pixelsPerUnit);
  // A run of Devanagari shaped as one string with the face that draws it; `left` is 0 and the
  // pen moves by ShapedAdvance. Null when no face opened or nothing could be drawn.
  std::optional<GlyphPicture> ShapedRun(SDL_Renderer* renderer, std::u32string_view run, double size,
                                        double pixelsPerUnit);
  // The picture of an emoji text, RGBA, cropped to its drawn pixels.
  Result<SurfacePtr> RenderEmoji(std::string_view emoji);

 private:
  struct TextFace {
    FontFile file;
    FontPtr metrics;
    std::map<int, FontPtr> bySize;
  };
  // The face of the chain that draws `codePoint`: the first that has it, else the main one.
  std::size_t FaceFor(char32_t codePoint) const;
  TTF_Font* TextFontAt(std::size_t face, int pixelSize);

  std::vector<TextFace> text_;  // the main font first; only faces that opened
  FontPtr emoji_;
  mutable std::unordered_map<char32_t, std::size_t> faceOf_;
  mutable std::unordered_map<char32_t, int> textAdvances_;
  std::unordered_map<std::uint64_t, CachedTexture> glyphs_;
  mutable std::map<std::u32string, int> shapedAdvances_;                // at the metrics size
  std::map<std::pair<int, std::u32string>, CachedTexture> shapedRuns_;  // by pixel size and text
};

}  // namespace lumidell::platform::sdl
