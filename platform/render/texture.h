#pragma once
// Textures belong to the renderer that made them and live as long as it does, unless destroyed
// on purpose. Game code holds only the id: drawing with an id the renderer no longer knows draws
// nothing, so a sprite that outlives its texture is harmless.

#include <cstdint>

namespace lumidell::platform {

struct TextureId {
  std::uint32_t value = 0;

  explicit operator bool() const { return value != 0; }
  bool operator==(const TextureId&) const = default;
};

struct TextureSize {
  int width = 0;
  int height = 0;
  bool operator==(const TextureSize&) const = default;
};

// A part of a texture in its pixels: x to the right, y downwards from the top-left corner.
struct TextureRegion {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  bool operator==(const TextureRegion&) const = default;
};

}  // namespace lumidell::platform
