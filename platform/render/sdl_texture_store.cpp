/*
 * Turns RGBA surfaces into SDL textures and hands them out by id. Each texture keeps its source
 * surface, from which a grey copy is made the first time one is asked for and then reused.
 * Pictures given as raw pixels pass through SurfaceOf before they are added.
 */
#include "platform/render/sdl_texture_store.h"

#include <cstring>

namespace lumidell::platform::sdl {

// The size is read from source_, since the parameter is already moved from. The surface must not
// be null, which MakeTexture checks.
CachedTexture::CachedTexture(TexturePtr texture, SurfacePtr source)
    : texture_(std::move(texture)), source_(std::move(source)), width_(source_->w), height_(source_->h) {}

std::optional<CachedTexture> MakeTexture(SDL_Renderer* renderer, SurfacePtr rgba) {
  if (!rgba) return std::nullopt;
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, rgba.get()));
  if (!texture) return std::nullopt;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return CachedTexture(std::move(texture), std::move(rgba));
}

SDL_Texture* CachedTexture::Get(SDL_Renderer* renderer, bool grey) {
  if (!grey) return texture_.get();
  if (grey_) return grey_.get();
  SurfacePtr copy(SDL_ConvertSurfaceFormat(source_.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // Any failure on the way to the grey copy falls back to the coloured texture, and the next grey
  // request tries again.
  if (!copy || SDL_LockSurface(copy.get()) != 0) return texture_.get();
  for (int y = 0; y < copy->h; ++y) {
    auto* row =
        static_cast<std::uint8_t*>(copy->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(copy->pitch);
    for (int x = 0; x < copy->w; ++x) {
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 + 500) /
      // 1000 = 76, and white stays 255. Alpha in p[3] is left alone.
      const int luminance = (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(luminance);
    }
  }
  SDL_UnlockSurface(copy.get());
  grey_.reset(SDL_CreateTextureFromSurface(renderer, copy.get()));
  if (!grey_) return texture_.get();
  SDL_SetTextureBlendMode(grey_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(grey_.get(), SDL_ScaleModeLinear);
  return grey_.get();
}

std::optional<TextureId> TextureStore::Add(SurfacePtr rgba) {
  auto made = MakeTexture(renderer_, std::move(rgba));
  if (!made) return std::nullopt;
  // The id is taken only after the texture exists, so a failed Add uses none up.
  const TextureId id{++lastId_};
  textures_.emplace(id.value, std::move(*made));
  return id;
}

CachedTexture* TextureStore::Find(TextureId id) {
  auto it = textures_.find(id.value);
  return it == textures_.end() ? nullptr : &it->second;
}

const CachedTexture* TextureStore::Find(TextureId id) const {
  auto it = textures_.find(id.value);
  return it == textures_.end() ? nullptr : &it->second;
}

SurfacePtr SurfaceOf(const PixelImage& image) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  if (SDL_LockSurface(surface.get()) != 0) return nullptr;
  for (int y = 0; y < image.height; ++y) {
    // Copied row by row because SDL may pad its rows, making pitch larger than width * 4.
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4,
                static_cast<std::size_t>(image.width) * 4);
  }
  SDL_UnlockSurface(surface.get());
  return surface;
}

}  // namespace lumidell::platform::sdl
