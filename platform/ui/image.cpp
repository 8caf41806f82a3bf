/*
 * Draws a picture or a plain coloured rectangle in the object's rect and decides which points of
 * it take the pointer. The setters let a sprite and an emoji replace each other, so at most one is
 * held. Draw resolves the picture to a texture and region, fits the proportions, cuts a linear
 * fill, and then picks a path: one rectangle call when the object is upright and unmirrored,
 * triangles otherwise. The fit must come before the cut, because the fill is a share of the fitted
 * picture.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image_mesh.h"

namespace lumidell::platform {

namespace {

// Corners of a rect of the object's space in world space, counter-clockwise from lower-left.
std::vector<Vec2> WorldCorners(const GameObject& go, const Rect& r) {
  return {go.TransformPoint({r.x, r.y, 0.0}).xy(), go.TransformPoint({r.xMax(), r.y, 0.0}).xy(),
          go.TransformPoint({r.xMax(), r.yMax(), 0.0}).xy(), go.TransformPoint({r.x, r.yMax(), 0.0}).xy()};
}

// Needs at least one point, as the first one seeds the limits.
Rect Bounds(const std::vector<Vec2>& points) {
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Vec2& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

void Image::SetSprite(std::optional<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // Clearing the emoji does not reset the sprite, since SetEmoji drops it only for a non-empty
  // one. Setting no sprite leaves an emoji in place.
  if (sprite_) SetEmoji({});
}

void Image::SetEmoji(std::string emoji) {
  if (emoji == emoji_) return;
  emoji_ = std::move(emoji);
  // The remembered failure belonged to the previous emoji; kept, it would stop the renderer from
  // being asked for the new one.
  emojiFailedOn_ = nullptr;
  if (!emoji_.empty()) sprite_.reset();
}

// NaN is tested first because its comparisons are all false and clamp would pass it through.
void Image::SetFillAmount(double amount) { fillAmount_ = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0); }

std::optional<Image::Picture> Image::ResolvePicture(IRenderer& renderer) {
  if (sprite_) {
    const auto size = renderer.SizeOf(sprite_->texture);
    if (!size) return std::nullopt;
    return Picture{sprite_->texture, sprite_->region, *size};
  }
  if (emoji_.empty()) return std::nullopt;
  // The renderer keeps one texture per emoji; asking each time stays right if the renderer is
  // replaced. Only a failure is remembered, so it is logged once and not every frame.
  if (emojiFailedOn_ == &renderer) return std::nullopt;
  auto texture = renderer.EmojiTexture(emoji_);
  const auto size = texture ? renderer.SizeOf(*texture) : std::nullopt;
  if (!size) {
    emojiFailedOn_ = &renderer;
    return std::nullopt;
  }
  return Picture{*texture, {0.0, 0.0, double(size->width), double(size->height)}, *size};
}

std::optional<Vec2> Image::pictureSize() const {
  // A sprite knows its size without a renderer. An emoji's size comes from its texture, and here
  // every call asks for it, whatever failure drawing has recorded.
  if (sprite_) return sprite_->size();
  if (emoji_.empty()) return std::nullopt;
  IRenderer* renderer = WorldRenderer();
  if (!renderer) return std::nullopt;
  auto texture = renderer->EmojiTexture(emoji_);
  if (!texture) return std::nullopt;
  const auto size = renderer->SizeOf(*texture);
  if (!size) return std::nullopt;
  return Vec2{double(size->width), double(size->height)};
}

void Image::SetNativeSize() {
  if (auto size = pictureSize()) gameObject().SetSizeDelta(*size);
}

bool Image::ContainsWorldPoint(Vec2 point) const {
  // The rect test comes first, so the pixel lookup below runs only for points inside it.
  if (!Graphic::ContainsWorldPoint(point)) return false;
  if (alphaHitTestMinimumThreshold_ <= 0.0 || !sprite_ || !sprite_->pixels || sprite_->pixels->empty()) return true;
  const GameObject& go = gameObject();
  const TextureRegion& region = sprite_->region;
  if (region.width <= 0.0 || region.height <= 0.0) return false;
  Rect local = go.rect();
  // The same fit as in Draw, so that the pixel tested is the one shown there. Points in the empty
  // margins beside the fitted picture miss.
  if (preserveAspect_) local = image_mesh::FitAspect(local, region.width / region.height);
  const Vec2 p = go.InverseTransformPoint({point.x, point.y, 0.0}).xy();
  if (local.width <= 0.0 || local.height <= 0.0 || !local.Contains(p)) return false;
  // Texture rows run from the top, local y upwards.
  const PixelImage& pixels = *sprite_->pixels;
  const double u = (p.x - local.x) / local.width;
  const double v = (local.yMax() - p.y) / local.height;
  // A u of exactly 1 lands one past the last column: in a 64-pixel-wide region starting at 0 it
  // gives 64, held to 63.
  const int x = std::clamp(static_cast<int>(region.x + u * region.width), 0, pixels.width - 1);
  const int y = std::clamp(static_cast<int>(region.y + v * region.height), 0, pixels.height - 1);
  // Alpha is a byte: with a threshold of 0.5, 128 (about 0.502) hits and 127 (about 0.498) does
  // not.
  return pixels.PixelAt(x, y)[3] / 255.0 >= alphaHitTestMinimumThreshold_;
}

void Image::Draw(const GraphicDrawContext& context) {
  const Color color = DrawColor(context);
  if (color.a <= 0.0f) return;
  const GameObject& go = gameObject();
  Rect local = go.rect();
  if (local.width <= 0.0 || local.height <= 0.0) return;

  IRenderer& renderer = context.renderer;
  const std::optional<Picture> picture = ResolvePicture(renderer);
  // A picture that cannot be shown (its texture gone, an emoji the font lacks) shows nothing
  // rather than a rectangle of its tint.
  if (hasPicture() && !picture) return;
  // The plain rectangle gets a unit region, so the fill and vertex code below needs no separate
  // case.
  TextureRegion region = picture ? picture->region : TextureRegion{0.0, 0.0, 1.0, 1.0};
  if (picture && preserveAspect_ && region.height > 0.0)
    local = image_mesh::FitAspect(local, region.width / region.height);

  const bool filled = type_ == ImageType::Filled;
  if (filled && fillAmount_ <= 0.0) return;
  // A full radial fill is the whole rectangle, so it can take the cheaper path.
  const bool radial = filled && fillMethod_ == FillMethod::Radial360 && fillAmount_ < 1.0;
  if (filled && !radial && fillAmount_ < 1.0) {
    const auto part =
        image_mesh::LinearFill(local, region, fillMethod_ == FillMethod::Horizontal, fillOrigin_, fillAmount_);
    local = part.rect;
    region = part.region;
  }

  const Vec3 scale = go.lossyScale();
  // Only without turning or mirroring do the bounds of the four corners equal the shape itself; a
  // turned rect would be drawn too large.
  const bool axisAligned = go.rotation() == 0.0 && scale.x > 0.0 && scale.y > 0.0;
  if (!radial && axisAligned) {
    const Rect world = Bounds(WorldCorners(go, local));
    if (picture) {
      renderer.DrawTexture(picture->texture, region, world, color, Style());
    } else {
      // The smaller scale keeps corners round under uneven scaling: radius 8 at scale 2 by 1.5
      // becomes 12.
      renderer.FillRect(world, color, cornerRadius_ * std::min(scale.x, scale.y), Style());
    }
    return;
  }

  // Turned, mirrored or radially filled: triangles in world space.
  std::vector<Vec2> outline;
  std::vector<int> indices;
  if (radial) {
    outline = image_mesh::RadialFan(local, fillOrigin_, fillAmount_, fillClockwise_);
    // Point 0 is the centre and each triangle joins it to two neighbours on the boundary. Four
    // boundary points give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  } else {
    outline = {{local.x, local.y}, {local.xMax(), local.y}, {local.xMax(), local.yMax()}, {local.x, local.yMax()}};
    indices = {0, 1, 2, 0, 2, 3};
  }
  if (indices.empty()) return;
  // At least 1, so the divisions below cannot be by zero.
  const double texW = picture ? std::max(1, picture->textureSize.width) : 1.0;
  const double texH = picture ? std::max(1, picture->textureSize.height) : 1.0;
  std::vector<Vertex> vertices;
  vertices.reserve(outline.size());
  for (const Vec2& p : outline) {
    const double fx = (p.x - local.x) / local.width;
    const double fy = (p.y - local.y) / local.height;
    // Turns texture pixels into 0..1 coordinates: halfway across a region at x 64, 128 wide, in a
    // 256-wide texture is (64 + 64) / 256 = 0.5. The vertical share is flipped because texture
    // rows run downwards while local y runs up.
    const Vec2 uv{(region.x + fx * region.width) / texW, (region.y + (1.0 - fy) * region.height) / texH};
    vertices.push_back({go.TransformPoint({p.x, p.y, 0.0}).xy(), color, uv});
  }
  renderer.DrawGeometry(picture ? picture->texture : TextureId{}, vertices, indices, Style());
}

}  // namespace lumidell::platform
