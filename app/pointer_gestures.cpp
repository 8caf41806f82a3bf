/*
 * Queues gestures as batches of left-button mouse events, and each Flush hands over the oldest
 * batch, so calling it once a frame spreads a gesture over frames. Gestures queued back to back
 * play in order.
 */
#include "app/pointer_gestures.h"

namespace lumidell::app {

using platform::InputEvent;
using platform::InputEventType;
using platform::Vec2;

namespace {

InputEvent MouseEvent(InputEventType type, Vec2 screen) {
  InputEvent e;
  e.type = type;
  e.pointerId = 0;
  e.kind = platform::PointerKind::Mouse;
  e.button = platform::PointerButton::Left;
  e.position = screen;
  return e;
}

}  // namespace

void PointerGestures::Tap(Vec2 screen) {
  frames_.push_back({MouseEvent(InputEventType::PointerMove, screen), MouseEvent(InputEventType::PointerDown, screen)});
  frames_.push_back({MouseEvent(InputEventType::PointerUp, screen)});
}

void PointerGestures::Drag(Vec2 from, Vec2 to) {
  frames_.push_back({MouseEvent(InputEventType::PointerMove, from), MouseEvent(InputEventType::PointerDown, from)});
  // Dragging from x = 0 to 80 moves to 10, 20 and so on up to 80, so the pointer is already at the
  // target before the release.
  for (int i = 1; i <= kDragSteps; ++i) {
    frames_.push_back({MouseEvent(InputEventType::PointerMove, from + (to - from) * (double(i) / kDragSteps))});
  }
  frames_.push_back({MouseEvent(InputEventType::PointerUp, to)});
}

void PointerGestures::Pause(int frames) {
  for (int i = 0; i < frames; ++i) frames_.emplace_back();
}

// A pause's empty batch still returns true, although it pushes nothing.
bool PointerGestures::Flush(platform::ScriptedInputSource& pointer) {
  if (frames_.empty()) return false;
  for (InputEvent& e : frames_.front()) pointer.Push(std::move(e));
  frames_.pop_front();
  return true;
}

}  // namespace lumidell::app
