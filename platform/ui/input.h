#pragma once
// The Input service of a world: polls its input source once per frame (before anything else of
// the frame runs), keeps the touches and the keys of the frame, and passes pointer events on to
// the event system in the order they happened.
//
// - Touches: one per pointer that is down (a pressed mouse button counts as a touch, so the
//   desktop build plays like the phone). A touch that began this frame is Began, one that moved
//   Moved, else Stationary; released touches stay one frame as Ended. Presses close in time
//   (0.5 s) and place (40 canvas units) to the previous release of that pointer count up
//   tapCount.
// - With multiTouchEnabled off, only the first pointer down counts; others are ignored until
//   it is released.
// - Escape asks to go back: every callback of onBackRequested runs.
// Register at most one per world; it must go before the world does.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/signal.h"
#include "platform/render/canvas_viewport.h"
#include "platform/ui/input_event.h"

namespace lumidell::platform {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// A key press or typed text of this frame, in order.
struct KeyboardInput {
  Key key = Key::Unknown;  // Unknown for typed text
  std::string text;
};

class Input {
 public:
  static constexpr double kMultiTapSeconds = 0.5;
  static constexpr double kMultiTapDistance = 40.0;  // canvas units

  Input(World& world, IInputSource& source);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool multiTouchEnabled() const { return multiTouchEnabled_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range gives an Ended touch at the origin (and a warning), never a crash.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // Where a mouse was last seen, screen pixels.
  Vec2 mousePosition() const { return mousePosition_; }

  bool GetKeyDown(Key key) const;
  const std::vector<KeyboardInput>& keyboardThisFrame() const { return keyboard_; }

  // The renderer's viewport when a renderer is registered on the world, else a screen of the
  // reference size.
  CanvasViewport viewport() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return viewport().ScreenToCanvas(screen); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return viewport().CanvasToScreen(canvas); }
  // The world point under a screen position (UI world space is canvas units), z = 0.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

  Signal<> onBackRequested;
  // Pointer events that passed the multi-touch filter, as they are processed.
  Signal<const InputEvent&> onPointerEvent;

  // Called at the start of every frame of the world (its per-frame input hook), so handlers run
  // inside the frame like every other game code.
  void Poll();

 private:
  void HandlePointer(const InputEvent& event);
  Touch* FindTouch(int pointerId);

  World& world_;
  IInputSource& source_;
  std::uint64_t frameHook_ = 0;
  bool multiTouchEnabled_ = true;
  std::vector<Touch> touches_;
  std::vector<KeyboardInput> keyboard_;
  std::vector<InputEvent> events_;
  Vec2 mousePosition_;
  int primaryPointer_ = -1;  // the one pointer that counts while multi-touch is off; -1 none
  struct LastTap {
    double time = -1e9;
    Vec2 canvasPosition;
    int count = 0;
  };
  std::map<int, LastTap> lastTaps_;
  std::set<int> down_;  // pointers currently pressed
};

}  // namespace lumidell::platform
