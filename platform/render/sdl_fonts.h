#pragma once
// The two faces through SDL_ttf: layout metrics (resolution independent: read at a fixed size
// and scaled) and glyph pictures for drawing (Latin glyphs rendered at the pixel size they are
// shown at, emoji from the font's one bitmap strike, scaled). Internal to platform/render.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
};

class SdlFonts final : public IFontMetrics {
 public:
  explicit SdlFonts(const FontFiles& files);

  bool HasGlyph(FontFace face, char32_t codePoint) const override;
  double Advance(FontFace face, char32_t codePoint, double size) const override;
  FontLineMetrics LineMetrics(FontFace face, double size) const override;

  // Null when the face is missing or has no such glyph. `pixelsPerUnit` is the screen scale.
  std::optional<GlyphPicture> Glyph(SDL_Renderer* renderer, FontFace face, char32_t codePoint, double size,
                                    double pixelsPerUnit);
  // The picture of an emoji text, RGBA, cropped to its drawn pixels.
  Result<SurfacePtr> RenderEmoji(std::string_view emoji);

 private:
  TTF_Font* TextFontAt(int pixelSize);

  std::string textPath_;
  FontPtr textMetrics_;
  FontPtr emoji_;
  std::map<int, FontPtr> textBySize_;
  mutable std::unordered_map<char32_t, int> textAdvances_;
  std::unordered_map<std::uint64_t, CachedTexture> glyphs_;
};

}  // namespace lumidell::platform::sdl
