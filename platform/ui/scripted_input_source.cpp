/*
 * Queues hand-written input events and hands them over in call order at the next poll.
 */
#include "platform/ui/input_event.h"

namespace lumidell::platform {

void ScriptedInputSource::PressAt(Vec2 screen, int pointerId, PointerKind kind) {
  Push({InputEventType::PointerDown, pointerId, kind, PointerButton::Left, screen});
}

void ScriptedInputSource::MoveTo(Vec2 screen, int pointerId, PointerKind kind) {
  Push({InputEventType::PointerMove, pointerId, kind, PointerButton::Left, screen});
}

void ScriptedInputSource::ReleaseAt(Vec2 screen, int pointerId, PointerKind kind) {
  Push({InputEventType::PointerUp, pointerId, kind, PointerButton::Left, screen});
}

void ScriptedInputSource::PressKey(Key key) {
  InputEvent event;
  event.type = InputEventType::KeyDown;
  event.key = key;
  Push(std::move(event));
}

void ScriptedInputSource::Type(std::string text) {
  InputEvent event;
  event.type = InputEventType::Text;
  event.text = std::move(text);
  Push(std::move(event));
}

// Appends after whatever the caller's list already holds. The events are moved out, so the queue
// must be cleared: otherwise the next poll would deliver them again, with their text moved from.
void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
  for (auto& e : queued_) events.push_back(std::move(e));
  queued_.clear();
}

}  // namespace lumidell::platform
