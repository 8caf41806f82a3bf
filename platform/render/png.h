#pragma once
// PNG files in and out. Input is treated as hostile: the header is checked (signature, size
// limits) before anything is decoded, so a damaged or oversized file is an error, not a crash
// or a huge allocation.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/render/pixel_image.h"

namespace lumidell::platform {

// Larger pictures are refused (the game's art is far smaller).
inline constexpr int kMaxPngSide = 8192;
inline constexpr long long kMaxPngPixels = 4096LL * 4096LL;

struct PngHeader {
  int width = 0;
  int height = 0;
};

// Reads the size from the header without decoding.
Result<PngHeader> ReadPngHeader(std::string_view bytes);
Result<PixelImage> DecodePng(std::string_view bytes);
// The same pixels always give the same bytes.
Result<std::string> EncodePng(const PixelImage& image);
// Encodes and writes through the atomic file writer.
Status SavePng(const PixelImage& image, const std::filesystem::path& path);

}  // namespace lumidell::platform
