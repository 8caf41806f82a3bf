/*
 * Shows a picture as its sprite when it has one, otherwise as its emoji.
 */
#include "core/app/icon_sprite.h"

#include "platform/ui/image.h"

namespace lumidell {

void IconSprite::ShowIn(platform::Image& image) const {
  if (sprite) {
    image.SetSprite(sprite);
  } else {
    image.SetEmoji(emoji);
  }
}

}  // namespace lumidell
