#pragma once
// A picture the resource catalogue answers: a sprite out of a loaded bundle, or, while the item
// pictures come from the icon table, one emoji with the background tint the table gives it.

#include <optional>
#include <string>

#include "platform/render/color.h"
#include "platform/ui/sprite.h"

namespace lumidell {

namespace platform {
class Image;
}

struct IconSprite {
  std::string name;
  std::optional<platform::Sprite> sprite;
  std::string emoji;
  // For the widget behind the picture; the picture itself keeps its own colours.
  platform::Color tint = platform::Color::White();

  bool operator==(const IconSprite&) const = default;

  // Puts the picture (sprite, else emoji) into `image`; its colour is left alone.
  void ShowIn(platform::Image& image) const;
};

}  // namespace lumidell
