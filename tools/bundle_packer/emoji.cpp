/*
 * Draws emoji with SDL_ttf and hands them back as RGBA pictures cropped to their visible pixels.
 * Open starts the library if needed and loads the font; Picture then renders, converts, crops and
 * stores the result under the emoji's text. Failures are returned as errors and not stored, so a
 * later call tries again.
 */
#include "tools/bundle_packer/emoji.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace lumidell::packer {
namespace {
// The colour font carries one bitmap strike at this size.
constexpr int kStrike = 109;
}  // namespace

platform::Result<std::unique_ptr<EmojiFont>> EmojiFont::Open(const std::string& path) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return platform::Error{std::string("TTF_Init: ") + TTF_GetError()};
  TTF_Font* font = TTF_OpenFont(path.c_str(), kStrike);
  if (!font) return platform::Error{"cannot open the emoji font " + path + ": " + TTF_GetError()};
  return std::unique_ptr<EmojiFont>(new EmojiFont(font));
}

EmojiFont::~EmojiFont() { TTF_CloseFont(static_cast<TTF_Font*>(font_)); }

platform::Result<platform::PixelImage> EmojiFont::Picture(const std::string& emoji) {
  if (auto found = drawn_.find(emoji); found != drawn_.end()) return found->second;
  SDL_Surface* drawn =
      TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), emoji.c_str(), SDL_Color{255, 255, 255, 255});
  if (!drawn) return platform::Error{"cannot draw " + emoji + ": " + TTF_GetError()};
  // RGBA32 means the byte order R, G, B, A on either endianness, so the crop below can read alpha
  // at byte 3.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return platform::Error{std::string("cannot convert an emoji picture: ") + SDL_GetError()};
  // The bounds start inside out; a wholly transparent picture leaves right at -1, which the check
  // after the scan relies on.
  int left = rgba->w, top = rgba->h, right = -1, bottom = -1;
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    for (int x = 0; x < rgba->w; ++x) {
      if (pixels[y * rgba->pitch + x * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) {
    SDL_FreeSurface(rgba);
    return platform::Error{"the font has no picture for " + emoji};
  }
  platform::PixelImage image;
  image.width = right - left + 1;
  image.height = bottom - top + 1;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  // Rows are copied one by one because the surface's pitch may be wider than the cropped row.
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4,
                pixels + (top + y) * rgba->pitch + left * 4, static_cast<std::size_t>(image.width) * 4);
  }
  SDL_FreeSurface(rgba);
  drawn_.emplace(emoji, image);
  return image;
}

}  // namespace lumidell::packer
