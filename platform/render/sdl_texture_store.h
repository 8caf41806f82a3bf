#pragma once
// The SDL textures of one renderer, by id. Each keeps the pixels it was made from, so the grey
// look can be made from them the first time it is asked for. Internal to platform/render.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/render/pixel_image.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/texture.h"

namespace lumidell::platform::sdl {

// A texture with its source pixels and, once asked for, its desaturated twin.
class CachedTexture {
 public:
  CachedTexture() = default;
  CachedTexture(TexturePtr texture, SurfacePtr source);

  SDL_Texture* Get(SDL_Renderer* renderer, bool grey);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  TexturePtr texture_;
  TexturePtr grey_;
  SurfacePtr source_;  // RGBA
  int width_ = 0;
  int height_ = 0;
};

// Makes a texture of an RGBA surface (taking it); null with SDL's error set on failure.
std::optional<CachedTexture> MakeTexture(SDL_Renderer* renderer, SurfacePtr rgba);

class TextureStore {
 public:
  explicit TextureStore(SDL_Renderer* renderer) : renderer_(renderer) {}

  std::optional<TextureId> Add(SurfacePtr rgba);
  CachedTexture* Find(TextureId id);
  const CachedTexture* Find(TextureId id) const;
  void Remove(TextureId id) { textures_.erase(id.value); }
  void Clear() { textures_.clear(); }

 private:
  SDL_Renderer* renderer_;
  std::uint32_t lastId_ = 0;
  std::unordered_map<std::uint32_t, CachedTexture> textures_;
};

// A surface of the picture's pixels (copied), RGBA.
SurfacePtr SurfaceOf(const PixelImage& image);

}  // namespace lumidell::platform::sdl
