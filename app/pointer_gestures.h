#pragma once
// Taps and drags as the pointer events a desktop mouse gives, one batch per frame: a tap moves
// there and presses, then releases on the next frame; a drag presses, moves in even steps and
// releases. The scripted play and the bot both hand their gestures to the game this way, so
// they reach it through the same Input and event system as a player's.

#include <deque>
#include <vector>

#include "platform/ui/input_event.h"

namespace lumidell::app {

class PointerGestures {
 public:
  static constexpr int kDragSteps = 8;

  void Tap(platform::Vec2 screen);
  void Drag(platform::Vec2 from, platform::Vec2 to);
  // Frames with no events, so that what a gesture started can react before the next one.
  void Pause(int frames);
  // Hands the next frame's events to `pointer`; false when nothing was queued.
  bool Flush(platform::ScriptedInputSource& pointer);
  bool empty() const { return frames_.empty(); }
  void clear() { frames_.clear(); }

 private:
  std::deque<std::vector<platform::InputEvent>> frames_;
};

}  // namespace lumidell::app
