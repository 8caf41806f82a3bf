/*
 * Flattens the active UI objects into one list of graphics, each with the alpha, raycast blocking
 * and clip it inherits. CollectUiElements picks the canvases that sort themselves and orders them;
 * StateAbove works out what each one's ancestors impose, and Collect then walks down from it,
 * parents before children.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"

namespace lumidell::platform {

namespace {

// What an object receives from above. No clip means unclipped, which differs from an empty clip
// that hides everything.
struct Inherited {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
  const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const double x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not meet give a zero size, not a negative one: x spans 0 to 10 and 20 to 30 give
  // x0 = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// What the groups on this object make of what came from above.
void ApplyGroups(const GameObject& go, Inherited& state) {
  for (const CanvasGroup* group : go.GetComponents<CanvasGroup>()) {
    if (!group->isActiveAndEnabled()) continue;
    if (group->ignoreParentGroups()) {
      // Under an alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents. The
      // clip is kept either way.
      state.alpha = group->alpha();
      state.blocksRaycasts = group->blocksRaycasts();
    } else {
      state.alpha *= group->alpha();
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
  }
}

const Mask* ActiveMask(const GameObject& go) {
  const Mask* mask = go.GetComponent<Mask>();
  return mask && mask->isActiveAndEnabled() ? mask : nullptr;
}

void ApplyMask(const GameObject& go, Inherited& state) {
  if (!ActiveMask(go)) return;
  const Rect r = go.WorldRect();
  state.clip = state.clip ? Intersect(*state.clip, r) : r;
}

// The state a sorting canvas starts with: whatever its ancestors impose.
Inherited StateAbove(const GameObject& go) {
  // Gathered from the nearest parent up but applied from the root down, so that an ignoring group
  // discards only what lies above it.
  std::vector<const GameObject*> chain;
  for (const GameObject* p = go.parent(); p; p = p->parent()) chain.push_back(p);
  Inherited state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ApplyGroups(**it, state);
    ApplyMask(**it, state);
  }
  return state;
}

bool SortsItself(const GameObject& go) {
  const Canvas* canvas = go.GetComponent<Canvas>();
  // A disabled canvas does not count, so its objects are collected with the layer around it.
  return canvas && canvas->enabled() && canvas->overrideSorting();
}

// The state is passed by value, so changes made for one child do not reach its siblings.
void Collect(const GameObject& go, const GameObject& layerRoot, Inherited state, std::vector<UiElement>& out) {
  if (!go.activeInHierarchy()) return;
  // The root is exempt, or a nested layer would skip itself and yield nothing.
  if (&go != &layerRoot && SortsItself(go)) return;  // drawn as a layer of its own
  ApplyGroups(go, state);
  const Mask* mask = ActiveMask(go);
  for (Graphic* graphic : go.GetComponents<Graphic>()) {
    if (!graphic->isActiveAndEnabled()) continue;
    // A graphic hidden by its mask is still listed, with its flag false.
    out.push_back({graphic, state.alpha, state.blocksRaycasts, !(mask && !mask->showMaskGraphic()), state.clip});
  }
  // Applied after the object's own graphics are listed, so a mask clips its children and not
  // itself.
  ApplyMask(go, state);
  for (int i = 0; i < go.childCount(); ++i) Collect(*go.GetChild(i), layerRoot, state, out);
}

}  // namespace

std::vector<UiElement> CollectUiElements(const World& world) {
  std::vector<const Canvas*> layers;
  for (const Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (canvas->enabled() && canvas->sortsItself()) layers.push_back(canvas);
  }
  // Stable, so canvases of equal order keep the order in which they were found.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  std::vector<UiElement> elements;
  for (const Canvas* layer : layers) {
    const GameObject& root = layer->gameObject();
    Collect(root, root, StateAbove(root), elements);
  }
  return elements;
}

}  // namespace lumidell::platform
