#pragma once
// Raw input as a source reports it, before the Input service and the event system make sense of
// it. Pointer positions are screen pixels (origin top-left, y downwards).

#include <string>
#include <vector>

#include "platform/engine/geometry.h"

namespace lumidell::platform {

enum class PointerButton { Left, Right, Middle };
// A mouse pointer hovers (enter and exit without a press); a touch exists only while pressed.
enum class PointerKind { Touch, Mouse };
enum class Key { Unknown, Escape, Backspace, Delete, Return, Tab, Space, Left, Right, Up, Down, Home, End };
enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, Text };

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  int pointerId = 0;
  PointerKind kind = PointerKind::Touch;
  PointerButton button = PointerButton::Left;
  Vec2 position;           // pointer events
  Key key = Key::Unknown;  // KeyDown
  std::string text;        // Text: what was typed, UTF-8
};

// Something that reports what happened since it was last asked: the SDL event queue in the app,
// a script in tests.
class IInputSource {
 public:
  virtual ~IInputSource() = default;
  // Appends the events in the order they happened.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

// Input written by a test: each call queues one event, delivered at the next frame's poll.
class ScriptedInputSource final : public IInputSource {
 public:
  void PressAt(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);
  void MoveTo(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);
  void ReleaseAt(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);
  void PressKey(Key key);
  void Type(std::string text);
  void Push(InputEvent event) { queued_.push_back(std::move(event)); }

  bool empty() const { return queued_.empty(); }
  void Poll(std::vector<InputEvent>& events) override;

 private:
  std::vector<InputEvent> queued_;
};

}  // namespace lumidell::platform
