/*
 * Draws the collected UI elements in the order given, changing the renderer's clip only when it
 * differs from the last one pushed, so at most one is open at a time.
 */
#include "platform/ui/canvas_renderer.h"

#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

namespace lumidell::platform {

void CanvasRenderer::Render() {
  renderer_.BeginFrame(background_);
  DrawUi();
}

void CanvasRenderer::DrawUi() {
  std::optional<Rect> pushed;
  bool hasClip = false;
  for (const UiElement& element : CollectUiElements(world_)) {
    if (!element.drawn) continue;
    if (element.clip && (element.clip->width <= 0.0 || element.clip->height <= 0.0)) continue;
    // Neighbours with equal clips share one push; `pushed` is read only when both have a clip.
    if (hasClip != element.clip.has_value() || (hasClip && !(*pushed == *element.clip))) {
      if (hasClip) renderer_.PopClip();
      hasClip = element.clip.has_value();
      pushed = element.clip;
      if (hasClip) renderer_.PushClip(*pushed);
    }
    element.graphic->Draw({renderer_, element.groupAlpha});
  }
  if (hasClip) renderer_.PopClip();
}

}  // namespace lumidell::platform
