#pragma once
// The base of everything the UI draws (images, raw images, texts). A graphic is drawn when it is
// active and enabled below an enabled Canvas; it catches the pointer where its rect is, when
// raycastTarget is on.

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/render/color.h"
#include "platform/render/renderer.h"

namespace lumidell::platform {

class IFontMetrics;

// The look a graphic is drawn with: its own, or desaturated (locked or unavailable things).
enum class UiMaterial { Default, Grey };

struct GraphicDrawContext {
  IRenderer& renderer;
  float groupAlpha = 1.0f;  // the product of the canvas groups above
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  UiMaterial material() const { return material_; }
  void SetMaterial(UiMaterial material) { material_ = material; }
  // Multiplies into the colour; buttons and toggles set it for their pressed and disabled looks.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // Inside the object's rect, turned and scaled with it.
  virtual bool ContainsWorldPoint(Vec2 point) const;
  virtual void Draw(const GraphicDrawContext& context) = 0;

 protected:
  Graphic() = default;

  // Colour, tint and group alpha together.
  Color DrawColor(const GraphicDrawContext& context) const;
  DrawStyle Style() const { return {material_ == UiMaterial::Grey}; }
  // The renderer's metrics if one is registered on the world, else fixed made-up ones.
  const IFontMetrics& FontMetrics() const;
  // The renderer registered on the world, or null.
  IRenderer* WorldRenderer() const;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  UiMaterial material_ = UiMaterial::Default;
};

}  // namespace lumidell::platform
