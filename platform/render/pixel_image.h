#pragma once
// A picture in memory: what a screen capture gives and what a PNG decodes to. Rows run from the
// top, four bytes per pixel in the order R, G, B, A, no padding.

#include <cstdint>
#include <vector>

namespace lumidell::platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // Bounds are the caller's to check.
  const std::uint8_t* PixelAt(int x, int y) const {
    return rgba.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  bool operator==(const PixelImage&) const = default;
};

}  // namespace lumidell::platform
