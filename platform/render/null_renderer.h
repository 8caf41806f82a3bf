#pragma once
// A renderer that draws nothing and writes down what it was asked to draw, for logic tests: the
// calls of the current frame in order, and counts. Textures get ids and sizes like real ones
// (PNGs are decoded, so a bad file fails here too); emoji pictures are 136 x 128 pixels, the
// size the colour-emoji font gives.

#include <map>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace lumidell::platform {

enum class DrawKind { FillRect, Texture, Geometry, Text, PushClip, PopClip };

struct RecordedDraw {
  DrawKind kind;
  Rect rect;  // the rectangle drawn or clipped to; the bounds of geometry; the start of text
  Color color;
  TextureId texture;
  std::u32string text;  // text runs only
  FontFace face = FontFace::Text;
  DrawStyle style;
  int vertexCount = 0;   // geometry only
  TextureRegion source;  // textures only
};

class NullRenderer final : public IRenderer {
 public:
  explicit NullRenderer(Vec2 screenPixels = kReferenceCanvasSize);

  CanvasViewport viewport() const override { return viewport_; }
  void SetScreenSize(Vec2 screenPixels) { viewport_ = CanvasViewport(screenPixels); }
  Status SetOutputSize(int width, int height) override {
    if (width <= 0 || height <= 0) return Error{"an output needs a size above zero", ErrorKind::Invalid};
    SetScreenSize({static_cast<double>(width), static_cast<double>(height)});
    return {};
  }
  const IFontMetrics& fonts() const override { return fonts_; }

  void BeginFrame(Color background) override;
  void FillRect(const Rect& rect, Color color, double cornerRadius, const DrawStyle& style) override;
  void DrawTexture(TextureId texture, const TextureRegion& source, const Rect& destination, Color tint,
                   const DrawStyle& style) override;
  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                    const DrawStyle& style) override;
  void DrawTextRun(const TextRun& run) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Present() override { ++framesPresented_; }
  // An empty picture of the screen's size: the null renderer has no pixels to give.
  Result<PixelImage> Capture() override;

  Result<TextureId> CreateTextureFromPng(std::string_view pngBytes) override;
  Result<PixelImage> DecodePicture(std::string_view pngBytes) override;
  Result<TextureId> CreateTexture(const PixelImage& image) override;
  Result<TextureId> EmojiTexture(std::string_view emoji) override;
  std::optional<TextureSize> SizeOf(TextureId texture) const override;
  void DestroyTexture(TextureId texture) override;

  // Since the last BeginFrame.
  const std::vector<RecordedDraw>& calls() const { return calls_; }
  // Draw calls (not clips) since the last BeginFrame.
  int drawCallCount() const { return drawCalls_; }
  int framesPresented() const { return framesPresented_; }
  int clipDepth() const { return clipDepth_; }
  // The emoji text a texture was made from, or "" for other textures.
  std::string EmojiOf(TextureId texture) const;

 private:
  TextureId Add(TextureSize size);

  CanvasViewport viewport_;
  FixedFontMetrics fonts_;
  std::vector<RecordedDraw> calls_;
  int drawCalls_ = 0;
  int framesPresented_ = 0;
  int clipDepth_ = 0;
  std::uint32_t lastId_ = 0;
  std::map<std::uint32_t, TextureSize> textures_;
  std::map<std::string, TextureId, std::less<>> emoji_;
};

}  // namespace lumidell::platform
