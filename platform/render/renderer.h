#pragma once
// The one drawing interface of the game. Everything is drawn in canvas units on the portrait
// reference canvas (see canvas_viewport.h: origin bottom-left, y upwards); each back-end maps
// that onto its output. Calls between BeginFrame and Present make one frame, drawn in call order
// (later calls cover earlier ones).
//
// Back-ends: an SDL window, the same SDL software renderer drawing off-screen (screenshots
// without a display), and a null renderer that only records the calls (logic tests). Failures
// (a bad PNG, a missing font) come back as errors and are logged; a draw call with an unknown
// texture draws nothing.

#include <optional>
#include <span>
#include <string_view>

#include "platform/base/result.h"
#include "platform/engine/geometry.h"
#include "platform/render/canvas_viewport.h"
#include "platform/render/color.h"
#include "platform/render/font_metrics.h"
#include "platform/render/pixel_image.h"
#include "platform/render/texture.h"

namespace lumidell::platform {

struct DrawStyle {
  // The grey look of disabled or locked things: colours and texture pixels desaturated.
  bool grey = false;
  bool operator==(const DrawStyle&) const = default;
};

struct Vertex {
  Vec2 position;  // canvas units
  Color color;
  Vec2 uv;  // 0..1 across the texture, v downwards
};

// One line of text in one face and one colour, as text layout has split it.
struct TextRun {
  FontFace face = FontFace::Text;
  double size = 32.0;   // canvas units
  Vec2 baselineOrigin;  // where the pen starts, on the baseline
  std::u32string_view text;
  Color color;
  DrawStyle style;
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  virtual CanvasViewport viewport() const = 0;
  virtual const IFontMetrics& fonts() const = 0;

  // Clears the output: the canvas area to `background`, the bars around it to black.
  virtual void BeginFrame(Color background) = 0;
  // A radius above zero rounds the corners (held to half the shorter side).
  virtual void FillRect(const Rect& rect, Color color, double cornerRadius = 0.0, const DrawStyle& style = {}) = 0;
  // `source` in texture pixels; the texture's colours are multiplied by `tint`.
  virtual void DrawTexture(TextureId texture, const TextureRegion& source, const Rect& destination, Color tint,
                           const DrawStyle& style = {}) = 0;
  // Triangles (three indices each); an empty texture id fills with the vertex colours alone.
  virtual void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            const DrawStyle& style = {}) = 0;
  // Code points the face lacks are skipped. Emoji keep their own colours: only the alpha of
  // `color` applies to them.
  virtual void DrawTextRun(const TextRun& run) = 0;
  // Clips later drawing to `rect` within the clip already in force, until the matching PopClip.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
  virtual void Present() = 0;

  // The output as drawn so far this frame (call it before Present).
  virtual Result<PixelImage> Capture() = 0;

  virtual Result<TextureId> CreateTextureFromPng(std::string_view pngBytes) = 0;
  // Decodes a PNG without making a texture (for callers that keep the pixels, such as hit tests).
  virtual Result<PixelImage> DecodePicture(std::string_view pngBytes) = 0;
  virtual Result<TextureId> CreateTexture(const PixelImage& image) = 0;
  // The picture of one emoji (a code point or a sequence, UTF-8), cropped to its drawn pixels.
  // Made once per text and kept.
  virtual Result<TextureId> EmojiTexture(std::string_view emoji) = 0;
  virtual std::optional<TextureSize> SizeOf(TextureId texture) const = 0;
  virtual void DestroyTexture(TextureId texture) = 0;

  // The output's size in pixels from the next frame on (a window's drawing area, an off-screen
  // picture's size); the canvas is letterboxed into it. Fails on a renderer of fixed size.
  virtual Status SetOutputSize(int width, int height) {
    (void)width;
    (void)height;
    return Error{"this output cannot change its size", ErrorKind::Invalid};
  }
};

}  // namespace lumidell::platform
