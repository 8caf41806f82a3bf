#pragma once
// A picture in the object's rect: a sprite (from PNG bytes), a colour-emoji glyph, or, with
// neither, a plain rectangle of its colour with optionally rounded corners. The picture's
// colours are multiplied by the colour. A filled image shows only the part given by fillAmount,
// growing from its fill origin.

#include <optional>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace lumidell::platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins, by method: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left.
namespace fill_origin {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kBottom = 0;
inline constexpr int kTop = 1;
inline constexpr int kRadialBottom = 0;
inline constexpr int kRadialRight = 1;
inline constexpr int kRadialTop = 2;
inline constexpr int kRadialLeft = 3;
}  // namespace fill_origin

class Image : public Graphic {
 public:
  const std::optional<Sprite>& sprite() const { return sprite_; }
  // Replaces an emoji picture.
  void SetSprite(std::optional<Sprite> sprite);
  const std::string& emoji() const { return emoji_; }
  // One emoji (a code point or a sequence, UTF-8); replaces a sprite. "" shows no picture.
  void SetEmoji(std::string emoji);
  bool hasPicture() const { return sprite_.has_value() || !emoji_.empty(); }

  // For the plain rectangle, in canvas units (scaled with the object).
  double cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(double radius) { cornerRadius_ = radius < 0.0 ? 0.0 : radius; }
  // Keeps the picture's proportions inside the rect, centred.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  ImageType type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  // Held to 0..1; a NaN counts as 0.
  double fillAmount() const { return fillAmount_; }
  void SetFillAmount(double amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value) { fillClockwise_ = value; }

  // Taps on sprite pixels whose alpha (0..1) is below this do not hit the image; 0 hits the
  // whole rect. Only sprites that kept their pixels can be tested; others hit their whole rect.
  double alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
  void SetAlphaHitTestMinimumThreshold(double threshold) { alphaHitTestMinimumThreshold_ = threshold; }

  // Sizes the object to its picture's pixels. Without a picture (or without a renderer for an
  // emoji) nothing changes.
  void SetNativeSize();
  // The picture's size in pixels, if it has one.
  std::optional<Vec2> pictureSize() const;

  bool ContainsWorldPoint(Vec2 point) const override;
  void Draw(const GraphicDrawContext& context) override;

 private:
  struct Picture {
    TextureId texture;
    TextureRegion region;
    TextureSize textureSize;
  };
  std::optional<Picture> ResolvePicture(IRenderer& renderer);

  std::optional<Sprite> sprite_;
  std::string emoji_;
  // The renderer that could not make the emoji picture, so it is not asked every frame.
  const IRenderer* emojiFailedOn_ = nullptr;
  double cornerRadius_ = 0.0;
  bool preserveAspect_ = false;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  double fillAmount_ = 1.0;
  bool fillClockwise_ = true;
  double alphaHitTestMinimumThreshold_ = 0.0;
};

}  // namespace lumidell::platform
