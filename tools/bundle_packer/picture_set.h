#pragma once
// The 3D picture set the item and furniture pictures come from: one WebP picture per emoji,
// named by its code points ("1f6cb-fe0f.webp"). Pictures are cropped to their drawn pixels, like
// the colour font's.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/render/pixel_image.h"

namespace lumidell::packer {

// Where scripts/install-deps.sh puts the set's pictures: LUMIDELL_PICTURE_SET_DIR, else the
// user's cache folder.
std::filesystem::path DefaultPictureSetFolder();

// The file names an emoji may have in the set, best first: as written, without its variation
// selectors, and with one after the first code point.
std::vector<std::string> PictureFileNames(const std::string& emoji);

platform::Result<platform::PixelImage> DecodeWebp(const std::string& bytes);

class PictureSet {
 public:
  // Fails when the folder holds no pictures.
  static platform::Result<PictureSet> Open(const std::filesystem::path& folder);

  // The emoji's picture, or nothing when the set has none. Decoded once and kept.
  platform::Result<std::optional<platform::PixelImage>> Picture(const std::string& emoji);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::optional<platform::PixelImage>> decoded_;
};

// The picture cropped to its pixels with any opacity; empty when it has none.
platform::PixelImage CropToDrawn(const platform::PixelImage& picture);

}  // namespace lumidell::packer
