#pragma once
// Emoji pictures from the colour-emoji font, cropped to their drawn pixels.

#include <map>
#include <memory>
#include <string>

#include "platform/base/result.h"
#include "platform/render/pixel_image.h"

namespace lumidell::packer {

class EmojiFont {
 public:
  static platform::Result<std::unique_ptr<EmojiFont>> Open(const std::string& path);
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  // Drawn once per emoji and kept.
  platform::Result<platform::PixelImage> Picture(const std::string& emoji);

 private:
  explicit EmojiFont(void* font) : font_(font) {}
  void* font_;
  std::map<std::string, platform::PixelImage> drawn_;
};

}  // namespace lumidell::packer
