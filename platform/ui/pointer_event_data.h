#pragma once
// What a pointer handler is told: where the pointer is and was, and which objects the event
// system has linked to it (pressed, dragged, hovered). Positions are screen pixels; the world
// point of the hit is in the raycast results.

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/input_event.h"

namespace lumidell::platform {

class Graphic;

struct RaycastResult {
  WeakRef<GameObject> gameObject;
  WeakRef<Graphic> graphic;
  Vec2 screenPosition;
  Vec3 worldPosition;
  int depth = -1;  // place in drawing order; higher is drawn later (on top)

  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  int pointerId = 0;
  PointerKind kind = PointerKind::Touch;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;
  Vec2 pressPosition;
  int clickCount = 0;
  double clickTime = -1.0;  // real seconds of the last press, for counting double taps

  // Set while the pointer is down on something that can be clicked.
  bool eligibleForClick = false;
  bool dragging = false;
  // A handler of a potential drag may turn this off to start dragging on the first movement.
  bool useDragThreshold = true;

  WeakRef<GameObject> pointerEnter;     // the object under the pointer that got the enter
  WeakRef<GameObject> pointerPress;     // the object that handled the press (or could click)
  WeakRef<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  WeakRef<GameObject> lastPress;        // the previous press, for click counting
  WeakRef<GameObject> pointerDrag;      // the object that handles the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<WeakRef<GameObject>> hovered;  // every object the pointer is inside, innermost first

  bool IsPointerMoving() const { return delta.x != 0.0 || delta.y != 0.0; }
};

}  // namespace lumidell::platform
