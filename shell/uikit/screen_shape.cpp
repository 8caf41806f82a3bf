/*
 * Measures the screen anew on each call and reduces it to one ratio, so a caller that keeps the
 * result holds a snapshot.
 */
#include "shell/uikit/screen_shape.h"

#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/input.h"

namespace lumidell::shell {

platform::Vec2 ScreenPixels(platform::World& world) {
  if (const auto* renderer = world.services().Get<platform::IRenderer>()) return renderer->viewport().screenSize();
  if (const auto* input = world.services().Get<platform::Input>()) return input->viewport().screenSize();
  return platform::kReferenceCanvasSize;
}

float MeasuredRatio(platform::World& world, ScreenRotation rotation) {
  const platform::Vec2 screen = ScreenPixels(world);
  // Keeps the division below from a zero side: 1920 by 0 answers 1.
  if (screen.x <= 0.0 || screen.y <= 0.0) return 1.0f;
  // 1920 by 1080 gives about 1.78 in landscape and 0.5625 in portrait.
  const double ratio = rotation == ScreenRotation::Landscape ? screen.x / screen.y : screen.y / screen.x;
  return static_cast<float>(ratio);
}

}  // namespace lumidell::shell
