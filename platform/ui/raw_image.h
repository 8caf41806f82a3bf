#pragma once
// A texture shown whole (or the part uvRect picks, in 0..1 of the texture, v downwards) in the
// object's rect: captured screens and pictures made at run time.

#include "platform/ui/graphic.h"

namespace lumidell::platform {

class RawImage final : public Graphic {
 public:
  TextureId texture() const { return texture_; }
  void SetTexture(TextureId texture) { texture_ = texture; }
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect rect) { uvRect_ = rect; }

  // Sizes the object to the shown part's pixels; nothing without a renderer that knows the texture.
  void SetNativeSize();
  void Draw(const GraphicDrawContext& context) override;

 private:
  TextureId texture_;
  Rect uvRect_{0.0, 0.0, 1.0, 1.0};
};

}  // namespace lumidell::platform
