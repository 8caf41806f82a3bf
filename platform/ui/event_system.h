#pragma once
// Turns pointer input into UI events, the way an engine's event system does. One per world,
// found in its services; it must go before the world does.
//
// A pointer's life:
//   press    enter (into everything under it), down (bubbling), which makes the pressed
//            object; the object that would handle a drag is noted.
//   move     enter/exit as the object under the pointer changes; past the drag threshold
//            (10 canvas units from the press) begin drag on the drag object, then drag on every
//            move. Once a drag begins nothing is clicked by this press; when it begins on
//            another object than the pressed one, the pressed one gets its up at once.
//   release  up to the pressed object; click when released over the object that took the
//            press and no drag happened; drop (bubbling) onto the object under the pointer;
//            end drag on the dragged object; a touch then leaves (exit) everything.
// Hit tests go from the top-most drawn graphic down and skip graphics with raycastTarget off,
// under a canvas group with blocksRaycasts off, outside a mask above them, or inactive. A
// dragged object that stops blocking raycasts lets the objects under it get enter, exit and drop.

#include <map>
#include <vector>

#include "platform/engine/weak_ref.h"
#include "platform/ui/pointer_event_data.h"

namespace lumidell::platform {

class Input;
class World;

class EventSystem {
 public:
  static constexpr double kDefaultDragThreshold = 10.0;  // canvas units
  static constexpr double kMultiClickSeconds = 0.3;

  EventSystem(World& world, Input& input);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  double dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(double canvasUnits) { dragThreshold_ = canvasUnits < 0.0 ? 0.0 : canvasUnits; }

  // Every graphic under the screen point that can be hit, top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  // The pointer is over a UI object that can be hit.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // The state of a pointer the system has seen, or null.
  const PointerEventData* pointer(int pointerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the previous object and select to the new one (null clears).
  void SetSelectedGameObject(GameObject* object);

 private:
  void OnPointerEvent(const InputEvent& event);
  void Press(PointerEventData& data);
  void Move(PointerEventData& data, bool down);
  void Release(PointerEventData& data);
  void UpdateRaycast(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);

  World& world_;
  Input& input_;
  std::uint64_t hook_ = 0;
  double dragThreshold_ = kDefaultDragThreshold;
  struct PointerState {
    PointerEventData data;
    bool down = false;
  };
  std::map<int, PointerState> pointers_;
  WeakRef<GameObject> selected_;
};

}  // namespace lumidell::platform
