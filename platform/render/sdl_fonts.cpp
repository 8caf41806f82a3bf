/*
 * Measures and draws glyphs with SDL_ttf, using one emoji font and a list of text fonts in order
 * of preference. FaceFor picks the text font for a code point, and HasGlyph, Advance and Glyph all
 * ask it, so measuring and drawing agree. Text advances come from fonts opened at kMetricSize and
 * are scaled, whereas Glyph renders at the wanted pixel size and keeps the textures in glyphs_.
 * Emoji glyphs are rendered once at the strike size and scaled for each use. RenderEmoji stands
 * apart: it draws a whole sequence, crops it and caches nothing.
 */
#include "platform/render/sdl_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/render/utf8.h"

namespace lumidell::platform::sdl {

namespace {

// Metrics of the text face are read at this size and scaled.
constexpr int kMetricSize = 100;
// The colour-emoji font has a single bitmap strike of this size.
constexpr int kEmojiStrike = 109;
// Emoji drawn in a line of text are a little smaller than the strike's em, so that they sit in
// the line height of the text face.
constexpr double kEmojiInTextScale = 0.9;
// A text that is tweened in size would otherwise render a glyph set per frame.
constexpr std::size_t kMaxCachedGlyphs = 4096;

// Gives null after logging when the font cannot be opened; the methods below then do without that
// font.
FontPtr Open(const std::string& path, int size, const char* what) {
  FontPtr font(TTF_OpenFont(path.c_str(), size));
  if (!font) Log::Error(std::string("Cannot open the ") + what + " font " + path + ": " + TTF_GetError());
  return font;
}

std::uint64_t GlyphKey(FontFace face, int pixelSize, char32_t cp) {
  // The top bit holds the face, the bits from 32 up the pixel size and the low 32 bits the code
  // point. Text 'A' at 48 pixels gives 0x0000003000000041.
  return (static_cast<std::uint64_t>(face == FontFace::Emoji ? 1 : 0) << 63) |
         (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(cp);
}

// Canvas units for one strike pixel. At size 32 this is 32 / 109 * 0.9, about 0.264, so a picture
// 136 pixels wide takes about 35.9 units.
double EmojiUnitsPerPixel(double size) { return size / kEmojiStrike * kEmojiInTextScale; }

// The smallest part of an RGBA surface that holds every pixel with some alpha.
SurfacePtr CropToInk(SurfacePtr rgba) {
  // If the pixels cannot be locked, the picture comes back uncropped rather than being lost.
  if (SDL_LockSurface(rgba.get()) != 0) return rgba;
  // The bounds start inside out, so the first inked pixel sets all four, and maxX still at -1
  // means that there was none.
  int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) {
      if (row[static_cast<std::size_t>(x) * 4 + 3] == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  SDL_UnlockSurface(rgba.get());
  if (maxX < 0) return nullptr;
  // Both ends are inclusive, hence the + 1: ink in columns 10 to 13 is 4 pixels wide.
  SurfacePtr cropped(SDL_CreateRGBSurfaceWithFormat(0, maxX - minX + 1, maxY - minY + 1, 32, SDL_PIXELFORMAT_RGBA32));
  if (!cropped) return nullptr;
  SDL_Rect source{minX, minY, maxX - minX + 1, maxY - minY + 1};
  // Without this the blit would blend the picture onto the empty surface instead of copying its
  // colours and alpha unchanged.
  SDL_SetSurfaceBlendMode(rgba.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(rgba.get(), &source, cropped.get(), nullptr);
  return cropped;
}

std::string CodePointName(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

}  // namespace

SdlFonts::SdlFonts(const FontFiles& files) : emoji_(Open(files.emoji, kEmojiStrike, "emoji")) {
  // The main font goes in first because index 0 sets the line metrics and is FaceFor's fallback.
  // If it fails to open, the first fallback that opens takes that place.
  if (FontPtr main = Open(files.text, kMetricSize, "text")) {
    text_.push_back(TextFace{FontFile{files.text, 0}, std::move(main), {}});
  }
  for (const FontFile& file : files.fallbacks) {
    FontPtr font(TTF_OpenFontIndex(file.path.c_str(), kMetricSize, file.index));
    if (!font) {
      Log::Warning("Cannot open the fallback font " + file.path + ": " + TTF_GetError() + "; its scripts stay undrawn");
      continue;
    }
    text_.push_back(TextFace{file, std::move(font), {}});
  }
}

std::size_t SdlFonts::FaceFor(char32_t cp) const {
  auto it = faceOf_.find(cp);
  if (it != faceOf_.end()) return it->second;
  // Stays 0 when no font has the code point, so the answer alone does not prove that a glyph
  // exists. That answer is remembered as well.
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (TTF_GlyphIsProvided32(text_[i].metrics.get(), static_cast<Uint32>(cp)) != 0) {
      chosen = i;
      break;
    }
  }
  faceOf_.emplace(cp, chosen);
  return chosen;
}

bool SdlFonts::HasGlyph(FontFace face, char32_t cp) const {
  if (face == FontFace::Emoji) return emoji_ && TTF_GlyphIsProvided32(emoji_.get(), static_cast<Uint32>(cp)) != 0;
  if (text_.empty()) return false;
  // Asks the chosen font again, because FaceFor also returns 0 for a code point that none of them
  // has.
  return TTF_GlyphIsProvided32(text_[FaceFor(cp)].metrics.get(), static_cast<Uint32>(cp)) != 0;
}

double SdlFonts::Advance(FontFace face, char32_t cp, double size) const {
  if (IsZeroWidth(cp)) return 0.0;
  if (face == FontFace::Emoji) {
    // Stands in when there is no emoji font, so layout still gets a width.
    int advance = 136;
    if (emoji_) TTF_GlyphMetrics32(emoji_.get(), static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance);
    return advance * EmojiUnitsPerPixel(size);
  }
  if (text_.empty()) return 0.56 * size;
  // The cache holds advances at kMetricSize, so one entry serves all sizes: an advance of 60 at
  // size 32 gives 60 * 32 / 100 = 19.2.
  auto it = textAdvances_.find(cp);
  if (it == textAdvances_.end()) {
    int advance = 0;
    TTF_Font* font = text_[FaceFor(cp)].metrics.get();
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
      // A failed lookup is stored as 0 and not tried again.
      advance = 0;
    }
    it = textAdvances_.emplace(cp, advance).first;
  }
  return it->second * size / kMetricSize;
}

FontLineMetrics SdlFonts::LineMetrics(FontFace face, double size) const {
  if (face == FontFace::Emoji || text_.empty()) {
    // Strike pixels again, with 101 above and 27 below the baseline adding up to the line height
    // of 128.
    return {101.0 * EmojiUnitsPerPixel(size), 27.0 * EmojiUnitsPerPixel(size), 128.0 * EmojiUnitsPerPixel(size)};
  }
  const double k = size / kMetricSize;
  // The first font speaks for all, so a fallback glyph does not change the line spacing. SDL_ttf
  // gives the descent as a negative number, hence the minus sign below.
  TTF_Font* main = text_.front().metrics.get();
  return {TTF_FontAscent(main) * k, -TTF_FontDescent(main) * k, TTF_FontLineSkip(main) * k};
}

TTF_Font* SdlFonts::TextFontAt(std::size_t face, int pixelSize) {
  // The index must be valid, so callers check that text_ is not empty before they ask FaceFor.
  TextFace& chosen = text_[face];
  auto it = chosen.bySize.find(pixelSize);
  if (it != chosen.bySize.end()) return it->second.get();
  FontPtr font(TTF_OpenFontIndex(chosen.file.path.c_str(), pixelSize, chosen.file.index));
  TTF_Font* raw = font.get();
  // A null font is stored too, so a size that failed to open is not tried again; the caller has to
  // test for null.
  chosen.bySize.emplace(pixelSize, std::move(font));
  return raw;
}

std::optional<GlyphPicture> SdlFonts::Glyph(SDL_Renderer* renderer, FontFace face, char32_t cp, double size,
                                            double pixelsPerUnit) {
  if (face == FontFace::Emoji) {
    if (!emoji_) return std::nullopt;
    // Pixel size 0 in the key: one texture serves the emoji at all sizes.
    const std::uint64_t key = GlyphKey(face, 0, cp);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
      // Clearing destroys the textures that earlier GlyphPictures point to, so a picture must be
      // used before the next call to Glyph.
      if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();
      SDL_Surface* drawn =
          TTF_RenderGlyph32_Blended(emoji_.get(), static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
      if (!drawn) return std::nullopt;
      SurfacePtr owned(drawn);
      auto made = MakeTexture(renderer, ToRgba(owned.get()));
      if (!made) return std::nullopt;
      it = glyphs_.emplace(key, std::move(*made)).first;
    }
    const double k = EmojiUnitsPerPixel(size);
    return GlyphPicture{&it->second, it->second.width() * k, it->second.height() * k, TTF_FontAscent(emoji_.get()) * k};
  }

  if (text_.empty()) return std::nullopt;
  // Size 32 at 0.5625 pixels per unit renders at 18 pixels. The clamp bounds the sizes at which
  // fonts are opened and glyphs rendered.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 4, 400);
  const std::uint64_t key = GlyphKey(face, pixelSize, cp);
  auto it = glyphs_.find(key);
  // Needed even when the texture is cached, because the ascent and the bearing below are read from
  // the font.
  TTF_Font* font = TextFontAt(FaceFor(cp), pixelSize);
  if (!font) return std::nullopt;
  if (it == glyphs_.end()) {
    if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();
    // Rendered in white, so the cache key needs no colour.
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!drawn) return std::nullopt;
    SurfacePtr owned(drawn);
    auto made = MakeTexture(renderer, ToRgba(owned.get()));
    if (!made) return std::nullopt;
    it = glyphs_.emplace(key, std::move(*made)).first;
  }
  // A glyph drawn alone starts its picture at its left bearing when that is negative (Thai vowel
  // and tone marks sit over the consonant before them), so the picture starts that far left.
  int minX = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minX, nullptr, nullptr, nullptr, nullptr) != 0) minX = 0;
  return GlyphPicture{&it->second, it->second.width() / pixelsPerUnit, it->second.height() / pixelsPerUnit,
                      TTF_FontAscent(font) / pixelsPerUnit, std::min(minX, 0) / pixelsPerUnit};
}

Result<SurfacePtr> SdlFonts::RenderEmoji(std::string_view emoji) {
  if (!emoji_) return Error{"no emoji font"};
  const std::u32string codePoints = DecodeUtf8(emoji);
  if (codePoints.empty()) return Error{"empty emoji"};
  // Only the first code point is checked; the rest of a sequence may be joiners or modifiers
  // without a picture of their own.
  if (!TTF_GlyphIsProvided32(emoji_.get(), static_cast<Uint32>(codePoints.front()))) {
    return Error{"the emoji font has no picture for " + CodePointName(codePoints.front())};
  }
  // A string_view need not end in a zero byte, which SDL_ttf relies on.
  const std::string text(emoji);
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(emoji_.get(), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!drawn) return Error{std::string("cannot draw the emoji: ") + TTF_GetError()};
  SurfacePtr owned(drawn);
  SurfacePtr rgba = ToRgba(owned.get());
  if (!rgba) return Error{std::string("cannot convert the emoji picture: ") + SDL_GetError()};
  SurfacePtr cropped = CropToInk(std::move(rgba));
  if (!cropped) return Error{"the emoji picture is empty"};
  return cropped;
}

}  // namespace lumidell::platform::sdl
