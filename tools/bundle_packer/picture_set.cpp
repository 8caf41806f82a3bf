/*
 * Finds an emoji's picture in a folder of WebP files and returns it as cropped RGBA. The emoji's
 * UTF-8 text is split into code points, from which a short list of candidate file names is built;
 * the first name that exists as a file is decoded, cropped and remembered. An emoji without a file
 * is a normal, remembered answer, while an unreadable, undecodable or blank file is an error.
 */
#include "tools/bundle_packer/picture_set.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/file_io.h"

namespace lumidell::packer {
namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. The fixed tail is appended to
// LUMIDELL_PICTURE_SET_DIR too, so that variable names the install root and not the folder of
// pictures. With none of the three variables set, the path is relative to the working directory.
fs::path DefaultPictureSetFolder() {
  fs::path base;
  if (const char* own = std::getenv("LUMIDELL_PICTURE_SET_DIR"); own && *own) {
    base = own;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
    base = fs::path(cache) / "lumidell" / "fluent-emoji-3d";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".cache" / "lumidell" / "fluent-emoji-3d";
  }
  return base / "node_modules" / "@lobehub" / "fluent-emoji-3d" / "assets";
}

namespace {

// Decodes UTF-8: the lead byte's high bits give the length, and following bytes add six bits
// apiece. The bytes F0 9F 9B 8B become 1F6CB. A bad lead byte or a sequence cut short by the end
// discards the whole text, and the caller then gets no names.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return {};
    char32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += length;
  }
  return out;
}

// Code points are padded to at least four hex digits, so A9 is written "00a9.webp".
std::string FileName(const std::vector<char32_t>& points) {
  std::string name;
  for (char32_t cp : points) {
    char part[16];
    std::snprintf(part, sizeof part, "%s%04x", name.empty() ? "" : "-", static_cast<unsigned>(cp));
    name += part;
  }
  return name + ".webp";
}

}  // namespace

std::vector<std::string> PictureFileNames(const std::string& emoji) {
  const std::vector<char32_t> points = CodePoints(emoji);
  if (points.empty()) return {};
  std::vector<char32_t> bare;
  for (char32_t cp : points) {
    if (cp != 0xFE0F) bare.push_back(cp);
  }
  std::vector<char32_t> qualified = bare;
  qualified.insert(qualified.begin() + 1, 0xFE0F);
  std::vector<std::string> names;
  for (const auto& candidate : {points, bare, qualified}) {
    const std::string name = FileName(candidate);
    // Candidates often coincide: for 1F6CB FE0F the qualified form equals the text as written,
    // which leaves two names. The order of first appearance is kept, since the lookup takes the
    // first file it finds.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// The header is read first to size the buffer, and the limit of 4096 a side keeps that buffer to
// at most 64 MiB. Rows are packed without padding, hence the stride of width * 4.
platform::Result<platform::PixelImage> DecodeWebp(const std::string& bytes) {
  int width = 0, height = 0;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!WebPGetInfo(data, bytes.size(), &width, &height) || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
    return platform::Error{"not a WebP picture"};
  }
  platform::PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  if (!WebPDecodeRGBAInto(data, bytes.size(), image.rgba.data(), image.rgba.size(), width * 4)) {
    return platform::Error{"the WebP picture cannot be decoded"};
  }
  return image;
}

platform::PixelImage CropToDrawn(const platform::PixelImage& picture) {
  // The bounds start inside out, so the first drawn pixel sets all four, and right staying at -1
  // means that none was found. Both ends are inclusive: columns 3 to 10 make a width of 8.
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.PixelAt(x, y)[3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  platform::PixelImage out;
  out.width = right - left + 1;
  out.height = bottom - top + 1;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    // Rows are copied one at a time because the source rows may be wider than the cropped ones.
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4, picture.PixelAt(left, top + y),
                static_cast<std::size_t>(out.width) * 4);
  }
  return out;
}

// Checks just that the folder exists and is not empty; individual files are looked at when a
// picture is asked for.
platform::Result<PictureSet> PictureSet::Open(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec) || fs::is_empty(folder, ec)) {
    return platform::Error{"the 3D picture set is not at " + folder.string() +
                           ": run scripts/install-deps.sh (or pass --pictures DIR)"};
  }
  PictureSet set;
  set.folder_ = folder;
  return set;
}

platform::Result<std::optional<platform::PixelImage>> PictureSet::Picture(const std::string& emoji) {
  // The stored value may be an empty optional, so an emoji already known to be missing is not
  // searched for again.
  if (auto found = decoded_.find(emoji); found != decoded_.end()) return found->second;
  std::optional<platform::PixelImage> picture;
  for (const std::string& name : PictureFileNames(emoji)) {
    const fs::path path = folder_ / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes) return platform::Error{"cannot read " + path.string()};
    auto decoded = DecodeWebp(*bytes);
    if (!decoded) return platform::Error{path.string() + ": " + decoded.message()};
    picture = CropToDrawn(*decoded);
    if (picture->empty()) return platform::Error{path.string() + " is blank"};
    break;
  }
  // Reached with a picture or with none, but not after an error, so a failed emoji is tried afresh
  // on the next call.
  decoded_.emplace(emoji, picture);
  return picture;
}

}  // namespace lumidell::packer
