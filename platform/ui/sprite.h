#pragma once
// A picture for an Image: a region of a renderer's texture. Its size in canvas units is its size
// in pixels (one pixel per unit), which is what SetNativeSize gives an object.

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/engine/geometry.h"
#include "platform/render/pixel_image.h"
#include "platform/render/texture.h"

namespace lumidell::platform {

class IRenderer;

struct Sprite {
  TextureId texture;
  TextureRegion region;
  std::string name;
  // The decoded picture, kept beside the texture so that hit tests can read a pixel's alpha
  // (the renderer's textures cannot be read back). Null for sprites made from a bare texture.
  std::shared_ptr<const PixelImage> pixels;

  Vec2 size() const { return {region.width, region.height}; }
  bool operator==(const Sprite&) const = default;
};

// A sprite of a whole PNG picture, keeping its pixels. Bad bytes give an error (logged), never a crash.
Result<Sprite> LoadSprite(IRenderer& renderer, std::string_view pngBytes, std::string name = {});

}  // namespace lumidell::platform
