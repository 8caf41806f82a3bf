/*
 * Decodes PNG bytes, uploads them as a texture and returns a sprite covering all of it; the first
 * step to fail ends the load with an error.
 */
#include "platform/ui/sprite.h"

#include "platform/render/renderer.h"

namespace lumidell::platform {

Result<Sprite> LoadSprite(IRenderer& renderer, std::string_view pngBytes, std::string name) {
  auto decoded = renderer.DecodePicture(pngBytes);
  if (!decoded) return decoded.error();
  auto texture = renderer.CreateTexture(*decoded);
  if (!texture) return texture.error();
  const auto size = renderer.SizeOf(*texture);
  if (!size) return Error{"the new texture has no size"};
  // The decoded picture is moved out last, because CreateTexture above still reads it.
  return Sprite{*texture,
                {0.0, 0.0, static_cast<double>(size->width), static_cast<double>(size->height)},
                std::move(name),
                std::make_shared<const PixelImage>(std::move(decoded).value())};
}

}  // namespace lumidell::platform
