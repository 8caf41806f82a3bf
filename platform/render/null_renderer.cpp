/*
 * Turns each drawing call into one RecordedDraw in calls_, leaving out the corner radius, the
 * indices and the background colour. BeginFrame empties that record, while textures, emoji and ids
 * carry over from frame to frame. A texture is just a size filed under an id: the creating methods
 * all end in Add, and SizeOf and DestroyTexture work on the same map. Clips are recorded too, and
 * counted in clipDepth_ so that unbalanced pushes and pops show up in the log.
 */
#include "platform/render/null_renderer.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/render/png.h"

namespace lumidell::platform {

NullRenderer::NullRenderer(Vec2 screenPixels) : viewport_(screenPixels) {}

void NullRenderer::BeginFrame(Color) {
  calls_.clear();
  drawCalls_ = 0;
  // Clips left over from the frame before are reported and then dropped, so one missing PopClip
  // does not upset the next frame's count.
  if (clipDepth_ != 0) Log::Warning("A frame began with " + std::to_string(clipDepth_) + " clips still pushed");
  clipDepth_ = 0;
}

void NullRenderer::FillRect(const Rect& rect, Color color, double, const DrawStyle& style) {
  calls_.push_back({DrawKind::FillRect, rect, color, {}, {}, FontFace::Text, style});
  ++drawCalls_;
}

void NullRenderer::DrawTexture(TextureId texture, const TextureRegion& source, const Rect& destination, Color tint,
                               const DrawStyle& style) {
  RecordedDraw call{DrawKind::Texture, destination, tint, texture, {}, FontFace::Text, style};
  // Set by name because vertexCount stands between style and source in the struct's initialiser
  // order.
  call.source = source;
  calls_.push_back(std::move(call));
  ++drawCalls_;
}

void NullRenderer::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int>,
                                const DrawStyle& style) {
  Rect bounds;
  // Keeps vertices[0] from being read in an empty span. Corners (10, 20), (50, 20) and (30, 80)
  // give the bounds {10, 20, 40, 60}.
  if (!vertices.empty()) {
    double minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (const Vertex& v : vertices) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxY = std::max(maxY, v.position.y);
    }
    bounds = {minX, minY, maxX - minX, maxY - minY};
  }
  // Only the first vertex's colour is kept, so a gradient cannot be told from the record.
  RecordedDraw call{DrawKind::Geometry, bounds, vertices.empty() ? Color{} : vertices[0].color, texture, {},
                    FontFace::Text,     style};
  call.vertexCount = static_cast<int>(vertices.size());
  calls_.push_back(std::move(call));
  ++drawCalls_;
}

void NullRenderer::DrawTextRun(const TextRun& run) {
  // The run's text is a view, so it is copied to outlive the call. Nothing is measured: the width
  // is 0 and the height is the font size.
  calls_.push_back({DrawKind::Text,
                    {run.baselineOrigin.x, run.baselineOrigin.y, 0.0, run.size},
                    run.color,
                    {},
                    std::u32string(run.text),
                    run.face,
                    run.style});
  ++drawCalls_;
}

void NullRenderer::PushClip(const Rect& rect) {
  calls_.push_back({DrawKind::PushClip, rect, {}, {}, {}, FontFace::Text, {}});
  ++clipDepth_;
}

void NullRenderer::PopClip() {
  // Returning here keeps clipDepth_ from going below zero and leaves the stray pop out of the
  // record.
  if (clipDepth_ == 0) {
    Log::Warning("PopClip without a clip pushed");
    return;
  }
  calls_.push_back({DrawKind::PopClip, {}, {}, {}, {}, FontFace::Text, {}});
  --clipDepth_;
}

Result<PixelImage> NullRenderer::Capture() {
  PixelImage image;
  image.width = static_cast<int>(viewport_.screenSize().x);
  image.height = static_cast<int>(viewport_.screenSize().y);
  image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
  return image;
}

TextureId NullRenderer::Add(TextureSize size) {
  // The first id is 1, and destroying a texture does not give its number back.
  const TextureId id{++lastId_};
  textures_[id.value] = size;
  return id;
}

Result<TextureId> NullRenderer::CreateTextureFromPng(std::string_view pngBytes) {
  // Decoded in full only to learn the size and to fail on bad data; the pixels are then dropped.
  auto image = DecodePng(pngBytes);
  if (!image) return image.error();
  return Add({image->width, image->height});
}

Result<PixelImage> NullRenderer::DecodePicture(std::string_view pngBytes) { return DecodePng(pngBytes); }

Result<TextureId> NullRenderer::CreateTexture(const PixelImage& image) {
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    Log::Error("Cannot make a texture from a picture of " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " pixels and " + std::to_string(image.rgba.size()) + " bytes");
    return Error{"bad picture for a texture"};
  }
  return Add({image.width, image.height});
}

Result<TextureId> NullRenderer::EmojiTexture(std::string_view emoji) {
  if (emoji.empty()) {
    Log::Error("Cannot make an emoji picture of an empty text");
    return Error{"empty emoji"};
  }
  // The same text gives the same id until that texture is destroyed. The map's transparent
  // comparison lets the view be looked up without building a string.
  if (auto it = emoji_.find(emoji); it != emoji_.end()) return it->second;
  const TextureId id = Add({136, 128});
  emoji_.emplace(std::string(emoji), id);
  return id;
}

std::optional<TextureSize> NullRenderer::SizeOf(TextureId texture) const {
  auto it = textures_.find(texture.value);
  if (it == textures_.end()) return std::nullopt;
  return it->second;
}

void NullRenderer::DestroyTexture(TextureId texture) {
  textures_.erase(texture.value);
  // The emoji entry must go as well, or EmojiTexture would keep returning an id that SizeOf no
  // longer knows.
  std::erase_if(emoji_, [&](const auto& entry) { return entry.second == texture; });
}

std::string NullRenderer::EmojiOf(TextureId texture) const {
  for (const auto& [text, id] : emoji_) {
    if (id == texture) return text;
  }
  return {};
}

}  // namespace lumidell::platform
