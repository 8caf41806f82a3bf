#pragma once
// A canvas: the root of a tree of UI objects that are drawn and hit together. UI world
// coordinates are canvas units (see platform/render/canvas_viewport.h); CreateCanvasRoot places
// a root canvas so that its rect covers the whole reference canvas.
//
// Drawing order: canvases are drawn by sortingOrder, lowest first (ties in scene and hierarchy
// order); inside a canvas, depth first in sibling order, every object before its children. A
// canvas below another canvas belongs to that one's drawing, unless it sets overrideSorting:
// then it and its subtree are drawn as a canvas of their own at its sortingOrder.

#include <string>

#include "platform/engine/component.h"

namespace lumidell::platform {

class GameObject;

class Canvas final : public Component {
 public:
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // No enabled canvas above it.
  bool isRootCanvas() const;
  // Drawn as its own layer: a root canvas, or a nested one with overrideSorting.
  bool sortsItself() const { return overrideSorting_ || isRootCanvas(); }

 private:
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
};

// A new root object of the current scene with a Canvas, covering the reference canvas with its
// lower-left corner at the world origin.
GameObject& CreateCanvasRoot(World& world, std::string name, int sortingOrder = 0);

}  // namespace lumidell::platform
