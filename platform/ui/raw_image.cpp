/*
 * Draws a texture, or the fraction of it given by uvRect_, using the pixel size the renderer
 * reports.
 */
#include "platform/ui/raw_image.h"

#include "platform/engine/game_object.h"

namespace lumidell::platform {

void RawImage::SetNativeSize() {
  IRenderer* renderer = WorldRenderer();
  if (!renderer) return;
  if (auto size = renderer->SizeOf(texture_)) {
    gameObject().SetSizeDelta({size->width * uvRect_.width, size->height * uvRect_.height});
  }
}

void RawImage::Draw(const GraphicDrawContext& context) {
  const Color color = DrawColor(context);
  if (color.a <= 0.0f || !texture_) return;
  const auto size = context.renderer.SizeOf(texture_);
  if (!size) return;
  // Fractions become texture pixels: for a 200 by 100 texture, a uvRect_ of {0.5, 0, 0.5, 1} gives
  // the region {100, 0, 100, 100}.
  const TextureRegion region{uvRect_.x * size->width, uvRect_.y * size->height, uvRect_.width * size->width,
                             uvRect_.height * size->height};
  context.renderer.DrawTexture(texture_, region, gameObject().WorldRect(), color, Style());
}

}  // namespace lumidell::platform
