/*
 * Turns the raw events of an input source into per-frame state and pointer signals. A hook on the
 * world's pre-update runs the poll, which first ages the touches and empties the keyboard list,
 * then handles the new events one at a time. Pointer events are filtered by the set of pressed
 * pointers and the primary pointer before they change the touch list and are emitted. Key and text
 * events are only recorded, apart from Escape.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"

namespace lumidell::platform {

Input::Input(World& world, IInputSource& source) : world_(world), source_(source) {
  if (world_.services().Get<Input>()) Log::Warning("A second Input service replaces the first on this world");
  world_.services().Set<Input>(this);
  frameHook_ = world_.onPreUpdate.Add([this] { Poll(); });
}

// The hook's callback holds a bare this, so it must be removed here. The service is taken off only
// while it is still this object; otherwise a later Input that replaced it would be unregistered.
Input::~Input() {
  world_.onPreUpdate.Remove(frameHook_);
  if (world_.services().Get<Input>() == this) world_.services().Remove<Input>();
}

CanvasViewport Input::viewport() const {
  if (const IRenderer* renderer = world_.services().Get<IRenderer>()) return renderer->viewport();
  return CanvasViewport();
}

Vec3 Input::ScreenToWorldPoint(Vec2 screen) const {
  const Vec2 canvas = ScreenToCanvas(screen);
  return {canvas.x, canvas.y, 0.0};
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Warning("GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) + " touches");
    return Touch{0, {}, {}, TouchPhase::Ended, 0};
  }
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(Key key) const {
  return std::any_of(keyboard_.begin(), keyboard_.end(), [&](const KeyboardInput& k) { return k.key == key; });
}

Touch* Input::FindTouch(int pointerId) {
  for (Touch& t : touches_) {
    // A pointer released and pressed again within one frame has two entries; skipping the Ended
    // one finds the live touch.
    if (t.fingerId == pointerId && t.phase != TouchPhase::Ended) return &t;
  }
  return nullptr;
}

void Input::Poll() {
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  keyboard_.clear();
  events_.clear();
  source_.Poll(events_);
  // Handlers may poll again (a test stepping input by hand): work on a copy.
  const std::vector<InputEvent> events = std::move(events_);
  events_.clear();
  for (const InputEvent& event : events) {
    switch (event.type) {
      case InputEventType::PointerDown:
      case InputEventType::PointerMove:
      case InputEventType::PointerUp: HandlePointer(event); break;
      case InputEventType::KeyDown:
        // Recorded before the signal, so a back handler already finds Escape through GetKeyDown.
        keyboard_.push_back({event.key, {}});
        if (event.key == Key::Escape) onBackRequested.Emit();
        break;
      case InputEventType::Text: keyboard_.push_back({Key::Unknown, event.text}); break;
    }
  }
}

void Input::HandlePointer(const InputEvent& event) {
  if (event.kind == PointerKind::Mouse) mousePosition_ = event.position;
  const bool isDown = down_.count(event.pointerId) > 0;
  if (event.type == InputEventType::PointerMove && !isDown) {
    // Only a mouse hovers; a touch that is not down does not exist.
    if (event.kind == PointerKind::Mouse) onPointerEvent.Emit(event);
    return;
  }
  if (event.type == InputEventType::PointerDown && isDown) return;  // a second press of a held pointer
  if (event.type == InputEventType::PointerUp && !isDown) return;   // a release without its press (or an ignored one)
  // A refused press is not added to down_, so its release is later dropped by the check above.
  if (!multiTouchEnabled_ && event.type == InputEventType::PointerDown && primaryPointer_ >= 0 &&
      primaryPointer_ != event.pointerId) {
    return;
  }

  if (event.type == InputEventType::PointerDown) {
    down_.insert(event.pointerId);
    if (primaryPointer_ < 0) primaryPointer_ = event.pointerId;
    LastTap& last = lastTaps_[event.pointerId];
    const double now = world_.time().realtimeSinceStartup();
    const Vec2 canvas = ScreenToCanvas(event.position);
    const Vec2 gap = canvas - last.canvasPosition;
    // A release at 10.0 s followed by a press at 10.3 s, 12 canvas units away, gives last.count +
    // 1. A pointer's first press fails the time test because the default time is -1e9.
    const bool repeat = now - last.time <= kMultiTapSeconds && std::hypot(gap.x, gap.y) <= kMultiTapDistance;
    touches_.push_back({event.pointerId, event.position, {}, TouchPhase::Began, repeat ? last.count + 1 : 1});
  } else if (Touch* touch = FindTouch(event.pointerId)) {
    // Several moves in one frame add up: 100 to 104 to 110 gives a delta of 10. A touch that began
    // this frame stays Began even when it moves.
    touch->deltaPosition = touch->deltaPosition + (event.position - touch->position);
    touch->position = event.position;
    if (event.type == InputEventType::PointerUp) {
      touch->phase = TouchPhase::Ended;
      lastTaps_[event.pointerId] = {world_.time().realtimeSinceStartup(), ScreenToCanvas(event.position),
                                    touch->tapCount};
    } else if (touch->phase != TouchPhase::Began) {
      touch->phase = TouchPhase::Moved;
    }
  }
  if (event.type == InputEventType::PointerUp) {
    down_.erase(event.pointerId);
    if (primaryPointer_ == event.pointerId) primaryPointer_ = -1;
  }
  // Emitted last, when the touches and pressed pointers are up to date. A handler that polls again
  // may erase touches, so no pointer into touches_ may be used after this.
  onPointerEvent.Emit(event);
}

}  // namespace lumidell::platform
