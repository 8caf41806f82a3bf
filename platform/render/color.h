#pragma once
// Colours as the UI works with them: four channels from 0 to 1, not premultiplied.

#include <algorithm>
#include <cstdint>

namespace lumidell::platform {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  // From 8-bit channels, as colours are written in layouts (0xRRGGBB).
  static constexpr Color FromRgb(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
  }

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Channel by channel, as tints and group alphas combine.
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The grey look: the colour's luminance in every channel, alpha kept.
inline Color Desaturate(Color c) {
  const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {y, y, y, c.a};
}

// 0..255, rounded; out-of-range channels are held at the ends.
inline std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace lumidell::platform
