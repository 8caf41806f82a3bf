/*
 * Tells whether a canvas has an enabled canvas above it, and builds root canvases.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/world.h"
#include "platform/render/canvas_viewport.h"

namespace lumidell::platform {

bool Canvas::isRootCanvas() const {
  for (const GameObject* go = gameObject().parent(); go; go = go->parent()) {
    if (const Canvas* above = go->GetComponent<Canvas>(); above && above->enabled()) return false;
  }
  return true;
}

GameObject& CreateCanvasRoot(World& world, std::string name, int sortingOrder) {
  GameObject& root = world.CreateGameObject(std::move(name));
  // With the pivot at (0, 0), the position set below is that of the lower-left corner.
  root.SetPivot({0.0, 0.0});
  root.SetSizeDelta(kReferenceCanvasSize);
  root.SetLocalPosition({0.0, 0.0, 0.0});
  root.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
  return root;
}

}  // namespace lumidell::platform
