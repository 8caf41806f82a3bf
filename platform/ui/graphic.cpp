#include "platform/ui/graphic.h"

#include "platform/engine/world.h"

namespace lumidell::platform {

bool Graphic::ContainsWorldPoint(Vec2 point) const {
  const GameObject& go = gameObject();
  // The world rect first: an object scaled to nothing (a panel before it opens) covers nothing,
  // while the inverse transform would flatten every point onto its pivot.
  const Rect world = go.WorldRect();
  if (world.width <= 0.0 || world.height <= 0.0 || !world.Contains(point)) return false;
  const Vec3 local = go.InverseTransformPoint({point.x, point.y, 0.0});
  return go.rect().Contains(local.xy());
}

Color Graphic::DrawColor(const GraphicDrawContext& context) const {
  Color c = color_ * tint_;
  c.a *= context.groupAlpha;
  return c;
}

IRenderer* Graphic::WorldRenderer() const { return world().services().Get<IRenderer>(); }

const IFontMetrics& Graphic::FontMetrics() const {
  static const FixedFontMetrics kFallback;  // stateless, so sharing it hides nothing
  if (IRenderer* renderer = WorldRenderer()) return renderer->fonts();
  return kFallback;
}

}  // namespace lumidell::platform
